#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include "CareerGenerator.h"
#include "backup/BackupDecoder.h"
#include "backup/BackupEncoder.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "workspaces/AppStartup.h"

using namespace Qt::Literals::StringLiterals;

// Velorine killed at any moment of a first start, a restore or a safety backup leaves a store
// that opens, with the old records or the new ones and nothing between. A child process runs
// the operation and is killed with SIGKILL at points spread over the time it takes.

namespace {

class CrashRecovery : public ::testing::Test
{
protected:
    QTemporaryDir folder;

    QString dataHome() const { return folder.filePath(u"data"_s); }
    QString applicationFolder() const { return dataHome() + u"/Velorine"_s; }
    QString storePath() const { return applicationFolder() + u"/VelorineV2.store"_s; }
    QString pendingPath() const { return SalonDatabaseBackupManager::pendingRestorePath(applicationFolder()); }
    QString automaticBackups() const { return applicationFolder() + u"/Automatic Backups"_s; }

    // Runs the child; kills it after `killAfter` milliseconds unless that is negative. The time it
    // ran, or -1 when it failed on its own.
    qint64 runChild(const QString &mode, qint64 killAfter = -1)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"XDG_DATA_HOME"_s, dataHome());
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
        child.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        child.start(QStringLiteral(VELORINE_CRASH_CHILD), {mode, storePath()});
        if (!child.waitForStarted(10000))
            return -1;
        if (killAfter >= 0) {
            if (!child.waitForFinished(int(killAfter)))
                child.kill();
            child.waitForFinished(10000);
            return timer.elapsed();
        }
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            ADD_FAILURE() << child.readAllStandardError().toStdString();
            return -1;
        }
        return timer.elapsed();
    }

    // Puts the store back to the records of `document` (or removes it for none).
    void resetStore(const std::optional<BackupDocument> &document)
    {
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s, u".new"_s, u".new-journal"_s})
            QFile::remove(storePath() + suffix);
        QDir(automaticBackups()).removeRecursively();
        QFile::remove(pendingPath());
        if (!document)
            return;
        StoreError error;
        auto container = ModelContainer::open(storePath(), &error);
        ASSERT_TRUE(container) << error.description().toStdString();
        ASSERT_FALSE(SalonDatabaseBackupManager::restore(*document, container->mainContext()));
    }

    // Opens the store as the next start would; its entry ids, or an error.
    QStringList entryIdsAfterCrash()
    {
        StoreError error;
        auto container = ModelContainer::open(storePath(), &error);
        EXPECT_TRUE(container) << error.description().toStdString();
        QStringList ids;
        if (container)
            for (EntryModel *entry : container->mainContext().fetchEntries())
                ids << entry->id();
        ids.sort();
        return ids;
    }

    // Opens the store as the next start would; its images' photographs, each checked against the
    // checksum stored with it.
    QHash<QString, std::optional<QByteArray>> photographsAfterCrash()
    {
        StoreError error;
        auto container = ModelContainer::open(storePath(), &error);
        EXPECT_TRUE(container) << error.description().toStdString();
        QHash<QString, std::optional<QByteArray>> photographs;
        if (!container)
            return photographs;
        for (ImageModel *image : container->mainContext().fetchImages()) {
            std::optional<StoreError> damaged;
            photographs.insert(image->id(), container->mainContext().readVerifiedThumbnail(image, damaged));
            EXPECT_FALSE(damaged) << image->id().toStdString();
        }
        return photographs;
    }

    static QHash<QString, std::optional<QByteArray>> photographs(const BackupDocument &document)
    {
        QHash<QString, std::optional<QByteArray>> photographs;
        for (const ImageRecord &image : document.images)
            photographs.insert(image.id, image.thumbnailData);
        return photographs;
    }

    // Stages `restored` over a store of `old`, kills the restore at moments spread over its run,
    // and expects each time the old records or the new ones, photographs included, and the new
    // ones after the next start when the old ones were left.
    void restoreKilledAnywhere(const BackupDocument &old, const BackupDocument &restored);

    static QStringList entryIds(const BackupDocument &document)
    {
        QStringList ids;
        for (const EntryRecord &entry : document.entries)
            ids << entry.id;
        ids.sort();
        return ids;
    }

    // Moments to kill at: from the very start to just before the end of a run of `duration`.
    static QList<qint64> killMoments(qint64 duration)
    {
        QList<qint64> moments{0, 2};
        for (int percent : {15, 30, 45, 60, 75, 90, 97})
            moments << duration * percent / 100;
        return moments;
    }
};

} // namespace

