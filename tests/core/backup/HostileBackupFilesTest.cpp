// Photographs as large as an image holds, and one byte larger. A store holding the largest is
// backed up, its backup checked as a chosen backup is before it is staged, and restored at the
// start, each by a child process under an address-space limit of 1 GiB: within it, with a CPU-time
// limit that grows with the bytes (every step reads, hashes and writes them). A backup holding the
// larger one is refused with its reason, under 1 GiB and 10 seconds of CPU, by the check and by the
// start-up restore, which sets it aside and leaves the store as it was.

#include <gtest/gtest.h>

#include <QProcess>
#include <sqlite3.h>
#include <sys/resource.h>

#include "BackupManagerTestSupport.h"
#include "CareerGenerator.h"
#include "backup/BackupEncoder.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 limit = ImageModel::maximumPhotographBytes;

class HostileBackupFiles : public BackupManagerTest
{
protected:
    void SetUp() override
    {
        BackupManagerTest::SetUp();
        // The children open the store themselves.
        container.reset();
    }

    // What a backup mode of the bounded child printed, run on `path` under the limits: "accepted",
    // "written" or "restored" and three counts, or "refused" and the message.
    QString runChild(const QString &mode, const QString &path, rlim_t cpuSeconds = 10)
    {
        QProcess child;
        child.setChildProcessModifier([cpuSeconds] {
            const rlimit addressSpace{1024L * 1024 * 1024, 1024L * 1024 * 1024};
            setrlimit(RLIMIT_AS, &addressSpace);
            const rlimit cpu{cpuSeconds, cpuSeconds + 1};
            setrlimit(RLIMIT_CPU, &cpu);
        });
        child.start(QStringLiteral(VELORINE_BOUNDED_IMPORT_CHILD), {u"backup"_s, mode, path});
        EXPECT_TRUE(child.waitForFinished(5 * 60 * 1000)) << mode.toStdString();
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit)
            << mode.toStdString() << ": ended by a signal (out of memory or of CPU time)\n"
            << errors.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << mode.toStdString() << "\n" << errors.toStdString();
        RecordProperty((mode + u" peak"_s).toStdString(), errors.trimmed().toStdString());
        return QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    }

    // A backup of one salon, one entry and an image for each photograph size, each photograph one
    // repeated letter, handed to the encoder one at a time.
    void writeBackup(const QString &path, const QList<qint64> &photographSizes)
    {
        BackupDocument document;
        document.backupID = QUuid::createUuid();
        document.createdAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
        document.appName = u"Velorine"_s;
        document.appVersion = u"1.0"_s;
        document.appBuild = u"1"_s;
        document.systemVersion = u"test"_s;
        for (qsizetype index = 0; index < photographSizes.size(); ++index)
            document.images.append({.id = u"IMG-%1"_s.arg(index + 1), .title = u"Large %1"_s.arg(index + 1),
                                    .dateAdded = document.createdAt, .thumbnailDeferred = true});
        document.salons.append({.id = u"SAL-1"_s, .name = u"Northern Lights"_s, .countryValue = u"Wales"_s});
        document.entries.append({.id = u"ENT-1"_s, .submittedTitle = u"Large 1"_s, .statusValue = u"Acceptance"_s,
                                 .imageTypeValue = u"PI"_s, .entryDate = document.createdAt, .imageID = u"IMG-1"_s,
                                 .salonID = u"SAL-1"_s});
        document.deferredThumbnail = [&](qsizetype index, std::optional<BackupError> &) -> std::optional<QByteArray> {
            return QByteArray(photographSizes.at(index), char('a' + index));
        };
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(BackupEncoder().encode(document, file), std::nullopt);
    }

    // The sizes of the photographs in a store, in row order.
    static QList<qint64> storedPhotographSizes(const QString &store)
    {
        sqlite3 *handle = nullptr;
        EXPECT_EQ(sqlite3_open_v2(store.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *query = nullptr;
        sqlite3_prepare_v2(handle, "SELECT length(data) FROM image_thumbnail ORDER BY image_pk", -1, &query, nullptr);
        QList<qint64> sizes;
        while (sqlite3_step(query) == SQLITE_ROW)
            sizes.append(sqlite3_column_int64(query, 0));
        sqlite3_finalize(query);
        sqlite3_close(handle);
        return sizes;
    }

    QStringList automaticBackupNames() const
    {
        return QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(HostileBackupFiles, APhotographAsLargeAsAnImageHoldsIsBackedUpCheckedAndRestoredWithinTheBounds)
{
    // Each step costs about a second of CPU for every 50 MB of photographs on a quiet machine.
    constexpr rlim_t cpuSeconds = 30;
    {
        container = openStore();
        const QDateTime added(QDate(2025, 1, 5), QTime(9, 30), Qt::UTC);
        auto large = ImageModel::create(
            {.id = u"IMG-1"_s, .title = u"Large"_s, .thumbnailData = QByteArray(limit, 'a'), .dateAdded = added});
        auto small = ImageModel::create(
            {.id = u"IMG-2"_s, .title = u"Small"_s, .thumbnailData = QByteArray(3000, 'b'), .dateAdded = added});
        auto salon = SalonModel::create({.id = u"SAL-1"_s, .name = u"Northern Lights"_s});
        context().insert(large);
        context().insert(small);
        context().insert(salon);
        context().insert(
            EntryModel::create({.id = u"ENT-1"_s, .entryDate = added, .image = large.get(), .salon = salon.get()}));
        ASSERT_FALSE(context().save());
        container.reset();
    }
    EXPECT_EQ(runChild(u"write"_s, storePath(), cpuSeconds), u"written 2 1 1"_s);
    const QStringList written = automaticBackupNames();
    ASSERT_EQ(written.size(), 1);
    ASSERT_TRUE(QFile::rename(QDir(automaticBackups()).filePath(written.first()), pendingPath()));
    EXPECT_EQ(runChild(u"check"_s, pendingPath(), cpuSeconds), u"accepted 2 1 1"_s);

    // Restored at the start into an empty store: the photographs are whole.
    const QString restored = folder.filePath(u"restored/VelorineV2.store"_s);
    EXPECT_EQ(runChild(u"restore"_s, restored, cpuSeconds), u"restored 2 1 1"_s);
    EXPECT_FALSE(QFileInfo::exists(pendingPath()));
    EXPECT_EQ(storedPhotographSizes(restored), (QList<qint64>{limit, 3000}));
}

TEST_F(HostileBackupFiles, APhotographLargerThanAnImageHoldsIsRefusedByTheCheckAndSetAsideByTheStartUpRestore)
{
    container = openStore();
    fill(CareerGenerator::generate({.entries = 20, .images = 3, .photographs = 2, .photographBytes = 3000, .seed = 3}));
    const QList<qint64> before = storedPhotographSizes(storePath());
    const RecordCounts counted = counts();
    container.reset();

    writeBackup(pendingPath(), {1000, limit + 1});
    const QString reason = u"The file could not be read as a Velorine backup: the value of “thumbnailData” in "
                           u"image 2 is a photograph larger than the 200 MB that Velorine keeps for one image."_s;
    EXPECT_EQ(runChild(u"check"_s, pendingPath()), u"refused\n"_s + reason);

    const QString refusal = runChild(u"restore"_s, storePath());
    EXPECT_TRUE(refusal.startsWith(u"refused\nThe pending restore “"_s + pendingPath() + u"” could not be applied. "_s +
                                   reason + u"\n\nThe current records stay in use. The staged backup was moved to "_s))
        << refusal.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pendingPath()));
    EXPECT_EQ(automaticBackupNames().filter(u"Restore Not Applied "_s).size(), 1);

    // The store is as it was, and the next start has nothing to apply.
    EXPECT_EQ(storedPhotographSizes(storePath()), before);
    container = openStore();
    EXPECT_EQ(counts().images, counted.images);
    EXPECT_EQ(counts().salons, counted.salons);
    EXPECT_EQ(counts().entries, counted.entries);
    container.reset();
    EXPECT_EQ(runChild(u"restore"_s, storePath()),
              u"restored %1 %2 %3"_s.arg(counted.images).arg(counted.salons).arg(counted.entries));
}

} // namespace
