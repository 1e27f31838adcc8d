// Usage: velorine_screenshot_tour OUTPUT_FOLDER
//
// Starts Velorine the way a user would, but with its data and settings in temporary folders and a
// generated career staged as a pending restore (so start-up restores it), and saves a PNG of the
// main window in each section, the About window, the Welcome sheet and the Settings window's tabs
// into the output folder. Runs offscreen when there is no display; under Xvfb it shows real
// windows.

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include "CareerGenerator.h"
#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "app/VelorineRootView.h"
#include "backup/BackupEncoder.h"
#include "store/ModelContainer.h"
#include "platform/WindowRegistry.h"
#include "settings/VelorineSettingsView.h"
#include "workspaces/AppNavigationState.h"

namespace {

void settle(int milliseconds = 150)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QWidget *widget, const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    const bool saved = widget && widget->grab().save(path);
    QTextStream(stdout) << (saved ? "saved " : "FAILED ") << path << Qt::endl;
    return saved;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // Everything the application stores goes into temporary folders.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", scratch.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", scratch.filePath(QStringLiteral("config")).toUtf8());
    QDir().mkpath(scratch.filePath(QStringLiteral("data")));
    QDir().mkpath(scratch.filePath(QStringLiteral("config")));

    QApplication app(argc, argv);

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

    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.absolutePath());

    VelorineApplication velorine(VelorineApplication::Options{.forceWelcomeForTesting = true});
    if (!velorine.start())
        return 1;
    MainWindow *window = velorine.mainWindow();
    AppNavigationState &navigation = *velorine.services().navigation;
    settle(400);

    const qint64 restoredEntries = velorine.services().container->mainContext().fetchEntries().size();
    QTextStream(stdout) << "restored entries: " << restoredEntries << Qt::endl;
    bool ok = restoredEntries == career.entries;
    FirstRunWelcomeView *welcome = window->rootView()->welcomeSheet();
    ok &= save(welcome, output, QStringLiteral("welcome-sheet"));
    if (welcome) {
        welcome->importCard()->click();
        settle();
        ok &= save(welcome, output, QStringLiteral("welcome-sheet-import-choices"));
        welcome->startUsingCard()->click();
        settle();
    }

    for (AppSection section : allCases<AppSection>()) {
        navigation.setSelectedSection(section);
        settle();
        ok &= save(window, output, QStringLiteral("main-") + rawValue(section).toLower());
    }

    navigation.setIsEditingSalonDraft(true);
    settle();
    ok &= save(window, output, QStringLiteral("main-locked-by-draft"));
    navigation.setIsEditingSalonDraft(false);

    navigation.beginDatabaseReset();
    settle();
    ok &= save(window, output, QStringLiteral("main-starting-new-database"));
    navigation.endDatabaseReset();

    QWidget *about = velorine.services().windows->openWindow(WindowIdentifiers::about);
    settle();
    ok &= save(about, output, QStringLiteral("about"));

    // The Settings window, every tab at its one size; the Photographer tab also scrolled to its
    // award sections and to its name preview.
    auto *settings = qobject_cast<VelorineSettingsView *>(
        velorine.services().windows->openWindow(WindowIdentifiers::settings));
    ok &= settings != nullptr;
    if (settings) {
        settle();
        ok &= save(settings, output, QStringLiteral("settings-photographer"));
        if (auto *scroll = settings->photographerPane()->findChild<QScrollArea *>()) {
            QScrollBar *bar = scroll->verticalScrollBar();
            bar->setValue(bar->maximum() / 2);
            settle();
            ok &= save(settings, output, QStringLiteral("settings-photographer-awards"));
            bar->setValue(bar->maximum());
            settle();
            ok &= save(settings, output, QStringLiteral("settings-photographer-preview"));
        }
        settings->tabs()->setCurrentIndex(1);
        settle();
        ok &= save(settings, output, QStringLiteral("settings-import-export"));
        settings->tabs()->setCurrentIndex(2);
        settle();
        ok &= save(settings, output, QStringLiteral("settings-application"));
    }

    return ok ? 0 : 1;
}
