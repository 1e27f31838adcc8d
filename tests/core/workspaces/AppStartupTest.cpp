/*
 * Tests the start-up path: making the settings folder private, and opening the database store with
 * AppStartup::openStore. openStore prints the store location to a text stream and applies any
 * restore staged at pendingPath(). The fixture uses the folder and file helpers of its
 * BackupManagerTest base. stageRestore saves records and writes a safety backup of them to
 * pendingPath(), so that the next openStore restores them. Each test checks the returned Result: a
 * container on success, fatalMessage when the store cannot open, and restoreNotAppliedAlert with
 * restoreNotices when a staged restore is refused.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>

#include "core/backup/BackupManagerTestSupport.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "workspaces/AppStartup.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class AppStartupTest : public BackupManagerTest
{
protected:
    // Collects everything openStore prints, so tests can compare the exact text.
    QString output;
    // Declared after output because members initialise in declaration order, so the stream's
    // pointer refers to an already constructed string.
    QTextStream stream{&output};

    // A path with no store file yet, so the first openStore on it starts from nothing.
    QString otherStorePath() const { return folder.filePath(u"launch/VelorineV2.store"_s); }

    // Stages a backup of two images, one salon and one entry as the pending restore.
    void stageRestore()
    {
        // Both images share this timestamp; only the ids and titles differ.
        const QDateTime added(QDate(2025, 1, 5), QTime(9, 30), Qt::UTC);
        auto image = ImageModel::create({.id = u"IMG-1"_s, .title = u"Dawn"_s, .dateAdded = added});
        auto other = ImageModel::create({.id = u"IMG-2"_s, .title = u"Dusk"_s, .dateAdded = added});
        auto salon =
            SalonModel::create({.id = u"SAL-1"_s, .name = u"Northern Lights"_s, .countryValue = u"Wales"_s});
        // The entry points at IMG-1 and SAL-1, so a restore must rebuild both relationships; IMG-2
        // is referenced by nothing.
        auto entry = EntryModel::create({.id = u"ENT-1"_s,
                                         .submittedTitle = u"Dawn"_s,
                                         .statusValue = u"Acceptance"_s,
                                         .imageTypeValue = u"PI"_s,
                                         .entryDate = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC),
                                         .image = image.get(),
                                         .salon = salon.get()});
        context().insert(image);
        context().insert(other);
        context().insert(salon);
        context().insert(entry);
        // save() is tested as falsy on success, so ASSERT_FALSE means the records were written
        // before the backup reads them.
        ASSERT_FALSE(context().save());
        // Passed by pointer to createSafetyBackup; its description is what the failure message at
        // the next line streams.
        BackupError error = BackupError::invalidBackup();
        const auto backup = SalonDatabaseBackupManager::createSafetyBackup(context(), u"Staged"_s, &error);
        ASSERT_TRUE(backup) << error.description().toStdString();
        // Copying the backup's bytes to pendingPath() is what makes it a staged restore for the
        // next openStore.
        writeFile(pendingPath(), fileBytes(*backup));
    }
};

// The permission bits of a file or folder, or 0 when it cannot be read.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    // stat follows links and returns nonzero on failure. The result is then 0, which matches
    // neither 0700 nor 0600, so a missing file fails the check.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    // The mask keeps only the permission bits. For example, a regular file reporting 0100644
    // becomes 0644.
    return status.st_mode & 0777;
}

TEST_F(AppStartupTest, EveryFileInTheSettingsFolderBecomesPrivateWhateverItsName)
{
    // As an earlier run left them, readable by everyone: the defaults, the window scenes, the
    // file panels' folders, a lock file of the settings, a hidden file; and a link to a file
    // elsewhere, which is the user's own and keeps its mode.
    const QString settings = folder.filePath(u"config/Velorine"_s);
    ASSERT_TRUE(QDir().mkpath(settings));
    const QStringList names = {u"Velorine.ini"_s, u"Scenes.ini"_s, u"File Panels.conf"_s, u"Velorine.ini.lock"_s,
                               u".hidden"_s};
    const QString elsewhere = folder.filePath(u"elsewhere.txt"_s);
    // Lists the outside file first, then each settings name joined to the folder, so the link
    // target exists before the link is made.
    for (const QString &path : QStringList{elsewhere} + [&] {
             QStringList paths;
             for (const QString &name : names)
                 paths.append(settings + u'/' + name);
             return paths;
         }()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\n");
        file.close();
        // An explicit chmod, so the starting mode does not depend on the process umask.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
    }
    ASSERT_TRUE(QFile::link(elsewhere, settings + u"/link.ini"_s));
    // Starting the folder at 0755 makes the 0700 expectation prove that prepareSettingsFolder
    // changed it.
    ASSERT_EQ(::chmod(QFile::encodeName(settings).constData(), 0755), 0);

    AppStartup::prepareSettingsFolder(settings);
    EXPECT_EQ(modeOf(settings), 0700u);
    for (const QString &name : names)
        EXPECT_EQ(modeOf(settings + u'/' + name), 0600u) << name.toStdString();
    EXPECT_EQ(modeOf(elsewhere), 0644u);
}

TEST_F(AppStartupTest, FirstLaunchPrintsTheLocationAndCreatesAnEmptyStore)
{
    const AppStartup::Result result = AppStartup::openStore(otherStorePath(), stream);
    ASSERT_TRUE(result.container) << result.fatalMessage.toStdString();
    // The exact output: a heading line, then the path, each ending in a newline.
    EXPECT_EQ(output, u"Database store location:\n"_s + otherStorePath() + u"\n"_s);
    EXPECT_TRUE(QFile::exists(otherStorePath()));
    EXPECT_TRUE(result.container->mainContext().fetchEntries().isEmpty());
    // Opening a new store stages nothing.
    EXPECT_FALSE(QFile::exists(pendingPath()));
}

TEST_F(AppStartupTest, StagedRestoreIsInTheStoreWhenStartUpReturns)
{
    stageRestore();
    const AppStartup::Result result = AppStartup::openStore(otherStorePath(), stream);
    ASSERT_TRUE(result.container) << result.fatalMessage.toStdString();
    ModelContext &restored = result.container->mainContext();
    // Two images, although only IMG-1 is referenced, so unreferenced records come back as well.
    ASSERT_EQ(restored.fetchImages().size(), 2);
    ASSERT_EQ(restored.fetchSalons().size(), 1);
    ASSERT_EQ(restored.fetchEntries().size(), 1);
    EXPECT_EQ(restored.fetchEntries().first()->id(), u"ENT-1"_s);
    // The entry's salon pointer resolves to the restored salon, not only its id.
    EXPECT_EQ(restored.fetchEntries().first()->salon()->name(), u"Northern Lights"_s);
    // A restore that was applied leaves no staged file, so the next start does not apply it again.
    EXPECT_FALSE(QFile::exists(pendingPath()));
}

TEST_F(AppStartupTest, StoreThatCannotBeOpenedGivesTheFullMessageAndIsLeftAlone)
{
    const QByteArray garbage("this is not a database, just some bytes that look nothing like one");
    writeFile(otherStorePath(), garbage);
    const AppStartup::Result result = AppStartup::openStore(otherStorePath(), stream);
    EXPECT_FALSE(result.container);
    const QStringList lines = result.fatalMessage.split(u'\n');
    ASSERT_GE(lines.size(), 9);
    EXPECT_EQ(lines.at(0), u"Velorine could not open or restore its database."_s);
    EXPECT_EQ(lines.at(1), QString());
    EXPECT_EQ(lines.at(2), u"Store location:"_s);
    EXPECT_EQ(lines.at(3), otherStorePath());
    EXPECT_EQ(lines.at(5), u"Error:"_s);
    EXPECT_FALSE(lines.at(6).isEmpty());
    EXPECT_EQ(lines.last(), u"The database has not been automatically deleted."_s);
    // The unreadable store keeps its exact bytes, so openStore neither deletes nor rewrites it.
    EXPECT_EQ(fileBytes(otherStorePath()), garbage);
    // The location lines come first, also on the fatal path.
    EXPECT_TRUE(output.startsWith(u"Database store location:\n"_s));
}

TEST_F(AppStartupTest, ADamagedRestoreOpensTheRecordsAsTheyWereAndSaysWhyAndWhereItsFileWentUntilSeen)
{
    {
        // Run inside a block, so this container is destroyed before the store is opened again at
        // the same path.
        const AppStartup::Result first = AppStartup::openStore(otherStorePath(), stream);
        ASSERT_TRUE(first.container) << first.fatalMessage.toStdString();
        first.container->mainContext().insert(SalonModel::create({.id = u"SAL-OLD"_s, .name = u"Harbour Salon"_s}));
        // The old salon is saved, so a refused restore must leave exactly this record in place.
        ASSERT_FALSE(first.container->mainContext().save());
    }
    // A staged file that reads as a backup up to its last record, which is cut short.
    const QByteArray damaged("{ \"formatVersion\": 1, \"images\": [ { \"id\": \"IMG-1\", \"title\": \"Da");
    writeFile(pendingPath(), damaged);

    AppStartup::Result result = AppStartup::openStore(otherStorePath(), stream);
    ASSERT_TRUE(result.container) << result.fatalMessage.toStdString();
    const QList<SalonModel *> salons = result.container->mainContext().fetchSalons();
    ASSERT_EQ(salons.size(), 1);
    EXPECT_EQ(salons.first()->id(), u"SAL-OLD"_s);
    // Closes the store now so the later openStore at the same path starts with it released.
    result.container.reset();
    ASSERT_TRUE(result.restoreNotAppliedAlert);
    const AlertRequest &alert = *result.restoreNotAppliedAlert;
    EXPECT_EQ(alert.style, AlertStyle::warning);
    EXPECT_EQ(alert.message, u"Restore Was Not Applied"_s);
    // Why, where the staged file is now and what the user can do about it.
    const QStringList kept = QDir(automaticBackups()).entryList({u"Restore Not Applied *.velorinebackup"_s});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(QDir(automaticBackups()).filePath(kept.first())), damaged);
    EXPECT_FALSE(QFile::exists(pendingPath()));
    EXPECT_TRUE(alert.informativeText.startsWith(u"The pending restore “"_s + pendingPath() +
                                                 u"” could not be applied. The file could not be read as a Velorine "
                                                 u"backup: it is not valid JSON"_s))
        << alert.informativeText.toStdString();
    EXPECT_TRUE(alert.informativeText.endsWith(
        u"The staged backup was moved to “"_s + QDir(automaticBackups()).filePath(kept.first()) +
        u"”, and Velorine will not try it again by itself: once the cause is put right, choose Restore Automatic "
        u"Backup… in the Database menu to restore it."_s))
        << alert.informativeText.toStdString();

    // Told until the user has seen it; then the next start has nothing to say.
    EXPECT_EQ(result.restoreNotices, QStringList{QDir(automaticBackups()).filePath(kept.first())});
    // Marks the listed set-aside files as seen, so the next openStore raises no alert for them.
    AppStartup::restoreNoticesSeen(result.restoreNotices);
    const AppStartup::Result next = AppStartup::openStore(otherStorePath(), stream);
    ASSERT_TRUE(next.container) << next.fatalMessage.toStdString();
    EXPECT_FALSE(next.restoreNotAppliedAlert);
    // That start still opens the old records unchanged.
    EXPECT_EQ(next.container->mainContext().fetchSalons().size(), 1);
}

TEST_F(AppStartupTest, ARestoreThatCannotBeBackedUpFirstOpensTheCurrentRecordsAndSaysWhy)
{
    {
        const AppStartup::Result first = AppStartup::openStore(otherStorePath(), stream);
        ASSERT_TRUE(first.container) << first.fatalMessage.toStdString();
        EXPECT_FALSE(first.restoreNotAppliedAlert);
        ModelContext &records = first.container->mainContext();
        records.insert(SalonModel::create({.id = u"SAL-OLD"_s, .name = u"Harbour Salon"_s}));
        ASSERT_FALSE(records.save());
    }
    stageRestore();
    // Staging made a backup there; now a plain file takes the folder's place.
    ASSERT_TRUE(QDir(automaticBackups()).removeRecursively());
    writeFile(automaticBackups(), "a file where the folder belongs");

    const AppStartup::Result result = AppStartup::openStore(otherStorePath(), stream);
    ASSERT_TRUE(result.container) << result.fatalMessage.toStdString();
    const QList<SalonModel *> salons = result.container->mainContext().fetchSalons();
    ASSERT_EQ(salons.size(), 1);
    EXPECT_EQ(salons.first()->id(), u"SAL-OLD"_s);
    // Unlike a damaged file, this restore stays at pendingPath() and is retried at each start.
    EXPECT_TRUE(QFile::exists(pendingPath()));
    ASSERT_TRUE(result.restoreNotAppliedAlert);
    const AlertRequest &alert = *result.restoreNotAppliedAlert;
    EXPECT_EQ(alert.style, AlertStyle::warning);
    EXPECT_EQ(alert.message, u"Restore Was Not Applied"_s);
    // Why, and what the user can do about it.
    EXPECT_TRUE(alert.informativeText.startsWith(
        u"Velorine could not make a safety backup of the current records, so "
        u"it did not restore the chosen backup and changed no record. "_s))
        << alert.informativeText.toStdString();
    // The alert names the automatic-backups path that the safety backup could not be written to.
    EXPECT_TRUE(alert.informativeText.contains(automaticBackups()));
    EXPECT_TRUE(alert.informativeText.endsWith(
        u"\n\nThe restore stays staged, and Velorine tries it again each time it opens. To cancel it, remove "
        u"\u201C"_s +
        pendingPath() + u"\u201D."_s))
        << alert.informativeText.toStdString();
}

} // namespace
