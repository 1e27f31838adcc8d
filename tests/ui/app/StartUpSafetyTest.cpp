/*
 * Runs the built application as a separate process in a private temporary home and checks its
 * start-up from outside. The checks cover a second copy on the same store, folder and file modes,
 * leftover backup temporaries, an unwritable store, and full or read-only disks.
 * ApplicationFolders derives every path and the child's environment from one temporary folder.
 * startAndWait, errorsUntil and runApplicationUntil read the child's output under deadlines. Each
 * test seeds or alters the store first, then starts the child, and reads modes, bytes and output
 * only after the child has settled or been stopped.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QCryptographicHash>
#include <chrono>
#include <vector>
#include <QDirIterator>
#include <QSysInfo>
#include <QThread>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include "models/ImageModel.h"
#include "store/ModelContainer.h"
#include "support/MountNamespace.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

// The application's start-up as another process sees it: one copy per store, the folder and
// files private, interrupted backups cleared away, an unwritable store refused.

namespace {

// Each test builds its own instance, so no two tests share a store. Every path lies under one
// temporary folder that is removed when the object is destroyed, so processes are stopped before
// that happens.
class ApplicationFolders
{
public:
    QString dataHome() const { return m_folder.filePath(u"data"_s); }
    QString applicationFolder() const { return dataHome() + u"/Velorine"_s; }
    QString storePath() const { return applicationFolder() + u"/VelorineV2.store"_s; }
    QString settingsFolder() const { return m_folder.filePath(u"config/Velorine"_s); }

    // XDG_DATA_HOME points at dataHome, so the application's folder is dataHome plus "/Velorine".
    // XDG_CONFIG_HOME is the parent of settingsFolder, which is "<tmp>/config", so the settings
    // land in "config/Velorine". The offscreen platform needs no display, and leak detection is
    // turned off for sanitizer builds.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, dataHome());
        environment.insert(u"XDG_CONFIG_HOME"_s, QFileInfo(settingsFolder()).absolutePath());
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        return environment;
    }

    // Starts the application and waits until it has printed the store's location (it is then
    // past the lock and the folder's preparation). False when it ended or said nothing.
    bool startAndWait(QProcess &velorine) const
    {
        velorine.setProcessEnvironment(environment());
        velorine.start(QStringLiteral(VELORINE_APP_BINARY), {});
        if (!velorine.waitForStarted(10000))
            return false;
        QByteArray printed;
        QDeadlineTimer deadline(20000);
        // Polls every 200 ms until two full lines have arrived, 20 seconds pass, or the child
        // stops. A child that exits early ends the loop, and the final state check then returns
        // false.
        while (printed.count('\n') < 2 && !deadline.hasExpired() && velorine.state() == QProcess::Running) {
            velorine.waitForReadyRead(200);
            printed += velorine.readAllStandardOutput();
        }
        // The store is opened right after the lines are printed.
        QDeadlineTimer opened(10000);
        // Missing the store is not itself a failure: after 10 seconds the wait gives up and only
        // the running state decides.
        while (!QFileInfo::exists(storePath()) && !opened.hasExpired())
            QThread::msleep(20);
        // The pause gives a child that is about to exit on an error time to do so, so the state
        // check below sees it.
        QThread::msleep(300);
        return velorine.state() == QProcess::Running;
    }

private:
    QTemporaryDir m_folder;
};

// kill sends SIGKILL on Unix, so the child runs no shutdown code. The first test relies on this to
// leave a lock behind.
void stop(QProcess &velorine)
{
    velorine.kill();
    velorine.waitForFinished(5000);
}

// Keeps only the permission bits, so a regular file stat'd as 0100644 yields 0644. A failed stat
// gives 0, which matches none of the expected modes.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 0777;
}

// Sets the umask to 022 for the scope and restores the previous one afterwards. New files are then
// 0644 and new folders 0755 whatever the runner's umask, and the started application inherits the
// same mask.
class UsualMask
{
public:
    UsualMask() : m_previous(::umask(022)) {}
    ~UsualMask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

TEST(StartUpSafety, ASecondCopyOnTheSameStoreEndsAtOnceWithSuccessAndTouchesNothing)
{
    ApplicationFolders folders;
    QProcess first;
    ASSERT_TRUE(folders.startAndWait(first));
    // Taken once the first copy has opened its store. It stays empty if the file cannot be read.
    const QByteArray storeBefore = [&] {
        QFile file(folders.storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QProcess second;
    second.setProcessEnvironment(folders.environment());
    // Not started through startAndWait, because this copy is expected to exit on its own within 20
    // seconds.
    second.start(QStringLiteral(VELORINE_APP_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_FALSE(QString::fromUtf8(second.readAllStandardError()).contains(u"could not open"_s));
    // The running copy goes on, and the store's bytes are as the first copy left them.
    EXPECT_EQ(first.state(), QProcess::Running);
    QFile file(folders.storePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), storeBefore);
    stop(first);

    // Once the first copy is gone (even killed), its lock is taken over.
    QProcess third;
    // Starting a third copy after the first was killed shows that the lock left behind does not
    // block later starts.
    ASSERT_TRUE(folders.startAndWait(third));
    stop(third);
}

TEST(StartUpSafety, TheFolderAndTheFilesArePrivateAndInterruptedBackupsAreRemoved)
{
    UsualMask mask;
    ApplicationFolders folders;
    ASSERT_TRUE(QDir().mkpath(folders.applicationFolder()));
    // Left by an earlier version or an interrupted backup: world-readable, and a hidden temporary.
    // Backups are written under such names in the application folder and in the automatic backups'.
    const QString leftover = folders.applicationFolder() + u"/.velorine-backup-AbC123"_s;
    const QString safetyLeftover =
        folders.applicationFolder() + u"/Automatic Backups/.velorine-backup-XyZ789"_s;
    // A finished backup must survive the start, tightened from 0644 to 0600.
    const QString earlierBackup = folders.applicationFolder() + u"/Automatic Backups/Before Import.velorinebackup"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(earlierBackup).absolutePath()));
    // The settings as an earlier run left them, readable by everyone.
    ASSERT_TRUE(QDir().mkpath(folders.settingsFolder()));
    const QStringList settingsFiles = {folders.settingsFolder() + u"/Velorine.ini"_s,
                                       folders.settingsFolder() + u"/Scenes.ini"_s,
                                       folders.settingsFolder() + u"/File Panels.conf"_s,
                                       folders.settingsFolder() + u"/Velorine.conf"_s};
    // Settings files receive an INI header and the others "{}". Under the 022 mask all of them
    // start at 0644, which the assertions below confirm.
    for (const QString &path : QStringList{leftover, safetyLeftover, earlierBackup} + settingsFiles) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.startsWith(folders.settingsFolder()) ? "[General]\n" : "{}");
    }
    // Explicitly 0755, so the check after start proves the application narrowed both folders to
    // 0700.
    for (const QString &folder : {folders.applicationFolder(), folders.settingsFolder()})
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(modeOf(earlierBackup), 0644u);
    ASSERT_EQ(modeOf(settingsFiles.first()), 0644u);

    QProcess velorine;
    ASSERT_TRUE(folders.startAndWait(velorine));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_FALSE(QFileInfo::exists(safetyLeftover));
    EXPECT_TRUE(QFileInfo::exists(earlierBackup));
    EXPECT_EQ(modeOf(folders.applicationFolder()), 0700u);
    EXPECT_EQ(modeOf(folders.storePath()), 0600u);
    // The write-ahead file is checked only when it exists, since its presence is not required.
    if (QFileInfo::exists(folders.storePath() + u"-wal"_s)) {
        EXPECT_EQ(modeOf(folders.storePath() + u"-wal"_s), 0600u);
    }
    EXPECT_EQ(modeOf(folders.applicationFolder() + u"/Automatic Backups"_s), 0700u);
    EXPECT_EQ(modeOf(earlierBackup), 0600u);
    EXPECT_EQ(modeOf(folders.settingsFolder()), 0700u);
    for (const QString &path : settingsFiles)
        EXPECT_EQ(modeOf(path), 0600u) << path.toStdString();
    stop(velorine);
}

// Reads the application's errors until `text` appears, it ends, or 20 seconds pass.
QString errorsUntil(QProcess &velorine, const QString &text)
{
    QString errors;
    QDeadlineTimer deadline(20000);
    while (!errors.contains(text) && !deadline.hasExpired() && velorine.state() == QProcess::Running) {
        velorine.waitForReadyRead(200);
        errors += QString::fromUtf8(velorine.readAllStandardError());
    }
    return errors;
}

TEST(StartUpSafety, AStoreThatCannotBeWrittenOpensReadOnlyWithItsReasonAndKeepsItsMode)
{
    ApplicationFolders folders;
    {
        StoreError error;
        // The store is created and filled in this process before any child runs, so the child
        // finds an existing store.
        auto container = ModelContainer::open(folders.storePath(), &error);
        ASSERT_TRUE(container);
        container->mainContext().insert(
            ImageModel::create({.id = u"IMG-1"_s, .title = u"Dawn"_s, .dateAdded = QDateTime::currentDateTimeUtc()}));
        // The record must be saved before the file is made unwritable; the test requires save() to
        // return a false value.
        ASSERT_FALSE(container->mainContext().save());
    }
    ::chmod(QFile::encodeName(folders.storePath()).constData(), 0444);
    // The superuser ignores mode bits, so under root the file is also made immutable. If that
    // fails, the case cannot be built and the test is skipped.
    const bool immutable = geteuid() == 0 && setImmutable(folders.storePath(), true);
    if (geteuid() == 0 && !immutable)
        GTEST_SKIP() << "the superuser can write any file here that cannot be made immutable";
    const QByteArray storeBefore = [&] {
        QFile file(folders.storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QProcess velorine;
    velorine.setProcessEnvironment(folders.environment());
    velorine.start(QStringLiteral(VELORINE_APP_BINARY), {});
    ASSERT_TRUE(velorine.waitForStarted(10000)) << velorine.errorString().toStdString();
    const QString errors = errorsUntil(velorine, u"cannot be written"_s);
    // The records are open: the application runs on, read-only.
    QThread::msleep(300);
    const bool running = velorine.state() == QProcess::Running;
    stop(velorine);
    // The immutable flag is cleared before the mode and bytes are read. The mode is read before
    // the restoring chmod, so it reflects only what the application left.
    if (immutable)
        setImmutable(folders.storePath(), false);
    const mode_t mode = modeOf(folders.storePath());
    QFile file(folders.storePath());
    const QByteArray storeAfter = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    ::chmod(QFile::encodeName(folders.storePath()).constData(), 0600);
    EXPECT_TRUE(running) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"The Records Were Opened Read-Only"_s)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"The file “"_s + folders.storePath() + u"” cannot be written"_s))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(u"could not open or restore"_s)) << errors.toStdString();
    // The mode its owner gave it, and its bytes, as they were; no marker of an open store.
    EXPECT_EQ(mode, 0444u);
    EXPECT_EQ(storeAfter, storeBefore);
    // A "-open" marker beside the store would show the application wrote to the folder despite the
    // read-only open.
    EXPECT_FALSE(QFileInfo::exists(folders.storePath() + u"-open"_s));
}

namespace {

// The stale-lock case keeps the folder read-only and adds a lock file naming a process that has
// ended.
enum class Disk { full, readOnly, staleLockReadOnly };

// `name` feeds the scoped trace, and `cause` must appear in the child's errors.
struct DiskCase {
    const char *name;
    Disk disk;
    // Words of the cause the application gives.
    QString cause;
};


// Runs the application (in the child, with plain system calls: the child is a fork of a
// threaded process) until it has said `text` on its errors or 20 seconds passed, then ends it
// with TERM. Its errors, and whether it was still running when the text came.
std::pair<std::string, bool> runApplicationUntil(const QProcessEnvironment &environment, const std::string &text)
{
    // O_CLOEXEC closes both ends at exec. dup2 copies the write end onto descriptor 2 without the
    // flag, so only stderr stays open in the program.
    int errors[2];
    if (::pipe2(errors, O_CLOEXEC) != 0)
        return {"no pipe", false};
    // The environment and argv are built before the fork, because after forking a threaded process
    // the child should make only plain system calls. envp points into `variables`, which must
    // outlive execve.
    std::vector<QByteArray> variables;
    for (const QString &variable : environment.toStringList())
        variables.push_back(variable.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    QByteArray program = QByteArrayLiteral(VELORINE_APP_BINARY);
    char *argv[] = {program.data(), nullptr};
    const pid_t velorine = ::fork();
    if (velorine == 0) {
        ::dup2(errors[1], 2);
        // Standard output goes to /dev/null because nothing reads it. If execve fails, the child
        // ends with 127.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(errors[1]);
    std::string said;
    bool running = false;
    const auto start = std::chrono::steady_clock::now();
    // Reads stderr in 200 ms polls for up to 20 seconds. Closing the parent's write end above lets
    // read return 0 once the child's stderr closes, which ends the loop.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        pollfd ready{errors[0], POLLIN, 0};
        if (::poll(&ready, 1, 200) > 0) {
            char buffer[4096];
            const ssize_t got = ::read(errors[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            said.append(buffer, size_t(got));
        }
        if (const std::size_t at = said.find(text); at != std::string::npos) {
            // The alert's title and, on the line after it, its cause: both are read before the end.
            const auto lineAfter = [&] {
                const std::size_t end = said.find('\n', at);
                return end != std::string::npos && said.find('\n', end + 1) != std::string::npos;
            };
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!lineAfter() && std::chrono::steady_clock::now() < deadline) {
                pollfd more{errors[0], POLLIN, 0};
                if (::poll(&more, 1, 200) <= 0)
                    continue;
                char buffer[4096];
                const ssize_t got = ::read(errors[0], buffer, sizeof buffer);
                if (got <= 0)
                    break;
                said.append(buffer, size_t(got));
            }
            ::usleep(300000);
            running = ::waitpid(velorine, nullptr, WNOHANG) == 0;
            break;
        }
    }
    ::kill(velorine, SIGTERM);
    for (int i = 0; i < 100 && ::waitpid(velorine, nullptr, WNOHANG) == 0; ++i)
        ::usleep(100000);
    ::kill(velorine, SIGKILL);
    ::waitpid(velorine, nullptr, 0);
    ::close(errors[0]);
    return {said, running};
}

} // namespace

TEST(StartUpSafety, EveryStartOnAFullOrReadOnlyDiskOpensTheRecordsReadOnlyWithItsCauseAndChangesNothing)
{
    const DiskCase cases[] = {
        {"a full disk", Disk::full, u"There is not enough space on the disk."_s},
        {"a read-only disk", Disk::readOnly, u"The disk is read-only."_s},
        {"a stale lock on a read-only disk", Disk::staleLockReadOnly, u"no longer runs"_s},
    };
    // A process that no longer runs, for the stale lock.
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);

    for (const DiskCase &row : cases) {
        // Each disk case runs twice, with and without a pending restore file, giving six runs.
        for (const bool staged : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (staged ? ", with a staged restore" : ""));
            ApplicationFolders folders;
            {
                auto container = ModelContainer::open(folders.storePath(), nullptr);
                ASSERT_TRUE(container);
                container->mainContext().insert(ImageModel::create(
                    {.id = u"IMG-1"_s, .title = u"Dawn"_s, .dateAdded = QDateTime::currentDateTimeUtc()}));
                ASSERT_FALSE(container->mainContext().save());
            }
            const QString pending = folders.applicationFolder() + u"/Pending Restore.velorinebackup"_s;
            if (staged) {
                QFile file(pending);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write("a backup staged at the last run");
            }
            if (row.disk == Disk::staleLockReadOnly) {
                QFile lock(folders.applicationFolder() + u"/.velorine.lock"_s);
                ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
                // The lock lists the ended process's pid, the name "velorine" and this host's
                // name, one per line.
                lock.write(QByteArray::number(gone) + "\nvelorine\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            }
            // The prepared folder is moved aside and an empty one made in its place. Inside the
            // namespace its plain and hidden files (not subfolders) are copied back, because a
            // tmpfs mounted over the folder would hide what was there.
            const QString seeded = QFileInfo(folders.applicationFolder()).absolutePath() + u"/seeded"_s;
            ASSERT_TRUE(QDir().rename(folders.applicationFolder(), seeded));
            ASSERT_TRUE(QDir().mkpath(folders.applicationFolder()));
            ASSERT_TRUE(QDir().mkpath(folders.settingsFolder()));

            std::string skipped;
            const auto problems = MountNamespace::run(
                [&]() -> std::string {
                    // Only the full case gets a 1 MiB tmpfs (1 << 20 = 1048576 bytes), which is
                    // then filled. The other cases bind the folder read-only.
                    if (row.disk == Disk::full && !MountNamespace::mountTmpfs(folders.applicationFolder(), 1 << 20))
                        return "no tmpfs";
                    for (const QString &name : QDir(seeded).entryList(QDir::Files | QDir::Hidden)) {
                        if (!QFile::copy(seeded + u'/' + name, folders.applicationFolder() + u'/' + name))
                            return "the seeded files could not be copied";
                    }
                    if (row.disk == Disk::full && !MountNamespace::fill(folders.applicationFolder(), u".filling"_s))
                        return "the disk could not be filled";
                    if (row.disk != Disk::full && !MountNamespace::bindReadOnly(folders.applicationFolder()))
                        return "no read-only mount";
                    // Manifests taken before and after the run must be equal: any created, removed
                    // or altered file fails the case.
                    const QString before = MountNamespace::manifest(folders.applicationFolder());
                    const auto [errors, running] =
                        runApplicationUntil(folders.environment(), "The Records Were Opened Read-Only");
                    std::string found;
                    if (!running)
                        found += "the records did not open (the application was not running)\n";
                    const QString said = QString::fromStdString(errors);
                    if (!said.contains(row.cause))
                        found += "the cause is not named\n";
                    if (said.contains(u"already running"_s))
                        found += "said to be running already\n";
                    const QString after = MountNamespace::manifest(folders.applicationFolder());
                    if (after != before)
                        found += "the disk changed:\n" + before.toStdString() + "\n--\n" + after.toStdString() + "\n";
                    if (!found.empty())
                        found += "errors:\n" + errors;
                    return found;
                },
                &skipped);
            // An empty result means the namespace was refused and the test is skipped. Otherwise
            // an empty string means the run passed, and each problem found is one line of the
            // string.
            if (!problems)
                GTEST_SKIP() << "real full and read-only disks need a mount namespace, which this system refuses: "
                             << skipped;
            EXPECT_EQ(*problems, "");
        }
    }
}