TEST_F(CrashRecovery, AFirstStartKilledAnywhereLeavesAStoreThatOpens)
{
    const qint64 duration = runChild(u"first-start"_s);
    ASSERT_GE(duration, 0);
    for (qint64 moment : killMoments(duration)) {
        resetStore(std::nullopt);
        runChild(u"first-start"_s, moment);
        EXPECT_TRUE(entryIdsAfterCrash().isEmpty()) << "killed after " << moment << " ms";
    }
}

TEST_F(CrashRecovery, ARestoreKilledAnywhereLeavesTheOldRecordsOrTheNewOnes)
{
    restoreKilledAnywhere(CareerGenerator::generate({.entries = 400, .photographs = 4, .seed = 3}),
                          CareerGenerator::generate({.entries = 600, .photographs = 6, .seed = 5}));
}

TEST_F(CrashRecovery, ARestoreOverTheSameImagesKilledAnywhereLeavesTheOldRecordsOrTheNewOnes)
{
    // The restored images are the stored ones: their rows are kept, the photographs that did not
    // change stay where they are, and the three that did are written anew.
    const BackupDocument restored = CareerGenerator::generate({.entries = 600, .photographs = 6, .seed = 5});
    BackupDocument old = restored;
    for (EntryRecord &entry : old.entries)
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    for (qsizetype index = 0; index < 3; ++index)
        old.images[index].thumbnailData = CareerGenerator::photograph(100 + quint32(index), 16 * 1024);
    restoreKilledAnywhere(old, restored);
}

void CrashRecovery::restoreKilledAnywhere(const BackupDocument &old, const BackupDocument &restored)
{
    const QByteArray staged = BackupEncoder().encoded(restored);
    const auto stage = [&] {
        QDir().mkpath(applicationFolder());
        QFile file(pendingPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(staged);
    };

    resetStore(old);
    stage();
    const qint64 duration = runChild(u"restore"_s);
    ASSERT_GE(duration, 0);
    ASSERT_EQ(entryIdsAfterCrash(), entryIds(restored));
    EXPECT_EQ(photographsAfterCrash(), photographs(restored));

    for (qint64 moment : killMoments(duration)) {
        resetStore(old);
        stage();
        runChild(u"restore"_s, moment);
        const QStringList ids = entryIdsAfterCrash();
        if (ids == entryIds(old)) {
            EXPECT_EQ(photographsAfterCrash(), photographs(old)) << "killed after " << moment << " ms";
            // Not applied yet: the pending file is still there, so the next start applies it.
            EXPECT_TRUE(QFileInfo::exists(pendingPath())) << "killed after " << moment << " ms";
            ASSERT_GE(runChild(u"restore"_s), 0);
            EXPECT_EQ(entryIdsAfterCrash(), entryIds(restored)) << "killed after " << moment << " ms";
        } else {
            EXPECT_EQ(ids, entryIds(restored)) << "killed after " << moment << " ms";
        }
        EXPECT_EQ(photographsAfterCrash(), photographs(restored)) << "killed after " << moment << " ms";
    }
}

TEST_F(CrashRecovery, ASafetyBackupKilledAnywhereLeavesTheRecordsAndOnlyWholeBackups)
{
    const BackupDocument career = CareerGenerator::generate({.entries = 900, .photographs = 8, .seed = 7});
    resetStore(career);
    const qint64 duration = runChild(u"safety-backup"_s);
    ASSERT_GE(duration, 0);

    for (qint64 moment : killMoments(duration)) {
        QDir(automaticBackups()).removeRecursively();
        runChild(u"safety-backup"_s, moment);
        EXPECT_EQ(entryIdsAfterCrash(), entryIds(career)) << "killed after " << moment << " ms";
        // A backup under its final name is whole; an interrupted one is hidden, and removed at the
        // next start.
        for (const QFileInfo &file : QDir(automaticBackups()).entryInfoList(QDir::Files)) {
            BackupError error = BackupError::invalidBackup();
            EXPECT_TRUE(BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decodeFile(file.filePath(), &error))
                << file.fileName().toStdString() << " after " << moment << " ms: " << error.description().toStdString();
        }
        EXPECT_EQ(AppStartup::prepareApplicationFolder(storePath()), std::nullopt);
        EXPECT_EQ(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden),
                  QDir(automaticBackups()).entryList(QDir::Files))
            << "killed after " << moment << " ms";
    }
}
