/*
 * Exercises the backup manager's ways of writing backups: safety backups into the automatic
 * backups folder, the manual backup through the scripted save panel, and the write-then-verify
 * step they share. Each test fills the store from a generated career, calls the manager, then
 * checks files on disk, decoded contents, alerts, panel requests and busy feedback. Several tests
 * damage the store or the file behind the manager's back, through a second SQLite connection or a
 * busy indicator whose pulses edit the file being written. These show that a failure leaves no
 * backup file and no changed record.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTimeZone>
#include <sqlite3.h>

#include "BackupManagerTestSupport.h"
#include "CareerGenerator.h"
#include "backup/BackupEncoder.h"
#include "store/SqliteDatabase.h"
#include "support/FailingThreadStarts.h"
#include "support/RecordingBusyIndicator.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class BackupOperations : public BackupManagerTest
{
protected:
    // Forty entries, four images and two photographs of 3000 bytes each, generated from a fixed
    // seed.
    BackupDocument smallCareer() { return CareerGenerator::generate({.entries = 40, .images = 4, .photographs = 2, .photographBytes = 3000, .seed = 9}); }

    // The records of a document, without the header that every backup makes anew.
    static BackupDocument recordsOf(BackupDocument document)
    {
        // Clearing the header fields lets two documents made at different moments compare equal
        // when their records match.
        document.backupID = QUuid();
        document.createdAt = QDateTime();
        document.appVersion.clear();
        document.appBuild.clear();
        document.systemVersion.clear();
        return document;
    }
};

TEST_F(BackupOperations, SafetyBackupCreatesBothFoldersAndAVerifiedFileNamedByPrefixAndMinute)
{
    fill(smallCareer());
    // The application folder must not exist yet, so the backup has to create it and the automatic
    // backups folder below it.
    ASSERT_FALSE(QFileInfo::exists(applicationFolder()));
    BackupError error = BackupError::invalidBackup();
    const auto location = SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error);
    ASSERT_TRUE(location) << error.description().toStdString();
    EXPECT_TRUE(QFileInfo(automaticBackups()).isDir());
    EXPECT_EQ(QFileInfo(*location).absolutePath(), automaticBackups());
    // The name is the prefix, then the date and the time to the minute with dashes instead of
    // colons, then the backup extension.
    static const QRegularExpression name(u"^Velorine Before CSV Import \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}\\.velorinebackup$"_s);
    EXPECT_TRUE(name.match(QFileInfo(*location).fileName()).hasMatch()) << location->toStdString();
    // Only the backup is left in the folder, no temporary file.
    EXPECT_EQ(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    const auto written = decodeFile(*location);
    ASSERT_TRUE(written);
    // A fresh document from the same store goes through the encoder and the decoder, so both sides
    // of the comparison have passed through the same file format.
    const auto again = BackupDecoder().decode(BackupEncoder().encoded(SalonDatabaseBackupManager::makeBackupDocument(context())), &error);
    ASSERT_TRUE(again);
    EXPECT_TRUE(recordsOf(*written) == recordsOf(*again));
    EXPECT_EQ(written->appName, u"Velorine"_s);
}

TEST_F(BackupOperations, PhotographsAreReadOneAtATimeAndNotKeptByTheRecords)
{
    const BackupDocument career = smallCareer();
    fill(career);
    // Reopening drops the thumbnails loaded by fill, so only the read on the next line leaves a
    // photograph in memory.
    container.reset();
    container = openStore();
    context().fetchImages().at(1)->thumbnailData(); // one photograph already read stays in use

    BackupError error = BackupError::invalidBackup();
    const auto location = SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error);
    ASSERT_TRUE(location) << error.description().toStdString();
    const QList<ImageModel *> images = context().fetchImages();
    // The backup must not leave photographs 0 and 2 loaded, and it must not unload photograph 1,
    // which was already in use.
    EXPECT_FALSE(images.at(0)->isThumbnailLoaded());
    EXPECT_TRUE(images.at(1)->isThumbnailLoaded());
    EXPECT_FALSE(images.at(2)->isThumbnailLoaded());

    const auto written = decodeFile(*location);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->images.size(), career.images.size());
    for (qsizetype i = 0; i < career.images.size(); ++i)
        EXPECT_TRUE(written->images.at(i) == career.images.at(i)) << i;
    // Confirms that the generator gave the first two images photographs, so the comparison above
    // covers photograph bytes.
    EXPECT_TRUE(career.images.at(0).thumbnailData && career.images.at(1).thumbnailData);
}

TEST_F(BackupOperations, AWrittenBackupIsVerifiedByItsHashAndCountsInOnePass)
{
    const BackupDocument career = smallCareer();
    fill(career);
    QDir().mkpath(applicationFolder());
    WrittenBackup written;
    BackupError error = BackupError::invalidBackup();
    const auto file = SalonDatabaseBackupManager::writeBackupFile(context(), applicationFolder(), &written, &error);
    ASSERT_TRUE(file) << error.description().toStdString();
    QFile reader(file->fileName());
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    const QByteArray bytes = reader.readAll();
    reader.close();
    // The reported hash must match the bytes on disk, so the manager hashes exactly what it wrote.
    EXPECT_EQ(written.sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    EXPECT_EQ(written.counts.images, career.images.size());
    EXPECT_EQ(written.counts.salons, career.salons.size());
    EXPECT_EQ(written.counts.entries, career.entries.size());

    // Verification reads the file back once and checks both the hash and the record counts against
    // what was written.
    const auto read = SalonDatabaseBackupManager::verifyBackupFile(file->fileName(), written, &error);
    ASSERT_TRUE(read) << error.description().toStdString();
    EXPECT_EQ(read->entries.size(), career.entries.size());

    // Other counts, or bytes that still decode but differ from those written, fail the check.
    WrittenBackup otherCounts = written;
    // Changing one count while leaving the file alone isolates the count check from the hash
    // check.
    ++otherCounts.counts.salons;
    EXPECT_FALSE(SalonDatabaseBackupManager::verifyBackupFile(file->fileName(), otherCounts, &error));
    EXPECT_TRUE(error.description().contains(u"holds other records than were written"_s)) << error.description().toStdString();

    QByteArray changed = bytes;
    const QByteArray key = "\"systemVersion\" : \"";
    // If the key is missing, indexOf gives -1 and at becomes key.size() - 1, which fails the next
    // assertion.
    const qsizetype at = changed.indexOf(key) + key.size();
    ASSERT_GE(at, key.size());
    // The value must not be empty, otherwise the edit would overwrite its closing quote and break
    // the JSON.
    ASSERT_NE(changed[at], '"');
    // Swapping one letter keeps the JSON valid, so the file still decodes and only the hash
    // comparison can catch the change.
    changed[at] = changed[at] == 'x' ? 'y' : 'x';
    QFile rewriter(file->fileName());
    ASSERT_TRUE(rewriter.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rewriter.write(changed);
    rewriter.close();
    EXPECT_FALSE(SalonDatabaseBackupManager::verifyBackupFile(file->fileName(), written, &error));
    EXPECT_TRUE(error.description().contains(u"the bytes read back differ from the bytes written"_s))
        << error.description().toStdString();
}

TEST_F(BackupOperations, ASecondSafetyBackupInTheSameMinuteKeepsTheFirst)
{
    fill(smallCareer());
    BackupError error = BackupError::invalidBackup();
    const QString prefix = u"Velorine Before New Database"_s;
    // Take the plain name beforehand, as a backup made earlier in this minute would.
    const QString taken = automaticBackups() + u"/"_s + SalonDatabaseBackupManager::safetyBackupFileName(prefix);
    writeFile(taken, "the earlier backup");
    const auto second = SalonDatabaseBackupManager::createSafetyBackup(context(), prefix, &error);
    const auto third = SalonDatabaseBackupManager::createSafetyBackup(context(), prefix, &error);
    ASSERT_TRUE(second && third);
    // The earlier file is never overwritten; each new backup has to find a free name.
    EXPECT_EQ(fileBytes(taken), "the earlier backup");
    // If the minute changes between taking the name and the backups, they get plain names, so the
    // numbered suffixes are checked only when the minute is still the same.
    if (SalonDatabaseBackupManager::safetyBackupFileName(prefix) == QFileInfo(taken).fileName()) {
        EXPECT_TRUE(second->endsWith(u" 2.velorinebackup"_s)) << second->toStdString();
        EXPECT_TRUE(third->endsWith(u" 3.velorinebackup"_s)) << third->toStdString();
    }
    EXPECT_NE(*second, *third);
    EXPECT_TRUE(decodeFile(*second) && decodeFile(*third));
}

TEST_F(BackupOperations, SafetyBackupFailsWithoutChangingRecordsWhenItsFolderCannotBeMade)
{
    fill(smallCareer());
    // A file in place of the folder makes creating the folder fail.
    writeFile(automaticBackups(), "a file where the folder belongs");
    const RecordCounts before = counts();
    BackupError error = BackupError::invalidBackup();
    EXPECT_FALSE(SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before FIAP Import"_s, &error));
    EXPECT_EQ(error.kind(), BackupError::Kind::fileSystem);
    EXPECT_TRUE(error.description().contains(u"Automatic Backups"_s));
    // A failed safety backup must leave the record count and the context's unsaved changes as they
    // were.
    EXPECT_EQ(counts().entries, before.entries);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(BackupOperations, FileNamesAndTextsFollowTheirPatterns)
{
    // London is on GMT in early March, so the local time is 14:05:09 as written.
    const QDateTime now(QDate(2026, 3, 3), QTime(14, 5, 9), QTimeZone("Europe/London"));
    EXPECT_EQ(SalonDatabaseBackupManager::safetyBackupFileName(u"Velorine Before New Database"_s, now),
              u"Velorine Before New Database 2026-03-03 14-05.velorinebackup"_s);
    // The default manual name carries seconds, the safety name only minutes.
    EXPECT_EQ(SalonDatabaseBackupManager::defaultBackupFileName(now), u"Velorine Backup 2026-03-03 14-05-09.velorinebackup"_s);
    EXPECT_EQ(SalonDatabaseBackupManager::backupCreatedText(now), u"3 March 2026 at 14:05"_s);
    EXPECT_EQ(SalonDatabaseBackupManager::backupFileSizeText(folder.filePath(u"missing"_s)), u"Unknown"_s);
    writeFile(folder.filePath(u"sized"_s), QByteArray(2300000, 'x'));
    // 2,300,000 bytes divided by 1,000,000 gives 2.3, so sizes are shown in decimal megabytes with
    // one decimal place.
    EXPECT_EQ(SalonDatabaseBackupManager::backupFileSizeText(folder.filePath(u"sized"_s)), u"2.3 MB"_s);
}

TEST_F(BackupOperations, CancellingTheSavePanelWritesNothingAndSaysNothing)
{
    fill(smallCareer());
    // No save answer is scripted here, and the test treats that as the user cancelling the panel.
    manager.backUpDatabase(*container);
    ASSERT_EQ(panels.saveRequests.size(), 1);
    EXPECT_EQ(panels.saveRequests[0].title, u"Back Up Velorine Database"_s);
    EXPECT_EQ(panels.saveRequests[0].prompt, u"Create Backup"_s);
    EXPECT_TRUE(panels.saveRequests[0].suggestedName.startsWith(u"Velorine Backup "_s));
    // An empty list of allowed extensions leaves the panel accepting any name; the manager adds
    // the extension itself.
    EXPECT_TRUE(panels.saveRequests[0].allowedExtensions.isEmpty());
    EXPECT_TRUE(alerts.requests.isEmpty());
    // The verified backup that waited for the panel is gone too.
    EXPECT_EQ(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(BackupOperations, AManualBackupShowsBusyFeedbackWhileItWorksButNotAtThePanel)
{
    fill(smallCareer());
    RecordingBusyIndicator busy;
    manager.setBusyIndicator(&busy);
    panels.saveAnswers = {folder.filePath(u"Busy.velorinebackup"_s)};
    // Scripting a path makes the panel answer with it, so the backup runs through to the report.
    manager.backUpDatabase(*container);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"Backup Verified"_s);
    // Two spans, closed before the panel opens and before the report: making the backup, then
    // saving and reading it back.
    EXPECT_EQ(busy.log, (QStringList{u"begin Backing up the database…"_s, u"end"_s,
                                     u"begin Saving and checking the backup…"_s, u"end"_s}));
    // Pulses show that progress was reported during the work, not only at the edges of each span.
    EXPECT_GT(busy.pulses, 0);
    manager.setBusyIndicator(nullptr);
}

TEST_F(BackupOperations, ManualBackupOfAnEmptyStoreIsVerifiedAndReported)
{
    // The chosen name has no extension, so the written file is expected at the path with the
    // backup extension added.
    const QString chosen = folder.filePath(u"out/Empty"_s);
    QDir().mkpath(folder.filePath(u"out"_s));
    panels.saveAnswers = {chosen};
    manager.backUpDatabase(*container);
    ASSERT_EQ(alerts.requests.size(), 1);
    const AlertRequest &report = alerts.requests[0];
    EXPECT_EQ(report.style, AlertStyle::informational);
    EXPECT_EQ(report.message, u"Backup Verified"_s);
    const QString path = chosen + u".velorinebackup"_s;
    EXPECT_TRUE(report.informativeText.startsWith(u"Velorine created and verified the backup.\n\nCreated: "_s));
    // Zero counts for all three record kinds show that an empty store still gives a complete,
    // verified backup.
    EXPECT_TRUE(report.informativeText.contains(u"\nApp version: %1 (%2)\nBackup format: Version 1\n\nImages: 0\nSalons: 0\n"
                                                u"Entries: 0\nFile size: "_s.arg(SalonDatabaseBackupManager::currentAppVersion(),
                                                                                 SalonDatabaseBackupManager::currentAppBuild())));
    EXPECT_TRUE(report.informativeText.endsWith(u"\n\n"_s + path));
    EXPECT_TRUE(decodeFile(path));
}

TEST_F(BackupOperations, ChosenNamesGetTheBackupExtensionUnlessTheyHaveIt)
{
    fill(smallCareer());
    QDir().mkpath(folder.filePath(u"out"_s));
    // The extension check ignores case, and any other extension such as .json gets the backup
    // extension appended after it.
    const struct {
        QString chosen;
        QString written;
    } cases[] = {
        {u"out/plain"_s, u"out/plain.velorinebackup"_s},
        {u"out/Upper.VELORINEBACKUP"_s, u"out/Upper.VELORINEBACKUP"_s},
        {u"out/Mixed.VelorineBackup"_s, u"out/Mixed.VelorineBackup"_s},
        {u"out/data.json"_s, u"out/data.json.velorinebackup"_s},
    };
    for (const auto &c : cases) {
        // Clearing the requests lets each case count only its own report.
        alerts.requests.clear();
        panels.saveAnswers = {folder.filePath(c.chosen)};
        manager.backUpDatabase(*container);
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(c.written))) << c.written.toStdString();
        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(alerts.requests[0].message, u"Backup Verified"_s);
    }
}

TEST_F(BackupOperations, AnExistingFileIsReplacedAndAnUnseenOneOnlyAfterAsking)
{
    fill(smallCareer());
    const QString chosen = folder.filePath(u"Career.velorinebackup"_s);
    // The panel chose this existing path itself, so the test expects no extra question before it
    // is replaced.
    writeFile(chosen, "old");
    panels.saveAnswers = {chosen};
    manager.backUpDatabase(*container);
    EXPECT_TRUE(decodeFile(chosen));
    EXPECT_EQ(alerts.requests.size(), 1); // the panel asked; only the report follows

    // The user typed "Notes"; "Notes.velorinebackup" exists and the panel never showed it.
    const QString typed = folder.filePath(u"Notes"_s);
    const QString target = typed + u".velorinebackup"_s;
    writeFile(target, "keep me");
    alerts.requests.clear();
    // The scripted answer 1 to the replace question leaves the unseen file as it was, which the
    // test checks below.
    alerts.answers = {1};
    panels.saveAnswers = {typed};
    manager.backUpDatabase(*container);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"“Notes.velorinebackup” already exists. Do you want to replace it?"_s);
    EXPECT_EQ(fileBytes(target), "keep me");

    alerts.requests.clear();
    // Answer 0 to the replace question lets the write go ahead; the second 0 answers the verified
    // report.
    alerts.answers = {0, 0};
    panels.saveAnswers = {typed};
    manager.backUpDatabase(*container);
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].message, u"Backup Verified"_s);
    EXPECT_TRUE(decodeFile(target));
    // Only the backups written and verified tell the panel where to open next time.
    EXPECT_EQ(panels.savedFiles, (QStringList{chosen, target}));
}

TEST_F(BackupOperations, AFailedManualBackupShowsBackupFailed)
{
    // The chosen folder does not exist, so the final write fails after the backup has been made.
    panels.saveAnswers = {folder.filePath(u"no such folder/backup"_s)};
    manager.backUpDatabase(*container);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[0].message, u"Backup Failed"_s);
    EXPECT_TRUE(alerts.requests[0].informativeText.contains(u"no such folder"_s));
    EXPECT_TRUE(panels.savedFiles.isEmpty());
}

TEST_F(BackupOperations, AutomaticBackupFilesAreTheRegularBackupFilesOfTheFolder)
{
    const QString backups = automaticBackups();
    // A folder with the backup extension must not be listed, which shows that only regular files
    // count.
    QDir().mkpath(backups + u"/Folder.velorinebackup"_s);
    writeFile(backups + u"/readme.txt"_s, "text");
    BackupError error = BackupError::invalidBackup();
    // The folder holds no backup file yet, so the result is an empty list rather than no result.
    EXPECT_EQ(SalonDatabaseBackupManager::automaticBackupFiles(backups, &error), QStringList());

    writeFile(backups + u"/A.VELORINEBACKUP"_s, "x");
    writeFile(backups + u"/.hidden.velorinebackup"_s, "x");
    auto files = SalonDatabaseBackupManager::automaticBackupFiles(backups, &error);
    ASSERT_TRUE(files);
    files->sort();
    // The extension match ignores case, and hidden files are listed too.
    EXPECT_EQ(*files, (QStringList{backups + u"/.hidden.velorinebackup"_s, backups + u"/A.VELORINEBACKUP"_s}));
    // A missing folder gives no list at all, which callers can tell apart from an empty one.
    EXPECT_FALSE(SalonDatabaseBackupManager::automaticBackupFiles(folder.filePath(u"missing"_s), &error));
}

TEST_F(BackupOperations, AFileNamedLikeTheAutomaticBackupsFolderIsNoFolder)
{
    std::optional<BackupError> error;
    // Neither a missing folder nor a file in its place counts as the folder, and neither sets an
    // error.
    EXPECT_EQ(SalonDatabaseBackupManager::existingAutomaticBackupsFolder(&error), std::nullopt);
    writeFile(automaticBackups(), "not a folder");
    EXPECT_EQ(SalonDatabaseBackupManager::existingAutomaticBackupsFolder(&error), std::nullopt);
    EXPECT_FALSE(error);
    QFile::remove(automaticBackups());
    QDir().mkpath(automaticBackups());
    EXPECT_EQ(SalonDatabaseBackupManager::existingAutomaticBackupsFolder(&error), automaticBackups());
}

} // namespace

namespace {

class UnreadablePhotograph : public BackupManagerTest
{
};

TEST_F(UnreadablePhotograph, FailsTheBackupInsteadOfLeavingThePhotographOut)
{
    // Every image has a photograph here, so the backup cannot skip the missing table.
    fill(CareerGenerator::generate({.entries = 10, .images = 3, .photographs = 3, .photographBytes = 2000, .seed = 4}));
    container.reset();
    container = openStore();
    // The photographs become unreadable behind the open store's back.
    {
        // A second connection drops the table while the test's store stays open and unaware of it.
        SqliteDatabase other(storePath(), SqliteDatabase::Mode::readWrite);
        other.execute("DROP TABLE image_thumbnail", QStringLiteral("test"));
    }
    BackupError error = BackupError::invalidBackup();
    EXPECT_FALSE(SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error));
    // The photographs' sizes are read before anything is written, so that read is what fails.
    EXPECT_EQ(error.kind(), BackupError::Kind::store);
    EXPECT_TRUE(error.description().contains(u"Velorine was reading the sizes of the photographs."_s))
        << error.description().toStdString();
    // No file, not even a temporary one, is left in the folder.
    EXPECT_TRUE(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace

TEST_F(BackupOperations, APhotographDamagedOnDiskFailsTheBackupNamingItsImage)
{
    const BackupDocument career = smallCareer();
    fill(career);
    const QString title = context().fetchImages().at(0)->title();
    context().fetchImages().at(0)->thumbnailData(); // even a photograph read before is checked
    // The store is closed before the raw edit, so no open connection keeps its own view of the
    // data.
    container.reset();
    {
        // One byte of the stored photograph changes behind the store's back.
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(storePath()).constData(), &handle), SQLITE_OK);
        // SQLite's substr counts from 1, so the first ten bytes and everything from byte 12 are
        // kept, and byte 11 becomes 0xFF, in the photograph of the image with the smallest key.
        ASSERT_EQ(sqlite3_exec(handle,
                               "UPDATE image_thumbnail SET data = CAST(substr(data, 1, 10) || X'FF' || "
                               "substr(data, 12) AS BLOB) WHERE image_pk = (SELECT min(pk) FROM image)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(handle);
    }
    container = openStore();

    BackupError error = BackupError::invalidBackup();
    const auto location = SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error);
    EXPECT_FALSE(location);
    EXPECT_TRUE(error.description().contains(u"The photograph of “%1” could not be read."_s.arg(title)))
        << error.description().toStdString();
    // The damage must stop the backup before it takes a name in the folder.
    EXPECT_TRUE(QDir(automaticBackups()).entryList(QDir::Files).isEmpty());
}

namespace {

// A medium that changes what was written: once a backup being written in the folder is complete,
// the next step of the work (the start of its read-back) damages the Base64 of its last photograph. Meanwhile it notes whether
// a backup file was listed there (as "Restore Automatic Backup…" lists them).
class DamagingBusyIndicator : public BusyIndicator
{
public:
    // Each pulse acts on the files in this folder.
    explicit DamagingBusyIndicator(QString folder) : m_folder(std::move(folder)) {}

    bool damaged = false;
    bool backupListed = false;

protected:
    void begin(const QString &) override {}
    void end() override {}
    // Runs on each progress pulse: it first notes whether a backup name is listed, then damages a
    // complete file once.
    void progressed() override
    {
        BackupError unused = BackupError::invalidBackup();
        // A failed listing counts as an empty one.
        if (!SalonDatabaseBackupManager::automaticBackupFiles(m_folder, &unused)
                 .value_or(QStringList())
                 .isEmpty())
            backupListed = true;
        if (damaged)
            return;
        for (const QFileInfo &item : QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile file(item.filePath());
            if (!file.open(QIODevice::ReadWrite))
                continue;
            const QByteArray bytes = file.readAll();
            const qsizetype key = bytes.lastIndexOf("\"thumbnailData\"");
            // 15 is the length of the quoted key, so the search starts just after it and finds the
            // quote that opens the value.
            const qsizetype value = key < 0 ? -1 : bytes.indexOf('"', key + 15);
            // Only a file whose last photograph value has begun and whose text ends with a closing
            // brace is taken as complete.
            if (value < 0 || !bytes.trimmed().endsWith('}'))
                continue;
            // 1000 bytes into the value falls inside a photograph's Base64 here because the test's
            // photographs are large; '!' is not a Base64 character, so decoding the file back must
            // fail.
            file.seek(value + 1000);
            damaged = file.write("!") == 1;
        }
    }

private:
    QString m_folder;
};

} // namespace

TEST_F(BackupOperations, ASafetyBackupThatFailsItsReadBackNeverTakesABackupsNameAndLeavesNothing)
{
    fill(CareerGenerator::generate(
        {.entries = 60, .images = 6, .photographs = 6, .photographBytes = 20 * 1024, .seed = 9}));
    QDir().mkpath(automaticBackups());
    DamagingBusyIndicator medium(automaticBackups());
    BackupError error = BackupError::invalidBackup();
    {
        // Without a thread to spare the backup is made here, so the medium's pulses come as the
        // bytes are written and read back.
        const FailingThreadStarts noThreads(1);
        // Opening the scope makes the medium the current indicator, so the manager's progress
        // reaches progressed.
        BusyIndicator::Scope scope(&medium, u"Backing up"_s);
        EXPECT_FALSE(SalonDatabaseBackupManager::createSafetyBackup(context(),
                                                                    u"Velorine Before CSV Import"_s, &error));
    }
    // The damage must have happened, or the failure below would prove nothing.
    ASSERT_TRUE(medium.damaged);
    // At no pulse was the file listed under a backup name, so the file under check never looked
    // like a finished backup.
    EXPECT_FALSE(medium.backupListed);
    EXPECT_TRUE(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Without the damage the same backup is named and kept.
    const auto written =
        SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error);
    ASSERT_TRUE(written) << error.description().toStdString();
    // Only the new backup remains, which shows that the failed attempt left nothing behind.
    EXPECT_EQ(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(*written).fileName()});
}

TEST_F(BackupOperations, RecordsThatBreakABackupsRulesAreNeverWritten)
{
    // Two unsaved images share an id: no backup may hold them, so none is written, not even under a
    // temporary name, and the manual backup asks for no location.
    const QDateTime when(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    // Both images stay unsaved, so the check has to work on records held in memory.
    context().insert(ImageModel::create({.id = u"IMG-TWICE"_s, .title = u"Dawn"_s, .dateAdded = when}));
    context().insert(ImageModel::create({.id = u"IMG-TWICE"_s, .title = u"Dusk"_s, .dateAdded = when}));
    BackupError error = BackupError::invalidBackup();
    EXPECT_FALSE(
        SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error));
    // The duplicate is found before any file is opened.
    EXPECT_EQ(error, BackupError::duplicateIdentifiers());
    EXPECT_TRUE(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const auto file =
        SalonDatabaseBackupManager::writeBackupFile(context(), applicationFolder(), nullptr, &error);
    EXPECT_FALSE(file);
    EXPECT_EQ(error, BackupError::duplicateIdentifiers());
    // Nothing appears in the application folder either, not even a temporary file.
    EXPECT_TRUE(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A store may hold a photograph larger than a backup can: an earlier version restored backups
// with photographs up to SQLite's limit. Every way a backup is written refuses it before writing
// anything (no backup that its own read-back, or a restore, would refuse), and says what to do:
// a manual backup, the safety backup that imports take, the one before a restore, and the one
// before a new database.
TEST_F(BackupOperations, APhotographLargerThanABackupHoldsIsRefusedBeforeAnyBackupIsWrittenOnEveryPath)
{
    const QDateTime when(QDate(2026, 1, 5), QTime(9, 0), Qt::UTC);
    context().insert(ImageModel::create({.id = u"IMG-1"_s, .title = u"Dawn"_s, .thumbnailData = QByteArray("small"),
                                         .dateAdded = when}));
    context().insert(ImageModel::create({.id = u"IMG-2"_s, .title = u"Dusk"_s, .dateAdded = when}));
    // save returns a failure value, so a falsy result means the images were stored.
    ASSERT_FALSE(context().save());
    // The stored photograph grows past the limit by one byte, written by SQLite alone.
    {
        SqliteDatabase database(storePath(), SqliteDatabase::Mode::readWrite);
        // zeroblob makes a blob one byte over the limit without building it in memory; the update
        // touches every stored photograph, which here is only that of Dawn.
        database.execute(u"UPDATE image_thumbnail SET data = zeroblob(%1)"_s.arg(ImageModel::maximumPhotographBytes + 1)
                             .toUtf8()
                             .constData(),
                         u"growing a photograph"_s);
    }
    const QString refusal =
        u"The backup could not be written: the photograph of the image “Dawn” is larger than the 200 MB that a "
        u"backup can hold, so no backup was made. Add the image again with a photograph of at most 200 MB, move "
        u"its entries to the new image and delete the old one, then try again."_s;
    // The patterns cover finished backups, names that begin with the backup extension, and
    // temporary files, in the application folder as well as the automatic backups folder.
    const auto nothingWritten = [&] {
        EXPECT_TRUE(QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_TRUE(QDir(applicationFolder()).entryList({u"*.velorinebackup*"_s, u".velorine-backup-*"_s},
                                                        QDir::Files | QDir::Hidden)
                        .isEmpty());
    };

    {
        SCOPED_TRACE("a manual backup");
        manager.backUpDatabase(*container);
        // The refusal comes before the save panel, so the user is never asked for a location.
        EXPECT_TRUE(panels.saveRequests.isEmpty());
        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(alerts.requests[0].message, u"Backup Failed"_s);
        EXPECT_EQ(alerts.requests[0].informativeText, refusal);
        nothingWritten();
    }
    {
        SCOPED_TRACE("the safety backup of an import");
        BackupError error = BackupError::invalidBackup();
        EXPECT_FALSE(SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error));
        // The kind is unwritable, as the shown checks require, and the description is the shared
        // refusal text.
        EXPECT_EQ(error.kind(), BackupError::Kind::unwritable);
        EXPECT_EQ(error.description(), refusal);
        nothingWritten();
    }
    {
        SCOPED_TRACE("the safety backup before a restore");
        const QByteArray staged = BackupEncoder().encoded(smallCareer());
        // A staged restore file asks the manager to restore at the next opening, and that restore
        // first takes a safety backup.
        writeFile(pendingPath(), staged);
        const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), BackupError::Kind::safetyBackupFailed);
        EXPECT_EQ(error->description(), u"Velorine could not make a safety backup of the current records, so it did "
                                        u"not restore the chosen backup and changed no record. "_s + refusal);
        // The staged file is left untouched, so the restore can be tried again after the
        // photograph is fixed.
        EXPECT_EQ(fileBytes(pendingPath()), staged);
        // It is removed by hand so the later cases start without a pending restore.
        ASSERT_TRUE(QFile::remove(pendingPath()));
        nothingWritten();
    }
    {
        SCOPED_TRACE("the safety backup before a new database");
        alerts.requests.clear();
        // Answer 0 to the first alert lets the new database go ahead, so the safety backup is
        // tried; the failure report is the second alert.
        alerts.answers = {0};
        CountingNavigation navigation;
        std::optional<NewDatabaseOutcome> outcome;
        manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { outcome = o; });
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->safetyBackupLocation);
        ASSERT_EQ(alerts.requests.size(), 2);
        EXPECT_EQ(alerts.requests[1].message, u"New Database Was Not Started"_s);
        EXPECT_EQ(alerts.requests[1].informativeText, refusal);
        // No database reset began, so the current records stay in place.
        EXPECT_EQ(navigation.begun, 0);
        nothingWritten();
    }
    // Both images are still there after all four refusals.
    EXPECT_EQ(context().fetchImages().size(), 2);

    // A photograph not saved yet is measured where it is held.
    context().fetchImages().at(0)->setThumbnailData(QByteArray("small again"));
    context().fetchImages().at(1)->setThumbnailData(QByteArray(ImageModel::maximumPhotographBytes + 1, 'p'));
    BackupError error = BackupError::invalidBackup();
    EXPECT_FALSE(SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error));
    // The refusal names Dusk, which shows the size is measured from the unsaved value in memory.
    EXPECT_EQ(error.description(), QString(refusal).replace(u"“Dawn”"_s, u"“Dusk”"_s));
    nothingWritten();
}
