// Starts an installed Velorine from its desktop entry, as a desktop's launcher does, on an X server
// of its own, and waits until the window draws a photograph from the user's records.
//
// Run as: velorine_install_launch_check <desktop entry> <home> <installed velorine>
//                                       <installed decoder> <screen grab to write>
//
// The user's records (<home>/.local/share/Velorine) get one salon with one entry, whose image holds
// a photograph of a single colour seen nowhere else on the screen; the window opens on the salons,
// the first salon shown, so the entry's row draws it through the decoder installed beside the
// program. The launcher has the PATH of a login made before the install (without the prefix's bin
// folder) and no Qt platform of its own choosing. Once the photograph is on the screen, SIGTERM
// ends the program as a session end does, and its lock must go. Exits 0 when all of that holds;
// otherwise says what did not and exits 1, the last screen written to the grab's path.

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <memory>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/ModelContainer.h"
#include "support/DisplayServer.h"

namespace {

// The photograph's colour: a saturated violet that no part of the window is drawn in.
const QColor photographColour(181, 23, 158);

int fail(const QString &why)
{
    std::fprintf(stderr, "%s\n", qPrintable(why));
    return 1;
}

QByteArray photograph()
{
    QImage image(1600, 1067, QImage::Format_RGB32);
    image.fill(photographColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return bytes;
}

bool seedRecords(const QString &applicationFolder)
{
    QDir().mkpath(applicationFolder);
    auto container = ModelContainer::open(applicationFolder + QStringLiteral("/VelorineV2.store"), nullptr);
    if (!container)
        return false;
    ModelContext &context = container->mainContext();
    const QDateTime when(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
    auto image = ImageModel::create({.id = QStringLiteral("IMG-VIOLET"),
                                     .title = QStringLiteral("Violet Hour"),
                                     .originalFilename = QStringLiteral("violet-hour.jpg"),
                                     .thumbnailData = photograph(),
                                     .dateAdded = when});
    auto salon = SalonModel::create({.id = QStringLiteral("SAL-HARBOUR"),
                                     .name = QStringLiteral("Harbour Salon"),
                                     .countryValue = QStringLiteral("Wales"),
                                     .closingDate = when,
                                     .iaapTypeValue = QStringLiteral("International")});
    auto entry = EntryModel::create({.id = QStringLiteral("ENT-VIOLET"),
                                     .submittedTitle = QStringLiteral("Violet Hour"),
                                     .entryClassValue = QStringLiteral("Nature"),
                                     .statusValue = QStringLiteral("Acceptance"),
                                     .imageTypeValue = QStringLiteral("PI"),
                                     .entryDate = when,
                                     .image = image.get(),
                                     .salon = salon.get()});
    context.insert(image);
    context.insert(salon);
    context.insert(entry);
    return !context.save();
}

// The process whose pid the lock beside the store names, once it names one.
qint64 lockHolder(const QString &lockPath)
{
    QFile lock(lockPath);
    if (!lock.open(QIODevice::ReadOnly))
        return 0;
    bool number = false;
    const qint64 pid = lock.readLine().trimmed().toLongLong(&number);
    return number ? pid : 0;
}

QString executableOf(qint64 pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

// True once the program catches SIGTERM: its start has ended.
bool catchesTermination(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool number = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&number, 16);
            return number && (mask & (1ULL << (SIGTERM - 1))) != 0;
        }
    }
    return false;
}

// The program's children that run `program`.
bool hasChildRunning(qint64 parent, const QString &program)
{
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : processes) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces and brackets, so the fields after
        // the last ')' are read.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == parent && executableOf(pid) == program)
            return true;
    }
    return false;
}

