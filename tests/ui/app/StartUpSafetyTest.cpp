#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

#include "models/ImageModel.h"
#include "store/ModelContainer.h"
#include "support/ReadOnlyFolder.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

// The application's start-up as another process sees it: one copy per store, the folder and
// files private, interrupted backups cleared away, an unwritable store refused.

namespace {

class ApplicationFolders
{
public:
    QString dataHome() const { return m_folder.filePath(u"data"_s); }
    QString applicationFolder() const { return dataHome() + u"/Velorine"_s; }
    QString storePath() const { return applicationFolder() + u"/VelorineV2.store"_s; }
    QString settingsFolder() const { return m_folder.filePath(u"config/Velorine"_s); }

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
        while (printed.count('\n') < 2 && !deadline.hasExpired() && velorine.state() == QProcess::Running) {
            velorine.waitForReadyRead(200);
            printed += velorine.readAllStandardOutput();
        }
        // The store is opened right after the lines are printed.
        QDeadlineTimer opened(10000);
        while (!QFileInfo::exists(storePath()) && !opened.hasExpired())
            QThread::msleep(20);
        QThread::msleep(300);
        return velorine.state() == QProcess::Running;
    }

private:
    QTemporaryDir m_folder;
};

void stop(QProcess &velorine)
{
    velorine.kill();
    velorine.waitForFinished(5000);
}

mode_t modeOf(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    return status.st_mode & 0777;
}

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
    const QByteArray storeBefore = [&] {
        QFile file(folders.storePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    QProcess second;
    second.setProcessEnvironment(folders.environment());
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
    const QString earlierBackup = folders.applicationFolder() + u"/Automatic Backups/Before Import.velorinebackup"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(earlierBackup).absolutePath()));
    // The settings as an earlier run left them, readable by everyone.
    ASSERT_TRUE(QDir().mkpath(folders.settingsFolder()));
    const QStringList settingsFiles = {folders.settingsFolder() + u"/Velorine.ini"_s,
                                       folders.settingsFolder() + u"/Scenes.ini"_s,
                                       folders.settingsFolder() + u"/File Panels.conf"_s,
                                       folders.settingsFolder() + u"/Velorine.conf"_s};
    for (const QString &path : QStringList{leftover, safetyLeftover, earlierBackup} + settingsFiles) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(path.startsWith(folders.settingsFolder()) ? "[General]\n" : "{}");
    }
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

TEST(StartUpSafety, AStoreThatCannotBeWrittenStopsTheStartWithItsReason)
{
    ApplicationFolders folders;
    {
        StoreError error;
        auto container = ModelContainer::open(folders.storePath(), &error);
        ASSERT_TRUE(container);
        container->mainContext().insert(
            ImageModel::create({.id = u"IMG-1"_s, .title = u"Dawn"_s, .dateAdded = QDateTime::currentDateTimeUtc()}));
        ASSERT_FALSE(container->mainContext().save());
    }
    ::chmod(QFile::encodeName(folders.storePath()).constData(), 0444);
    const bool immutable = geteuid() == 0 && setImmutable(folders.storePath(), true);
    if (geteuid() == 0 && !immutable)
        GTEST_SKIP() << "the superuser can write any file here that cannot be made immutable";

    QProcess velorine;
    velorine.setProcessEnvironment(folders.environment());
    velorine.start(QStringLiteral(VELORINE_APP_BINARY), {});
    const bool finished = velorine.waitForFinished(20000);
    if (immutable)
        setImmutable(folders.storePath(), false);
    ::chmod(QFile::encodeName(folders.storePath()).constData(), 0600);
    ASSERT_TRUE(finished);
    EXPECT_EQ(velorine.exitCode(), 1);
    const QString errors = QString::fromUtf8(velorine.readAllStandardError());
    EXPECT_TRUE(errors.contains(u"Velorine could not open or restore its database."_s)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"cannot be written"_s)) << errors.toStdString();
}
