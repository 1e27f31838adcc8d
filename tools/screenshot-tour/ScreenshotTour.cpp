// Usage: velorine_screenshot_tour [--point-size N] [--screen WIDTHxHEIGHT] OUTPUT_FOLDER
//
// Starts Velorine the way a user would, but with its data and settings in temporary folders and a
// generated career staged as a pending restore (so start-up restores it), saves the Welcome sheet,
// then runs every registered tour step (TourSteps.h), each saving PNGs of its windows into the
// output folder. Runs offscreen when there is no display; under Xvfb it shows real windows.
// Look at both sizes: once with the default font and once with --point-size 12. Every text that
// gets less room than it needs is listed in "cut-text.txt" in the output folder; the tour fails on
// any of them but the salon names that the sidebar and the tables of results cut on purpose, and
// the import rows' issues past their three lines. Each saved window is also walked with the
// keyboard; what the keyboard cannot reach or use there is listed in "keyboard-walk.txt", and the
// tour fails on it. Offscreen, the screen is 1920 x 1080 pixels (--screen gives another), scaled
// as QT_SCALE_FACTOR and QT_FONT_DPI say; a saved window larger than the screen's available area,
// or reaching out of it, is listed in "window-fit.txt", and the tour fails on it.

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

#include "CareerGenerator.h"
#include "TourSteps.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "app/VelorineRootView.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "backup/BackupEncoder.h"
#include "store/ModelContainer.h"

namespace {

// The screen the offscreen platform shows, "WIDTHxHEIGHT" from --screen (1920x1080 by default),
// written where the platform reads it. The desktop's scale (QT_SCALE_FACTOR) and font resolution
// (QT_FONT_DPI) apply on top, as on a real screen.
bool useOffscreenScreen(int argc, char *argv[], const QTemporaryDir &scratch)
{
    QByteArray size = "1920x1080";
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--screen") == 0)
            size = argv[i + 1];
    }
    const QList<QByteArray> sides = size.split('x');
    bool wide = false;
    bool high = false;
    const int width = sides.value(0).toInt(&wide);
    const int height = sides.value(1).toInt(&high);
    if (sides.size() != 2 || !wide || !high || width < 320 || height < 240)
        return false;
    const QString path = scratch.filePath(QStringLiteral("screen.json"));
    QFile configuration(path);
    if (!configuration.open(QIODevice::WriteOnly))
        return false;
    configuration.write(QStringLiteral("{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, "
                                       "\"width\": %1, \"height\": %2}]}\n")
                            .arg(width)
                            .arg(height)
                            .toUtf8());
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(path));
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    ThumbnailDecoderProcess::useProgramWhereBuilt(QStringLiteral(VELORINE_THUMBNAILER_BUILT));
    // Everything the application stores goes into temporary folders.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    QDir().mkpath(scratch.filePath(QStringLiteral("data")));
    QDir().mkpath(scratch.filePath(QStringLiteral("config")));

    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY")) || platform == "offscreen") {
        if (!useOffscreenScreen(argc, argv, scratch)) {
            std::fprintf(stderr, "--screen takes WIDTHxHEIGHT, at least 320x240\n");
            return 2;
        }
    }

    QApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Starts Velorine on temporary folders with a generated career and saves a PNG of each window state."));
    parser.addHelpOption();
    const QCommandLineOption pointSize(QStringLiteral("point-size"),
                                       QStringLiteral("Application font size in points (default: the system's)."),
                                       QStringLiteral("points"));
    parser.addOption(pointSize);
    const QCommandLineOption screen(
        QStringLiteral("screen"),
        QStringLiteral("Size of the offscreen screen in pixels (default: 1920x1080)."),
        QStringLiteral("WIDTHxHEIGHT"));
    parser.addOption(screen);
    parser.addPositionalArgument(QStringLiteral("output"), QStringLiteral("Folder the PNG files are saved in."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    if (parser.isSet(pointSize)) {
        bool valid = false;
        const int points = parser.value(pointSize).toInt(&valid);
        if (!valid || points < 4 || points > 72) {
            std::fprintf(stderr, "--point-size takes a whole number from 4 to 72\n");
            return 2;
        }
        QFont font = QApplication::font();
        font.setPointSize(points);
        QApplication::setFont(font);
    }

    // A career of 600 entries, staged where the application looks for a restore at start-up.
    const QString applicationFolder = scratch.filePath(QStringLiteral("data/Velorine"));
    QDir().mkpath(applicationFolder);
    CareerOptions career;
    career.entries = 600;
    career.photographs = 12;
    career.seed = 7;
    QFile pending(applicationFolder + QStringLiteral("/Pending Restore.velorinebackup"));
    if (!pending.open(QIODevice::WriteOnly) ||
        BackupEncoder().encode(CareerGenerator::generate(career), pending)) {
        std::fprintf(stderr, "could not write the generated career\n");
        return 1;
    }
    pending.close();

    const QDir output(parser.positionalArguments().constFirst());
    QDir().mkpath(output.absolutePath());
    QFile::remove(output.filePath(QStringLiteral("cut-text.txt")));
    QFile::remove(output.filePath(QStringLiteral("keyboard-walk.txt")));
    QFile::remove(output.filePath(QStringLiteral("window-fit.txt")));

    VelorineApplication velorine(VelorineApplication::Options{.forceWelcomeForTesting = true});
    if (!velorine.start())
        return 1;
    TourContext tour{velorine, velorine.mainWindow(), *velorine.services().navigation, output};
    tour.settle(400);

    const qint64 restoredEntries = velorine.services().container->mainContext().fetchEntries().size();
    QTextStream(stdout) << "restored entries: " << restoredEntries << Qt::endl;
    tour.ok &= restoredEntries == career.entries;
    FirstRunWelcomeView *welcome = tour.window->rootView()->welcomeSheet();
    tour.save(welcome, QStringLiteral("welcome-sheet"));
    if (welcome) {
        welcome->importCard()->click();
        tour.settle();
        tour.save(welcome, QStringLiteral("welcome-sheet-import-choices"));
        welcome->startUsingCard()->click();
        tour.settle();
    }

    TourSteps::runAll(tour);
    return tour.ok ? 0 : 1;
}