// True when the screen holds a square of the photograph's colour at least `side` pixels across
// (the rows' thumbnails are 36 by 32): the photograph drawn, not a pixel of something else that
// happens to come near it.
bool showsPhotograph(const QImage &screen, int side)
{
    const auto near = [](QRgb pixel) {
        return std::abs(qRed(pixel) - photographColour.red()) <= 12 &&
               std::abs(qGreen(pixel) - photographColour.green()) <= 12 &&
               std::abs(qBlue(pixel) - photographColour.blue()) <= 12;
    };
    // Runs of the colour along each row, counted down the columns.
    std::vector<int> runDown(size_t(screen.width()), 0);
    for (int y = 0; y < screen.height(); ++y) {
        int across = 0;
        for (int x = 0; x < screen.width(); ++x) {
            if (near(screen.pixel(x, y))) {
                ++across;
                runDown[size_t(x)] = across >= side ? runDown[size_t(x)] + 1 : 0;
                if (runDown[size_t(x)] >= side)
                    return true;
            } else {
                across = 0;
                runDown[size_t(x)] = 0;
            }
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 6)
        return fail(QStringLiteral(
            "Run as: velorine_install_launch_check <desktop entry> <home> <installed velorine> "
            "<installed decoder> <screen grab>"));
    const QString entry = QString::fromLocal8Bit(argv[1]);
    const QString home = QString::fromLocal8Bit(argv[2]);
    const QString program = QFileInfo(QString::fromLocal8Bit(argv[3])).canonicalFilePath();
    const QString decoder = QFileInfo(QString::fromLocal8Bit(argv[4])).canonicalFilePath();
    const QString grabPath = QString::fromLocal8Bit(argv[5]);

    const QString data = home + QStringLiteral("/.local/share");
    const QString config = home + QStringLiteral("/.config");
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(config);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString applicationFolder = data + QStringLiteral("/Velorine");
    if (!seedRecords(applicationFolder))
        return fail(QStringLiteral("the records could not be made in %1").arg(applicationFolder));

    DisplayServer server;
    if (server.display().isEmpty())
        return fail(QStringLiteral("Xvfb did not start"));

    // The launcher runs under the login's environment: this one's is not passed on.
    QProcess launcher;
    QProcessEnvironment login;
    login.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    login.insert(QStringLiteral("HOME"), home);
    login.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    login.insert(QStringLiteral("XDG_DATA_HOME"), data);
    login.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    login.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    login.insert(QStringLiteral("DISPLAY"), server.display());
    login.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    launcher.setProcessEnvironment(login);
    // The program started inherits the launcher's output, which a pipe would wait for.
    launcher.setStandardOutputFile(home + QStringLiteral("/launched.txt"));
    launcher.setStandardErrorFile(home + QStringLiteral("/launched.txt"));
    launcher.start(QStringLiteral("gio"), {QStringLiteral("launch"), entry});
    if (!launcher.waitForFinished(60000) || launcher.exitStatus() != QProcess::NormalExit ||
        launcher.exitCode() != 0)
        return fail(
            QStringLiteral("the desktop entry could not be launched (see %1/launched.txt)").arg(home));

    const QString lockPath = applicationFolder + QStringLiteral("/.velorine.lock");
    qint64 pid = 0;
    QDeadlineTimer started(120000);
    while (pid == 0 && !started.hasExpired()) {
        pid = lockHolder(lockPath);
        if (pid == 0)
            QThread::msleep(250);
    }
    if (pid == 0)
        return fail(QStringLiteral("Velorine did not start from its desktop entry"));
    if (executableOf(pid) != program)
        return fail(QStringLiteral("the desktop entry started %1, not the installed %2")
                        .arg(executableOf(pid), program));

    // This process looks at the server's screen as a client of its own.
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", server.display().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    int noArguments = 1;
    char name[] = "velorine_install_launch_check";
    char *arguments[] = {name, nullptr};
    QGuiApplication application(noArguments, arguments);

    bool drawn = false;
    bool decoderSeen = false;
    QImage screen;
    QDeadlineTimer drawing(120000);
    while (!drawn && !drawing.hasExpired() && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid))) {
        decoderSeen = decoderSeen || hasChildRunning(pid, decoder);
        screen =
            QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        drawn = showsPhotograph(screen, 16);
        if (!drawn)
            QThread::msleep(250);
    }
    decoderSeen = decoderSeen || hasChildRunning(pid, decoder);
    screen.save(grabPath);
    int status = 0;
    if (!drawn)
        status = fail(QStringLiteral("the window drew no photograph from the records (the screen is in %1)")
                          .arg(grabPath));
    else if (!decoderSeen)
        status =
            fail(QStringLiteral("the photograph was not drawn by the installed decoder %1").arg(decoder));

    // SIGTERM once Velorine catches it (its start has ended): before, it would end the process as
    // it ends any program. It then ends as at a session's end: the lock goes last.
    QDeadlineTimer catching(120000);
    while (!catchesTermination(pid) && !catching.hasExpired())
        QThread::msleep(250);
    ::kill(pid_t(pid), SIGTERM);
    QDeadlineTimer ending(120000);
    while (QFileInfo::exists(lockPath) && !ending.hasExpired())
        QThread::msleep(250);
    if (QFileInfo::exists(lockPath))
        status = fail(QStringLiteral("Velorine started from its desktop entry did not end on SIGTERM"));
    return status;
}
