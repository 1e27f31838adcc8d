/*
 * Tests restoring a backup and starting a new empty database. A restore is staged by writing
 * encoded bytes to the pending path. SalonDatabaseBackupManager::applyPendingRestoreIfNeeded then
 * applies it: it normalises values, writes photographs one at a time, first backs up any existing
 * records, and sets aside a file it cannot apply. Other tests drive the fixture's manager
 * (restoreDatabase, restoreAutomaticBackup, startNewDatabase) with scripted panel and alert
 * answers, and check the alerts, the staged bytes and the terminations. Results are read back
 * through context(), usually after reopening the store, or straight from the file with sqlite3.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QRegularExpression>

#include <sqlite3.h>

#include "BackupManagerTestSupport.h"
#include "CareerGenerator.h"
#include "backup/BackupEncoder.h"
#include "platform/BusyIndicator.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Noon UTC keeps the calendar day the same in every time zone, so dates stay stable wherever the
// tests run.
QDateTime utc(int y, int mo, int d)
{
    return QDateTime(QDate(y, mo, d), QTime(12, 0), Qt::UTC);
}

// A document with a header but no images, salons or entries. Tests fill in its record lists, and
// it also serves as the empty backup that clears a store.
BackupDocument emptyDocument()
{
    BackupDocument document;
    document.backupID = QUuid::createUuid();
    document.createdAt = utc(2026, 1, 1);
    document.appName = u"Velorine"_s;
    document.appVersion = u"1.0"_s;
    document.appBuild = u"1"_s;
    document.systemVersion = u"test"_s;
    return document;
}

// Records the steps that the work names within a span.
class StepRecordingBusyIndicator : public BusyIndicator
{
public:
    // The labels passed to stepped, in the order the work reported them.
    QStringList steps;

protected:
    void begin(const QString &) override {}
    void end() override {}
    void progressed() override {}
    // Only the step names are kept; begin, end and progress are ignored, so a test can compare the
    // exact sequence of steps.
    void stepped(const QString &label) override { steps << label; }
};

// Adds helpers for staging backups, reading the store behind the container's back, and checking a
// restore that was set aside.
class RestoreAndNewDatabase : public BackupManagerTest
{
protected:
    // Writes the encoded document where applyPendingRestoreIfNeeded looks for it, as a restore
    // staged before a restart would be.
    void stage(const BackupDocument &document) { writeFile(pendingPath(), BackupEncoder().encoded(document)); }

    // Runs the SQL on the store file through a connection of its own.
    void executeOnStore(const char *sql)
    {
        sqlite3 *handle = nullptr;
        // Uses a connection separate from the container's, so the SQL reaches the file the way
        // another process's would. Triggers created here then act on the manager's later writes.
        ASSERT_EQ(sqlite3_open_v2(storePath().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char *message = nullptr;
        // On failure, SQLite's message is printed with the assertion; sqlite3_free accepts the
        // null pointer left when there is no message.
        EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(handle);
    }

    QStringList entryIDs()
    {
        QStringList ids;
        // Gives the IDs in fetchEntries order, so comparing two lists also catches reordering, not
        // only added or missing entries.
        for (const EntryModel *entry : context().fetchEntries())
            ids.append(entry->id());
        return ids;
    }

    QStringList automaticBackupNames() const
    {
        return QDir(automaticBackups()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The store's records as a backup would hold them, without the header every backup makes anew.
    BackupDocument storedRecords()
    {
        // A starting value for the out-parameter, so the failure message below always has
        // something to print.
        BackupError error = BackupError::invalidBackup();
        // Encoding and then decoding passes the live records through the same conversion a backup
        // file goes through, so they compare equal to a decoded backup of the same records.
        auto document = BackupDecoder().decode(
            BackupEncoder().encoded(SalonDatabaseBackupManager::makeBackupDocument(context())), &error);
        EXPECT_TRUE(document) << error.description().toStdString();
        return document ? *document : BackupDocument();
    }
    static bool sameRecords(const BackupDocument &a, const BackupDocument &b)
    {
        // Only the record lists are compared, because the header (backup ID, creation time,
        // application fields) differs in every backup made.
        return a.images == b.images && a.salons == b.salons && a.entries == b.entries;
    }

    void restoreOverTheSameImages(bool staged);

    // A restore that could not be applied, with the records left as they were: its error says why
    // (`cause`) and where the staged file went, among the automatic backups, with its bytes (when
    // given: a pipe is not read); the next start has nothing to apply.
    void expectSetAside(const std::optional<BackupError> &error, const std::optional<QByteArray> &staged,
                        const QString &cause)
    {
        // A set-aside restore must report an error, not nullopt; the ASSERT stops here rather than
        // dereferencing an empty optional below.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), BackupError::Kind::restoreSetAside);
        const QString description = error->description();
        EXPECT_TRUE(description.startsWith(u"The pending restore “"_s + pendingPath() + u"” could not be applied. "_s))
            << description.toStdString();
        EXPECT_TRUE(description.contains(cause)) << description.toStdString();
        // A pipe staged by someone is set aside as it is.
        const QStringList kept = QDir(automaticBackups())
                                     .entryList(QDir::Files | QDir::Hidden | QDir::System)
                                     .filter(u"Restore Not Applied "_s);
        // Exactly one set-aside file may exist; on failure, every automatic backup name is printed
        // to show what was made instead.
        ASSERT_EQ(kept.size(), 1) << automaticBackupNames().join(u", "_s).toStdString();
        const QString keptPath = QDir(automaticBackups()).filePath(kept.first());
        EXPECT_TRUE(description.endsWith(
            u"\n\nThe current records stay in use. The staged backup was moved to “"_s + keptPath +
            u"”, and Velorine will not try it again by itself: once the cause is put right, choose Restore "
            u"Automatic Backup… in the Database menu to restore it."_s))
            << description.toStdString();
        // When staged is nullopt (a pipe), no bytes are compared, since reading a pipe would wait
        // for a writer.
        if (staged) {
            EXPECT_EQ(fileBytes(keptPath), *staged);
        }
        EXPECT_FALSE(QFileInfo::exists(pendingPath()));
        EXPECT_FALSE(context().hasChanges());
        // A second start finds no pending file and returns nullopt, proving the failed restore is
        // not retried by itself.
        EXPECT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    }
};

TEST_F(RestoreAndNewDatabase, RestoredValuesAreNormalisedAsTheyAreWritten)
{
    BackupDocument document = emptyDocument();
    // The image title carries spaces and a newline, which are kept as stored (checked below) but
    // trimmed when it stands in for an empty entry title.
    document.images = {{.id = u"I1"_s, .title = u"  Dawn \n"_s, .thumbnailData = QByteArray("\x01\x02", 2), .dateAdded = utc(2024, 1, 1)}};
    const auto salon = [](const QString &id, const QString &country, const QString &type) {
        return SalonRecord{.id = id, .name = u"Salon "_s + id, .countryValue = country, .hasIAAPPatronage = false,
                           .iaapReference = u"IAAP-1"_s, .iaapTypeValue = type, .hasGPUPatronage = true,
                           .gpuReference = u"L2601"_s};
    };
    // S1's country is trimmed and matched to the list's spelling ("England"); "Atlantis", on no
    // list, is kept; an empty country stays empty. All three have IAAP off with a reference set,
    // and GPU on.
    document.salons = {salon(u"S1"_s, u"  england \n"_s, QString()), salon(u"S2"_s, u"Atlantis"_s, u"Regional"_s),
                       salon(u"S3"_s, QString(), u"Club"_s)};
    const auto entry = [](const QString &id, const QString &title, const QString &cls, const std::optional<QString> &custom,
                          const QString &status, const QString &type, const QString &path, const std::optional<QString> &image) {
        return EntryRecord{.id = id, .submittedTitle = title, .entryClassValue = cls, .customEntryClass = custom,
                           .psaDivisionValue = u"nd"_s, .psaStarPathValue = path, .score = 9007199254740993LL,
                           .statusValue = status, .imageTypeValue = type, .entryDate = utc(2025, 1, 1),
                           .imageID = image, .salonID = u"S1"_s};
    };
    // E1 has an unknown status, class and type spelling; E2 has a blank title with an image, and a
    // custom class under Other; E3 has no title and no image. The expectations below show how each
    // is rewritten.
    document.entries = {
        entry(u"E1"_s, u" Sunrise "_s, u"Landscape"_s, u"Macro"_s, u"Accepted"_s, u"pr"_s, u"ND"_s, u"I1"_s),
        entry(u"E2"_s, u"  "_s, u"Other"_s, u"  Macro \t"_s, u"Acceptance"_s, u"Pr"_s, u"nd"_s, u"I1"_s),
        entry(u"E3"_s, QString(), u"Other"_s, std::nullopt, u"FIAP Gold Medal"_s, u"PI"_s, u"N/A"_s, std::nullopt),
    };
    // Only E2 keeps the upper-case division "ND". E1's lower-case "nd" is dropped on restore, and
    // so are the star paths shown below.
    document.entries[1].psaDivisionValue = u"ND"_s;
    stage(document);

    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(pendingPath()));

    // Read back from the file, not from memory.
    container.reset();
    container = openStore();
    const QList<SalonModel *> salons = context().fetchSalons();
    ASSERT_EQ(salons.size(), 3);
    // "  england \n" is stored as "England", while the unlisted "Atlantis" and the empty country
    // pass through unchanged.
    EXPECT_EQ(salons[0]->countryValue(), u"England"_s);
    EXPECT_EQ(salons[1]->countryValue(), u"Atlantis"_s);
    EXPECT_EQ(salons[2]->countryValue(), QString());
    // An empty or "Regional" IAAP scope on a salon with no BPE or UKICPG patronage becomes
    // "International"; "Club" is kept.
    EXPECT_EQ(salons[0]->iaapTypeValue(), u"International"_s);
    EXPECT_EQ(salons[1]->iaapTypeValue(), u"International"_s);
    EXPECT_EQ(salons[2]->iaapTypeValue(), u"Club"_s);
    // The IAAP reference is cleared because that patronage is off, while the GPU reference
    // survives because its flag is on.
    EXPECT_EQ(salons[0]->iaapReference(), QString());
    EXPECT_EQ(salons[0]->gpuReference(), u"L2601"_s);

    const QList<EntryModel *> entries = context().fetchEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->submittedTitle(), u"Sunrise"_s);
    // "Accepted" is no known status, so it becomes "Pending". The class "Landscape" becomes "Open
    // Colour", its custom class "Macro" is dropped because the class is not "Other", and "pr"
    // becomes "PI".
    EXPECT_EQ(entries[0]->statusValue(), u"Pending"_s);
    EXPECT_EQ(entries[0]->entryClassValue(), u"Open Colour"_s);
    EXPECT_EQ(entries[0]->customEntryClass(), QString());
    EXPECT_EQ(entries[0]->imageTypeValue(), u"PI"_s);
    EXPECT_EQ(entries[0]->psaStarPathValue(), u"ND"_s);
    EXPECT_EQ(entries[0]->psaDivisionValue(), QString());
    EXPECT_EQ(entries[0]->score(), 9007199254740993LL);
    // E2's blank title takes its image's title, trimmed to "Dawn". Its custom class is trimmed to
    // "Macro", while its type "Pr" is kept as written.
    EXPECT_EQ(entries[1]->submittedTitle(), u"Dawn"_s);
    EXPECT_EQ(entries[1]->customEntryClass(), u"Macro"_s);
    EXPECT_EQ(entries[1]->imageTypeValue(), u"Pr"_s);
    EXPECT_EQ(entries[1]->psaStarPathValue(), QString());
    EXPECT_EQ(entries[1]->psaDivisionValue(), u"ND"_s);
    EXPECT_EQ(entries[1]->image(), context().fetchImages().at(0));
    EXPECT_EQ(entries[2]->submittedTitle(), QString());
    EXPECT_EQ(entries[2]->customEntryClass(), QString());
    // E3 had no image ID, so it has no image and its empty title stays empty. Its star path "N/A"
    // is kept, unlike E2's "nd".
    EXPECT_EQ(entries[2]->image(), nullptr);
    EXPECT_EQ(entries[2]->psaStarPathValue(), u"N/A"_s);
    EXPECT_EQ(context().fetchImages().at(0)->thumbnailData(), QByteArray("\x01\x02", 2));
    // The image's own title is stored untrimmed, unlike the entry title derived from it.
    EXPECT_EQ(context().fetchImages().at(0)->title(), u"  Dawn \n"_s);
}

TEST_F(RestoreAndNewDatabase, AScopeThatNamesNoneIsRestoredAsThePatronagesMakeIt)
{
    // stored is the IAAP scope in the backup, bpe and ukicpg are the two patronage flags, and
    // restored is the scope expected after the restore.
    struct Case {
        QString stored;
        bool bpe;
        bool ukicpg;
        QString restored;
    };
    // Only a scope that names none is replaced; a scope that names one is restored as backed up.
    const QList<Case> cases{
        {QString(), true, false, u"National"_s},
        {u"Regional"_s, false, true, u"National"_s},
        {u"national"_s, true, true, u"National"_s},
        {QString(), false, false, u"International"_s},
        {u"International"_s, true, false, u"International"_s},
        {u"Club"_s, false, true, u"Club"_s},
    };
    BackupDocument document = emptyDocument();
    // Only salon 0 has FIAP patronage, so the check after the loop shows this flag comes through
    // beside the rewritten scope.
    for (qsizetype i = 0; i < cases.size(); ++i)
        document.salons.append({.id = u"S%1"_s.arg(i),
                                .name = u"Salon %1"_s.arg(i),
                                .hasFIAPPatronage = i == 0,
                                .iaapTypeValue = cases[i].stored,
                                .hasBPEPatronage = cases[i].bpe,
                                .hasUKICPGPatronage = cases[i].ukicpg});
    stage(document);

    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    const QList<SalonModel *> salons = context().fetchSalons();
    ASSERT_EQ(salons.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(salons[i]->iaapTypeValue(), cases[i].restored) << i;
        EXPECT_EQ(salons[i]->hasBPEPatronage(), cases[i].bpe) << i;
        EXPECT_EQ(salons[i]->hasUKICPGPatronage(), cases[i].ukicpg) << i;
    }
    EXPECT_TRUE(salons[0]->hasFIAPPatronage());
}

TEST_F(RestoreAndNewDatabase, DeferredPhotographsAreWrittenOneAtATimeAndAFailedReadKeepsTheOldRecords)
{
    // Existing records to be kept when the restore below fails.
    fill(CareerGenerator::generate({.entries = 40, .seed = 5}));
    const QStringList before = entryIDs();

    BackupDocument document = emptyDocument();
    for (const QString &id : {u"I1"_s, u"I2"_s, u"I3"_s})
        document.images.append({.id = id, .title = id, .dateAdded = utc(2024, 1, 1), .thumbnailDeferred = true});
    // I2 has no photograph; I3's cannot be read.
    QList<qsizetype> asked;
    // The restore asks for each deferred photograph by image index. Index 0 yields 5000 bytes of
    // 'A', index 1 reports no photograph by returning nullopt with no error, and index 2 fails
    // with an error.
    document.deferredThumbnail = [&asked](qsizetype index, std::optional<BackupError> &error) -> std::optional<QByteArray> {
        asked.append(index);
        if (index == 1)
            return std::nullopt;
        if (index == 2) {
            error = BackupError::unreadable(u"the photograph of image 3 changed in the file while it was read."_s);
            return std::nullopt;
        }
        return QByteArray(5000, char('A' + index));
    };
    // A restore from a document in memory, without staging, returns the error set by the callback.
    const auto failed = SalonDatabaseBackupManager::restore(document, context());
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->description().contains(u"image 3 changed in the file"_s)) << failed->description().toStdString();
    // The failure on the third photograph rolled back every write before it, so the entries are
    // the ones filled in above.
    EXPECT_EQ(entryIDs(), before);
    // The photographs were asked for one at a time and in order, and the failure at index 2 ended
    // the requests.
    EXPECT_EQ(asked, (QList<qsizetype>{0, 1, 2}));

    // Read without failure, the photographs are in the file and not held by the records.
    document.images.removeLast();
    asked.clear();
    ASSERT_EQ(SalonDatabaseBackupManager::restore(document, context()), std::nullopt);
    EXPECT_EQ(asked, (QList<qsizetype>{0, 1}));
    const QList<ImageModel *> images = context().fetchImages();
    ASSERT_EQ(images.size(), 2);
    // The photograph was written to the file without being kept on the image object; thumbnailData
    // reads it back when asked.
    EXPECT_FALSE(images[0]->isThumbnailLoaded());
    EXPECT_EQ(images[0]->thumbnailData(), QByteArray(5000, 'A'));
    // I2's nullopt without an error means no photograph, not a failure.
    EXPECT_EQ(images[1]->thumbnailData(), std::nullopt);
    // Reopening shows the photograph and its absence both reached the file.
    container.reset();
    container = openStore();
    EXPECT_EQ(context().fetchImages().at(0)->thumbnailData(), QByteArray(5000, 'A'));
    EXPECT_EQ(context().fetchImages().at(1)->thumbnailData(), std::nullopt);
}

TEST_F(RestoreAndNewDatabase, RestoredCountriesTakeTheCountryListsSpelling)
{
    // The backup's text and the text stored after the restore.
    const QList<std::pair<QString, QString>> cases = {
        {u"Curac\u0327ao"_s, u"Cura\u00E7ao"_s},
        {u" Tu\u0308rkiye\n"_s, u"T\u00FCrkiye"_s},
        {u"Saint Barthe\u0301lemy"_s, u"Saint Barth\u00E9lemy"_s},
        {u"turkey"_s, u"T\u00FCrkiye"_s},
        {u"Cura\u00E7ao"_s, u"Cura\u00E7ao"_s},
        // A name that is on no list keeps its own spelling, trimmed.
        {u" Atlanti\u0308s "_s, u"Atlanti\u0308s"_s},
    };
    BackupDocument document = emptyDocument();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        document.salons.append(
            SalonRecord{.id = u"S%1"_s.arg(i), .name = u"Salon %1"_s.arg(i), .countryValue = cases[i].first});
    }
    // Staged and applied at start, then read back from a reopened store so the spelling is the one
    // in the file.
    stage(document);
    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);

    container.reset();
    container = openStore();
    const QList<SalonModel *> salons = context().fetchSalons();
    ASSERT_EQ(salons.size(), cases.size());
    for (qsizetype i = 0; i < cases.size(); ++i)
        EXPECT_EQ(salons[i]->countryValue(), cases[i].second) << cases[i].first.toStdString();
}

TEST_F(RestoreAndNewDatabase, GeneratedCareerReplacesEveryRecordAndBacksUpToTheSameRecords)
{
    // 120 entries from another seed, which the 5000-entry career must replace completely.
    fill(CareerGenerator::generate({.entries = 120, .seed = 1}));
    const BackupDocument career =
        CareerGenerator::generate({.entries = 5000, .photographs = 5, .photographBytes = 2000, .seed = 2});
    stage(career);
    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    // A successful restore removes the pending file.
    EXPECT_FALSE(QFileInfo::exists(pendingPath()));
    // Nothing further happens at the next start.
    EXPECT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);

    container.reset();
    container = openStore();
    BackupDocument fresh = SalonDatabaseBackupManager::makeBackupDocument(context());
    EXPECT_EQ(fresh.images.size(), career.images.size());
    EXPECT_EQ(fresh.salons.size(), career.salons.size());
    EXPECT_EQ(fresh.entries.size(), 5000);
    BackupError error = BackupError::invalidBackup();
    // The store's records, backed up afresh and decoded, must equal the career that was staged,
    // showing nothing of the earlier 120 entries is left.
    const auto decoded = BackupDecoder().decode(BackupEncoder().encoded(fresh), &error);
    ASSERT_TRUE(decoded) << error.description().toStdString();
    EXPECT_TRUE(decoded->images == career.images);
    EXPECT_TRUE(decoded->salons == career.salons);
    for (qsizetype i = 0; i < career.entries.size(); ++i) {
        // Entries are compared one at a time, so a failure names the first index that differs
        // instead of dumping 5000 records.
        ASSERT_TRUE(decoded->entries.at(i) == career.entries.at(i)) << i;
    }
}

TEST_F(RestoreAndNewDatabase, AFailureInTheMiddleKeepsTheOldRecordsAndSetsTheStagedFileAside)
{
    // 200 existing entries, which must still be there after the failed restore.
    fill(CareerGenerator::generate({.entries = 200, .seed = 4}));
    const QStringList before = entryIDs();
    const BackupDocument career = CareerGenerator::generate({.entries = 5000, .seed = 5});
    stage(career);
    const QByteArray staged = fileBytes(pendingPath());
    // Entry 2500 of 5000 makes the trigger abort halfway through the inserts, after many rows have
    // already been written.
    const QString failing = career.entries.at(2500).id;
    executeOnStore(QStringLiteral("CREATE TRIGGER injected BEFORE INSERT ON entry WHEN NEW.id = '%1' "
                                  "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                       .arg(failing).toUtf8().constData());

    // The injected failure must show up as the cause, and the staged bytes must be kept among the
    // automatic backups.
    expectSetAside(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), staged,
                   u"injected failure"_s);
    // The records in memory show no trace of the half-written restore.
    EXPECT_EQ(entryIDs(), before);

    container.reset();
    container = openStore();
    // After reopening, the file too holds only the original entries, so the partial writes were
    // rolled back.
    EXPECT_EQ(entryIDs(), before);
}

TEST_F(RestoreAndNewDatabase, ARestoreOverRecordsLeavesAVerifiedSafetyBackupThatRestoresThem)
{
    // Into an empty store: there is nothing to back up.
    stage(CareerGenerator::generate({.entries = 150, .photographs = 3, .photographBytes = 2000, .seed = 11}));
    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    EXPECT_TRUE(automaticBackupNames().isEmpty());
    // Kept as the reference for the safety backup that the next restore makes of these 150
    // entries.
    const BackupDocument first = storedRecords();
    ASSERT_EQ(first.entries.size(), 150);

    // Over those records: they go to a safety backup first, named as the other safety backups
    // are, while the work says which step it is at.
    stage(CareerGenerator::generate({.entries = 90, .seed = 12}));
    StepRecordingBusyIndicator busy;
    {
        // The scope makes the manager's step reports reach busy; without it, no steps would be
        // recorded.
        BusyIndicator::Scope scope(&busy, u"Opening the Velorine database…"_s);
        ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    }
    // The safety backup is reported as a step of its own, before the restore.
    EXPECT_EQ(busy.steps,
              (QStringList{u"Making a safety backup of the current records…"_s, u"Restoring the backup…"_s}));
    EXPECT_EQ(counts().entries, 90);
    const QStringList names = automaticBackupNames();
    ASSERT_EQ(names.size(), 1);
    // The name is the prefix plus a date and time, with hyphens in the time, and the backup
    // extension.
    static const QRegularExpression pattern(
        u"^Velorine Before Restore \\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}\\.velorinebackup$"_s);
    EXPECT_TRUE(pattern.match(names.first()).hasMatch()) << names.first().toStdString();
    const QString safety = automaticBackups() + u"/"_s + names.first();
    const auto backedUp = decodeFile(safety);
    ASSERT_TRUE(backedUp);
    // The safety backup holds exactly the 150 records that were replaced, photographs included.
    EXPECT_TRUE(sameRecords(*backedUp, first));

    // Restoring the safety backup brings the first records back, photographs included.
    writeFile(pendingPath(), fileBytes(safety));
    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    container.reset();
    container = openStore();
    EXPECT_TRUE(sameRecords(storedRecords(), first));
    // Restoring over the 90 entries makes a second safety backup, so two files are now in the
    // folder.
    EXPECT_EQ(automaticBackupNames().size(), 2);
}

TEST_F(RestoreAndNewDatabase, ARestoreOverTheSameImagesKeepsTheirRowsAndWritesOnlyThePhotographsThatChanged)
{
    // Staged, the photographs are read from the file with their checksums; restored from a
    // document in memory, they come with their images. A staged restore first makes a safety
    // backup, which refuses a photograph whose stored checksum is wrong: that case is restored
    // from memory only.
    for (const bool staged : {true, false}) {
        SCOPED_TRACE(staged ? "staged" : "from memory");
        // Each pass starts from a new store: the main file and its -wal and -shm companions are
        // removed, as are earlier safety backups that would otherwise change the counts.
        container.reset();
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(storePath() + suffix);
        QDir(automaticBackups()).removeRecursively();
        container = openStore();
        // In the staged pass the restore goes through the pending file at start; in the other it
        // goes straight from memory.
        restoreOverTheSameImages(staged);
    }
}

void RestoreAndNewDatabase::restoreOverTheSameImages(bool staged)
{
    BackupDocument first = CareerGenerator::generate({.entries = 60, .images = 6, .photographs = 6,
                                                      .photographBytes = 3000, .seed = 21});
    ASSERT_EQ(first.images.size(), 6);
    stage(first);
    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    // Replaced by the records as stored, so the second backup is derived from the form the store
    // gives back.
    first = storedRecords();

    // Every photograph written or removed from now on is noted in the file.
    executeOnStore("CREATE TABLE photograph_log (image_pk INTEGER, what TEXT);"
                   "CREATE TRIGGER photograph_written AFTER INSERT ON image_thumbnail "
                   "BEGIN INSERT INTO photograph_log VALUES (NEW.image_pk, 'written'); END;"
                   "CREATE TRIGGER photograph_removed AFTER DELETE ON image_thumbnail "
                   "BEGIN INSERT INTO photograph_log VALUES (OLD.image_pk, 'removed'); END;");
    // Restored from memory, the third image's photograph is stored with a checksum that is not
    // its own.
    if (!staged)
        executeOnStore("UPDATE image_thumbnail SET sha256 = zeroblob(32) WHERE image_pk = "
                       "(SELECT pk FROM image ORDER BY pk LIMIT 1 OFFSET 2)");
    // Maps each image ID to its primary key in the file, to show that images found in both backups
    // keep their rows.
    const auto imageRows = [this] {
        QHash<QString, qint64> rows;
        sqlite3 *handle = nullptr;
        EXPECT_EQ(sqlite3_open_v2(storePath().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(handle, "SELECT id, pk FROM image", -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW)
            rows.insert(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 0))),
                        sqlite3_column_int64(read, 1));
        sqlite3_finalize(read);
        sqlite3_close(handle);
        return rows;
    };
    const QHash<QString, qint64> before = imageRows();

    // The backup: image 0 with another photograph, image 1 without one, image 2 with its own
    // photograph, image 3 retitled, image 4 as it was, image 5
    // left out, and a new image with a photograph.
    BackupDocument second = first;
    second.backupID = QUuid::createUuid();
    // Images 0 to 4 stay in the backup with their IDs; 0 gets a new 2500-byte photograph, 1 loses
    // its photograph, 3 changes only its title, and 2 and 4 are unchanged.
    second.images[0].thumbnailData = QByteArray(2500, 'x');
    second.images[1].thumbnailData.reset();
    second.images[3].title = u"Retitled"_s;
    // Entries that point at the removed image are dropped too, so no entry refers to a missing
    // image.
    const QString leftOut = second.images.takeAt(5).id;
    second.entries.removeIf([&](const EntryRecord &entry) { return entry.imageID == leftOut; });
    second.images.append({.id = u"NEW-IMAGE"_s, .title = u"New"_s, .thumbnailData = QByteArray(1800, 'n'),
                          .dateAdded = utc(2026, 2, 2)});
    if (staged) {
        stage(second);
        ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    } else {
        ASSERT_EQ(SalonDatabaseBackupManager::restore(second, context()), std::nullopt);
    }

    const QHash<QString, qint64> after = imageRows();
    // The first five images keep their primary keys: the restore updates rows in place rather than
    // deleting and inserting them.
    for (qsizetype index = 0; index < 5; ++index)
        EXPECT_EQ(after.value(second.images[index].id), before.value(second.images[index].id)) << index;
    QStringList log;
    {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(storePath().toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(handle, "SELECT image_pk, what FROM photograph_log ORDER BY rowid", -1, &read, nullptr);
        while (sqlite3_step(read) == SQLITE_ROW) {
            // A removed photograph's row is named as it was before, a written one's as it is now
            // (the new image may take the row number of the one left out).
            const qint64 row = sqlite3_column_int64(read, 0);
            const QString what = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(read, 1)));
            // A removed row is named by its key before the restore, a written one by its key after
            // it, because the new image may reuse the left-out image's key.
            log << (what == u"removed"_s ? before.key(row) : after.key(row)) + u" "_s + what;
        }
        sqlite3_finalize(read);
        sqlite3_close(handle);
    }
    log.sort();
    // Only changed photographs are written: image 0's new one and the new image's. Image 1's and
    // the left-out image's are removed. Images 2, 3 and 4 are untouched when staged.
    QStringList expected{second.images[0].id + u" written"_s, second.images[1].id + u" removed"_s,
                         leftOut + u" removed"_s, u"NEW-IMAGE written"_s};
    // From memory, image 2's photograph is rewritten as well, because its stored checksum no
    // longer matches its bytes.
    if (!staged)
        expected << second.images[2].id + u" written"_s;
    expected.sort();
    // A photograph replaced in its row is removed and written again by SQLite's REPLACE; its
    // removal is not noted, as REPLACE fires no delete trigger.
    EXPECT_EQ(log, expected);

    // The records, photographs included, are the backup's, also read afresh and checked.
    EXPECT_TRUE(sameRecords(storedRecords(), second));
    container.reset();
    container = openStore();
    EXPECT_TRUE(sameRecords(storedRecords(), second));
    // readVerifiedThumbnail checks each stored photograph against its stored checksum, so the
    // zeroed checksum must not survive the restore.
    std::optional<StoreError> damaged;
    for (const ImageModel *image : context().fetchImages()) {
        context().readVerifiedThumbnail(image, damaged);
        EXPECT_FALSE(damaged) << image->id().toStdString();
    }
}

TEST_F(RestoreAndNewDatabase, ARestoreOverRowsWrittenAfterTheRecordsWereReadKeepsThemAndFails)
{
    // Another connection (another copy of the application) adds a row once these records have
    // been read: a safety backup of the records would not hold it, so a restore must not delete
    // it. A table of each kind in turn.
    const char *const lateRows[] = {
        "INSERT INTO salon (id, name, countryValue, hasFIAPPatronage, fiapReference, hasPSAPatronage, psaReference, "
        "hasIAAPPatronage, iaapReference, iaapTypeValue, hasGPUPatronage, gpuReference, hasBPEPatronage, bpeReference, "
        "hasUKICPGPatronage, ukicpgReference, notes) "
        "VALUES ('LATE', 'Late', '', 0, '', 0, '', 0, '', 'International', 0, '', 0, '', 0, '', '')",
        "INSERT INTO entry (id, submittedTitle, entryClassValue, customEntryClass, psaDivisionValue, psaStarPathValue, "
        "statusValue, imageTypeValue, entryDate, notes) "
        "VALUES ('LATE', 'Late', 'Open Colour', '', '', '', 'Pending', 'PI', 1767225600000, '')",
        "INSERT INTO image (id, title, originalFilename, notes, dateAdded) VALUES ('LATE', 'Late', '', '', 1767225600000)",
    };
    for (const char *late : lateRows) {
        SCOPED_TRACE(late);
        // Each table gets a fresh store and the same 50-entry career, so only the late row differs
        // between passes.
        container.reset();
        for (const QString &suffix : {u""_s, u"-wal"_s, u"-shm"_s})
            QFile::remove(storePath() + suffix);
        container = openStore();
        fill(CareerGenerator::generate({.entries = 50, .seed = 31}));
        const BackupDocument before = storedRecords();
        // Reopening means the container starts from the records as filled, before the late row is
        // added behind its back.
        container.reset();
        container = openStore();
        executeOnStore(late);

        const auto failure = SalonDatabaseBackupManager::restore(CareerGenerator::generate({.entries = 30, .seed = 32}),
                                                                 context());
        // The restore must fail instead of deleting a row its safety backup does not hold.
        ASSERT_TRUE(failure);
        container.reset();
        container = openStore();
        // What was read, and the late row besides.
        BackupDocument after = storedRecords();
        const auto isLate = [](const auto &record) { return record.id == u"LATE"_s; };
        // Exactly one late row exists across the three tables; with it removed, the rest equal the
        // records read before.
        EXPECT_EQ(after.salons.removeIf(isLate) + after.entries.removeIf(isLate) + after.images.removeIf(isLate), 1);
        EXPECT_TRUE(sameRecords(after, before));
    }
}

TEST_F(RestoreAndNewDatabase, AFailedSafetyBackupLeavesTheRecordsAndThePendingFileAndSaysWhy)
{
    fill(CareerGenerator::generate({.entries = 60, .seed = 4}));
    const QStringList before = entryIDs();
    stage(CareerGenerator::generate({.entries = 80, .seed = 7}));
    const QByteArray staged = fileBytes(pendingPath());
    // A plain file where the automatic-backups folder should be makes the folder impossible to
    // create, so the safety backup fails.
    writeFile(automaticBackups(), "a file where the folder belongs");

    const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind(), BackupError::Kind::safetyBackupFailed);
    // The description says no record was changed, and names the folder path so the user can see
    // where the backup failed.
    EXPECT_TRUE(
        error->description().startsWith(u"Velorine could not make a safety backup of the current records, so "
                                        u"it did not restore the chosen backup and changed no record. "_s))
        << error->description().toStdString();
    EXPECT_TRUE(error->description().contains(automaticBackups())) << error->description().toStdString();
    // The pending file stays in place, byte for byte, so the same restore can be applied later.
    EXPECT_EQ(fileBytes(pendingPath()), staged);
    EXPECT_EQ(entryIDs(), before);
    EXPECT_FALSE(context().hasChanges());
    container.reset();
    container = openStore();
    EXPECT_EQ(entryIDs(), before);

    // Once the backup can be made, the next start applies the same restore.
    ASSERT_TRUE(QFile::remove(automaticBackups()));
    ASSERT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    EXPECT_EQ(counts().entries, 80);
    EXPECT_EQ(automaticBackupNames().size(), 1);
}

TEST_F(RestoreAndNewDatabase, ADamagedPendingFileIsSetAsideAndNotTriedAgain)
{
    fill(CareerGenerator::generate({.entries = 30, .seed = 4}));
    QByteArray damaged = BackupEncoder().encoded(CareerGenerator::generate({.entries = 30, .seed = 6}));
    // Cutting the encoded backup in half leaves JSON that does not parse, which is the cause
    // expected below.
    damaged.truncate(damaged.size() / 2);
    writeFile(pendingPath(), damaged);
    expectSetAside(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), damaged,
                   u"not valid JSON"_s);
    // The 30 entries filled above are still there after the damaged file is set aside.
    EXPECT_EQ(counts().entries, 30);
}

// Over records, the staged file is read while the safety backup is written. A damaged staged
// file still leaves no safety backup behind (not even a hidden temporary one), and it is the
// failure reported when the safety backup fails too; the staged file then stays where it is, as
// the automatic-backups folder cannot take it.
TEST_F(RestoreAndNewDatabase, ADamagedPendingFileOverRecordsLeavesNoSafetyBackupAndIsTheFailureReported)
{
    // Existing records with photographs, so the safety backup has real data to write while the
    // damaged file is read.
    fill(CareerGenerator::generate({.entries = 40, .photographs = 2, .photographBytes = 3000, .seed = 4}));
    const QStringList before = entryIDs();
    QByteArray damaged = BackupEncoder().encoded(CareerGenerator::generate({.entries = 30, .seed = 6}));
    damaged.truncate(damaged.size() / 2);
    const struct {
        const char *name;
        bool safetyBackupFails;
    } cases[] = {{"the safety backup cannot be made", true}, {"the safety backup can be made", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Rewritten each pass, because the previous pass either set the file aside or left it
        // staged.
        writeFile(pendingPath(), damaged);
        if (c.safetyBackupFails)
            writeFile(automaticBackups(), "a file where the folder belongs");
        const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
        if (c.safetyBackupFails) {
            ASSERT_TRUE(error);
            // It cannot be set aside either: it stays staged, and the error says why.
            EXPECT_EQ(error->kind(), BackupError::Kind::restoreLeftStaged);
            EXPECT_TRUE(error->description().contains(pendingPath())) << error->description().toStdString();
            EXPECT_TRUE(error->description().contains(u"could not move the staged backup"_s))
                << error->description().toStdString();
            // The reason reported is the damaged file's, even though the safety backup failed too.
            EXPECT_TRUE(error->description().contains(u"not valid JSON"_s)) << error->description().toStdString();
            EXPECT_EQ(fileBytes(pendingPath()), damaged);
            // Removes the blocking file so the second case can create the folder.
            ASSERT_TRUE(QFile::remove(automaticBackups()));
        } else {
            expectSetAside(error, damaged, u"not valid JSON"_s);
            // Every file in the folder is the set-aside one, so no safety backup, not even a
            // hidden temporary file, was left behind.
            EXPECT_EQ(automaticBackupNames().filter(u"Restore Not Applied "_s), automaticBackupNames());
        }
        EXPECT_EQ(entryIDs(), before);
    }
}

TEST_F(RestoreAndNewDatabase, AnEmptyBackupRestoresToAnEmptyStore)
{
    fill(CareerGenerator::generate({.entries = 30, .seed = 4}));
    // emptyDocument has no records, so applying it over 30 entries empties the store.
    stage(emptyDocument());
    EXPECT_EQ(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt);
    EXPECT_EQ(counts().images + counts().salons + counts().entries, 0);
    // The application folder stays a directory after the pending file inside it is removed.
    EXPECT_TRUE(QFileInfo(applicationFolder()).isDir());
}

TEST_F(RestoreAndNewDatabase, StagingARestoreCopiesTheChosenBytesAfterConfirmation)
{
    const QString chosen = folder.filePath(u"chosen.velorinebackup"_s);
    const QByteArray bytes = BackupEncoder().encoded(CareerGenerator::generate({.entries = 12, .seed = 8}));
    writeFile(chosen, bytes);

    // Cancelled: nothing staged, still running.
    panels.openAnswers = {chosen};
    alerts.answers = {1};
    manager.restoreDatabase(std::nullopt, false);
    ASSERT_EQ(panels.openRequests.size(), 1);
    EXPECT_EQ(panels.openRequests[0].title, u"Restore Velorine Database"_s);
    EXPECT_EQ(panels.openRequests[0].prompt, u"Choose Backup"_s);
    EXPECT_TRUE(panels.openRequests[0].allowedExtensions.isEmpty());
    EXPECT_TRUE(panels.openRequests[0].startingFolder.isEmpty());
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].style, AlertStyle::warning);
    EXPECT_EQ(alerts.requests[0].message, u"Restore This Velorine Backup?"_s);
    EXPECT_EQ(alerts.requests[0].buttons[0].title, u"Restore and Quit"_s);
    EXPECT_EQ(alerts.requests[0].buttons[0].role, AlertButton::Role::destructive);
    // The confirmation shows the backup's creation time, application and format version, and
    // record counts, taken from the chosen file.
    EXPECT_TRUE(alerts.requests[0].informativeText.startsWith(u"This verified backup was created:\n\n1 June 2026 at "_s));
    EXPECT_TRUE(alerts.requests[0].informativeText.contains(
        u"\nVelorine 1.0 (1)\nBackup format Version 1\n\nImages: 1\nSalons: "_s));
    EXPECT_TRUE(alerts.requests[0].informativeText.endsWith(
        u"\nEntries: 12\n\nRestoring replaces the current Velorine records. The app will quit and apply the restore "
        u"safely when it is reopened."_s));
    EXPECT_FALSE(QFileInfo::exists(pendingPath()));
    EXPECT_EQ(terminations, 0);

    // An earlier pending file is replaced by the chosen bytes, unchanged.
    writeFile(pendingPath(), "an earlier staging");
    alerts.requests.clear();
    // Two answers: the first confirms the restore, the second dismisses "Restore Ready".
    alerts.answers = {0, 0};
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    EXPECT_EQ(fileBytes(pendingPath()), bytes);
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].message, u"Restore Ready"_s);
    EXPECT_EQ(alerts.requests[1].informativeText, u"Velorine will now quit.\n\nReopen it normally. The selected backup "
                                                  u"will be restored before the main window appears."_s);
    ASSERT_EQ(alerts.requests[1].buttons.size(), 1);
    EXPECT_EQ(alerts.requests[1].buttons[0].title, u"Quit"_s);
    // Confirming ends with exactly one request to quit.
    EXPECT_EQ(terminations, 1);
}

TEST_F(RestoreAndNewDatabase, TheStagedBytesAreTheOnesValidatedWhateverHappensToTheChosenFileMeanwhile)
{
    const QString chosen = folder.filePath(u"chosen.velorinebackup"_s);
    const QByteArray validated =
        BackupEncoder().encoded(CareerGenerator::generate({.entries = 12, .seed = 8}));
    const QByteArray otherBackup =
        BackupEncoder().encoded(CareerGenerator::generate({.entries = 30, .seed = 2}));
    struct Change {
        const char *what;
        std::function<void()> apply;
    };
    // Each change replaces, damages or removes the chosen file while the confirmation is shown,
    // after it was read and validated.
    const QList<Change> changes{
        {"another backup written under its name", [&] { writeFile(chosen, otherBackup); }},
        {"damaged", [&] { writeFile(chosen, "{\"appName\": \"Velorine\""); }},
        {"removed", [&] { QFile::remove(chosen); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.what);
        writeFile(chosen, validated);
        QFile::remove(pendingPath());
        alerts.requests.clear();
        alerts.answers = {0, 0};
        // The file changes while the confirmation is up.
        alerts.onAlert = [&](const AlertRequest &request) {
            if (request.message == u"Restore This Velorine Backup?")
                change.apply();
        };
        panels.openAnswers = {chosen};
        manager.restoreDatabase(std::nullopt, false);
        ASSERT_EQ(alerts.requests.size(), 2);
        // The counts shown come from the 12-entry backup, the one validated before the change.
        EXPECT_TRUE(alerts.requests[0].informativeText.contains(u"\nEntries: 12\n"_s));
        EXPECT_EQ(alerts.requests[1].message, u"Restore Ready"_s);
        // The staged file holds the bytes that were validated, not whatever is in the chosen file
        // when staging happens.
        EXPECT_EQ(fileBytes(pendingPath()), validated);
        // Nothing but the staged file is left beside it.
        EXPECT_EQ(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"Pending Restore.velorinebackup"_s});
    }
    // Cleared so later alerts in this test do not change the chosen file again.
    alerts.onAlert = nullptr;

    // A cancelled confirmation leaves no copy behind either.
    QFile::remove(pendingPath());
    writeFile(chosen, validated);
    alerts.answers = {1};
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    // After a cancelled confirmation the folder holds no file at all.
    EXPECT_TRUE(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(RestoreAndNewDatabase, AChosenFileWhoseEndsAreNoBackupIsRefusedBeforeItIsCopiedWhateverItsSize)
{
    // Sparse files past 4 GiB, which a backup may be: only their ends are read, and they are
    // refused for what they hold there, before any copy is made.
    const QByteArray document = BackupEncoder().encoded(emptyDocument());
    const struct {
        const char *name;
        QByteArray start;
        QString reason;
    } cases[] = {
        {"zeros", {}, u"it is not valid JSON (a JSON value cannot begin with this byte at byte 0)."_s},
        {"a backup followed by zeros", document,
         u"it is not valid JSON (the document is cut short or followed by other bytes: this byte is not the closing "
         u"“}” at byte 4294967296)."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.requests.clear();
        const QString chosen = folder.filePath(u"huge.velorinebackup"_s);
        {
            QFile file(chosen);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.start);
            // (4 << 30) + 1 bytes puts the final byte at offset 4294967296, the offset named in
            // the second reason; the rest of the file is sparse zeros.
            ASSERT_TRUE(file.resize((qint64(4) << 30) + 1));
        }
        panels.openAnswers = {chosen};
        manager.restoreDatabase(std::nullopt, false);
        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(alerts.requests[0].message, u"Restore Could Not Be Prepared"_s);
        EXPECT_EQ(alerts.requests[0].informativeText, u"The file could not be read as a Velorine backup: "_s + c.reason);
        // Nothing was copied into the application folder, so the refusal came before any copy.
        EXPECT_TRUE(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(RestoreAndNewDatabase, UnsavedWorkIsSettledBeforeStagingAndARefusalStagesNothingAndSaysSo)
{
    const QString chosen = folder.filePath(u"chosen.velorinebackup"_s);
    writeFile(chosen, BackupEncoder().encoded(emptyDocument()));
    writeFile(pendingPath(), "an earlier staging");
    int settled = 0;
    bool stagedWhenSettled = false;
    bool mayEnd = false;
    // The settling callback records whether the pending file had already changed when it was
    // asked, and answers with mayEnd.
    manager.setUnsavedWorkSettling([&] {
        ++settled;
        stagedWhenSettled = fileBytes(pendingPath()) != "an earlier staging";
        return mayEnd;
    });

    // Cancelling the confirmation asks nothing about unsaved work.
    alerts.answers = {1};
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    EXPECT_EQ(settled, 0);

    // Unsaved work not settled: nothing staged, the application goes on, and the user is told.
    alerts.requests.clear();
    // One answer confirms; the settling then refuses, so no "Restore Ready" follows, only the "not
    // staged" message.
    alerts.answers = {0};
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    EXPECT_EQ(settled, 1);
    EXPECT_FALSE(stagedWhenSettled);
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].style, AlertStyle::informational);
    EXPECT_EQ(alerts.requests[1].message, u"Restore Was Not Staged"_s);
    EXPECT_EQ(
        alerts.requests[1].informativeText,
        u"Velorine did not quit, because unsaved changes are still open. The backup was not staged, and the "
        u"current records stay in use."_s);
    // The earlier pending file is untouched, and nothing else appears beside it.
    EXPECT_EQ(fileBytes(pendingPath()), "an earlier staging");
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"Pending Restore.velorinebackup"_s});

    // Settled: staged after the settling, then "Restore Ready" and the quit.
    mayEnd = true;
    alerts.requests.clear();
    alerts.answers = {0, 0};
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    EXPECT_EQ(settled, 2);
    // Even on success, the pending file still held the earlier staging at settling time, showing
    // that settling comes before staging.
    EXPECT_FALSE(stagedWhenSettled);
    EXPECT_EQ(fileBytes(pendingPath()), fileBytes(chosen));
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].message, u"Restore Ready"_s);
    EXPECT_EQ(terminations, 1);
}

TEST_F(RestoreAndNewDatabase, AQuitRefusedAfterStagingWithdrawsTheStagedFileAndSaysSo)
{
    const QString chosen = folder.filePath(u"chosen.velorinebackup"_s);
    writeFile(chosen, BackupEncoder().encoded(emptyDocument()));
    // The quit request is refused after "Restore Ready", while the file is staged.
    terminationAccepted = false;
    bool stagedAtTheQuit = false;
    alerts.onAlert = [&](const AlertRequest &request) {
        if (request.message == u"Restore Ready")
            stagedAtTheQuit = QFileInfo::exists(pendingPath());
    };
    alerts.answers = {0, 0};
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    // The backup was staged when "Restore Ready" was shown, and removed only after the quit
    // failed.
    EXPECT_TRUE(stagedAtTheQuit);
    EXPECT_EQ(terminations, 1);
    EXPECT_FALSE(QFileInfo::exists(pendingPath()));
    ASSERT_EQ(alerts.requests.size(), 3);
    EXPECT_EQ(alerts.requests[2].style, AlertStyle::informational);
    EXPECT_EQ(alerts.requests[2].message, u"Restore Was Withdrawn"_s);
    EXPECT_EQ(alerts.requests[2].informativeText,
              u"Velorine could not quit, so the staged backup was removed and will "
              u"not be restored. The current records stay in use."_s);
}

TEST_F(RestoreAndNewDatabase, AnIncompatibleBackupIsNotStaged)
{
    BackupDocument other = emptyDocument();
    // Format version 2 is refused as incompatible before anything is staged.
    other.formatVersion = 2;
    const QString chosen = folder.filePath(u"v2.velorinebackup"_s);
    writeFile(chosen, BackupEncoder().encoded(other));
    writeFile(pendingPath(), "an earlier staging");
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[0].message, u"Restore Could Not Be Prepared"_s);
    EXPECT_EQ(alerts.requests[0].informativeText, u"The selected file is not a compatible Velorine backup."_s);
    // The earlier pending file stays, so a refused backup does not replace what was staged before.
    EXPECT_EQ(fileBytes(pendingPath()), "an earlier staging");
    EXPECT_EQ(terminations, 0);
}

TEST_F(RestoreAndNewDatabase, RestoringAnAutomaticBackupLooksInItsFolderForBackupFilesOnly)
{
    // With no automatic-backups folder, an alert says none exist and no file panel is opened.
    manager.restoreAutomaticBackup();
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"No Automatic Backups Found"_s);
    EXPECT_EQ(alerts.requests[0].informativeText, u"Velorine has not created any automatic safety backups yet."_s);

    QDir().mkpath(automaticBackups());
    // A folder holding only a non-backup file gets a different message, naming the folder, and
    // still no panel.
    writeFile(automaticBackups() + u"/notes.txt"_s, "x");
    alerts.requests.clear();
    manager.restoreAutomaticBackup();
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].informativeText,
              u"The automatic backup folder does not contain any .velorinebackup files.\n\n"_s + automaticBackups());
    EXPECT_TRUE(panels.openRequests.isEmpty());

    BackupError error = BackupError::invalidBackup();
    // Writes one real safety backup so the folder holds a backup file.
    ASSERT_TRUE(SalonDatabaseBackupManager::createSafetyBackup(context(), u"Velorine Before CSV Import"_s, &error));
    alerts.requests.clear();
    manager.restoreAutomaticBackup();
    ASSERT_EQ(panels.openRequests.size(), 1);
    // The panel opens in the automatic-backups folder, limited to the backup extension, with no
    // alert first.
    EXPECT_EQ(panels.openRequests[0].startingFolder, automaticBackups());
    EXPECT_EQ(panels.openRequests[0].allowedExtensions, QStringList{u"velorinebackup"_s});
    EXPECT_TRUE(alerts.requests.isEmpty());
}

TEST_F(RestoreAndNewDatabase, RefusingANewDatabaseChangesNothing)
{
    fill(CareerGenerator::generate({.entries = 25, .seed = 3}));
    CountingNavigation navigation;
    std::optional<NewDatabaseOutcome> outcome;
    // Answer 1 refuses the first alert, so no safety backup is made and no reset begins.
    alerts.answers = {1};
    // startNewDatabase returns true when it starts; the outcome arrives through the callback, so
    // the test waits for it.
    EXPECT_TRUE(manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { outcome = o; }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->safetyBackupLocation);
    EXPECT_FALSE(outcome->resetStarted);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[0].message, u"START A NEW DATABASE?"_s);
    EXPECT_EQ(alerts.requests[0].buttons[0].title, u"Back Up & Start New"_s);
    EXPECT_EQ(alerts.requests[0].buttons[0].role, AlertButton::Role::destructive);
    EXPECT_EQ(counts().entries, 25);
    EXPECT_EQ(navigation.begun, 0);
    // Refusing creates not even the automatic-backups folder.
    EXPECT_FALSE(QFileInfo::exists(automaticBackups()));
}

TEST_F(RestoreAndNewDatabase, ANewDatabaseIsEmptyAfterASafetyBackupOfTheOldRecords)
{
    fill(CareerGenerator::generate({.entries = 25, .images = 4, .seed = 3}));
    const RecordCounts before = counts();
    CountingNavigation navigation;
    std::optional<NewDatabaseOutcome> outcome;
    alerts.answers = {0, 0};
    // Holds navigation.begun as it stood when the success alert first appeared; -1 means that
    // alert never came.
    int begunWhenReported = -1;
    alerts.onAlert = [&](const AlertRequest &request) {
        if (request.message == u"New Empty Database Active" && begunWhenReported < 0)
            begunWhenReported = navigation.begun;
    };
    ASSERT_TRUE(manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { outcome = o; }));
    // Navigation begins within the call, but records are cleared only later, once the event loop
    // runs.
    EXPECT_EQ(navigation.begun, 1);
    EXPECT_EQ(counts().entries, before.entries); // nothing deleted before the event loop ran
    // A second start while the first is running does nothing.
    EXPECT_FALSE(manager.startNewDatabase(*container, navigation, nullptr));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));

    EXPECT_TRUE(outcome->resetStarted);
    // Navigation had begun exactly once before the success was reported.
    EXPECT_EQ(begunWhenReported, 1);
    ASSERT_TRUE(outcome->safetyBackupLocation);
    EXPECT_TRUE(QFileInfo(*outcome->safetyBackupLocation).fileName().startsWith(u"Velorine Before New Database "_s));
    EXPECT_EQ(counts().images + counts().salons + counts().entries, 0);
    // The confirmation lists the current counts before the warning about the safety backup.
    EXPECT_TRUE(alerts.requests[0].informativeText.contains(
        u"Current database contains:\n\n4 images\n%1 salons\n25 entries\n\nVelorine will create a safety backup"_s.arg(
            before.salons)));
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].message, u"New Empty Database Active"_s);
    EXPECT_EQ(alerts.requests[1].informativeText,
              u"Velorine cleared the active database.\n\nA safety backup was created and verified before any records "
              u"were removed.\n\n"_s + *outcome->safetyBackupLocation);

    // The safety backup holds the records that were cleared: 4 images, every salon and all 25
    // entries.
    const auto backup = decodeFile(*outcome->safetyBackupLocation);
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->images.size(), 4);
    EXPECT_EQ(backup->salons.size(), before.salons);
    EXPECT_EQ(backup->entries.size(), 25);

    container.reset();
    container = openStore();
    EXPECT_EQ(counts().entries, 0);

    // An empty store still asks, backs up and reports success; a new start is possible again.
    std::optional<NewDatabaseOutcome> second;
    alerts.requests.clear();
    alerts.answers = {0, 0};
    ASSERT_TRUE(manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { second = o; }));
    ASSERT_TRUE(waitUntil([&] { return second.has_value(); }));
    EXPECT_TRUE(second->safetyBackupLocation);
    EXPECT_TRUE(alerts.requests[0].informativeText.contains(u"\n\n0 images\n0 salons\n0 entries\n\n"_s));
}

TEST_F(RestoreAndNewDatabase, AnUnwritableBackupFolderStartsNoNewDatabase)
{
    fill(CareerGenerator::generate({.entries = 25, .seed = 3}));
    // A file in the folder's place makes the safety backup fail, so no reset starts.
    writeFile(automaticBackups(), "a file where the folder belongs");
    CountingNavigation navigation;
    std::optional<NewDatabaseOutcome> outcome;
    alerts.answers = {0, 0};
    ASSERT_TRUE(manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { outcome = o; }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    EXPECT_FALSE(outcome->safetyBackupLocation);
    EXPECT_FALSE(outcome->resetStarted);
    // Navigation never began, because the safety backup failed before the reset.
    EXPECT_EQ(navigation.begun, 0);
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[1].message, u"New Database Was Not Started"_s);
    EXPECT_EQ(counts().entries, 25);
}

TEST_F(RestoreAndNewDatabase, ClearingFailureAfterTheResetBeganKeepsTheRecordsAndSaysSo)
{
    fill(CareerGenerator::generate({.entries = 25, .seed = 3}));
    // The trigger blocks deleting entries, so clearing fails after the safety backup was made and
    // navigation began.
    executeOnStore("CREATE TRIGGER injected BEFORE DELETE ON entry BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
    CountingNavigation navigation;
    std::optional<NewDatabaseOutcome> outcome;
    alerts.answers = {0, 0};
    ASSERT_TRUE(manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { outcome = o; }));
    ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
    // After the clearing fails, the outcome gives no safety backup location, even though the reset
    // had started.
    EXPECT_FALSE(outcome->safetyBackupLocation);
    EXPECT_TRUE(outcome->resetStarted);
    EXPECT_EQ(navigation.begun, 1);
    EXPECT_EQ(alerts.requests.last().message, u"New Database Was Not Started"_s);
    EXPECT_EQ(counts().entries, 25);
    // The failed clearing leaves no pending changes in the context, and all 25 entries remain.
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(RestoreAndNewDatabase, ANewDatabaseWhoseStoreClosesBeforeItsStepEndsWithItsReason)
{
    // The store closes before the first turn of the event loop, or during the wait that follows.
    for (const bool afterFirstTurn : {false, true}) {
        SCOPED_TRACE(afterFirstTurn ? "during the wait" : "before the first turn");
        container.reset();
        container = openStore();
        fill(CareerGenerator::generate({.entries = 25, .seed = 3}));
        CountingNavigation navigation;
        std::optional<NewDatabaseOutcome> outcome;
        alerts.requests.clear();
        alerts.answers = {0, 0};
        ASSERT_TRUE(manager.startNewDatabase(*container, navigation,
                                             [&](const NewDatabaseOutcome &o) { outcome = o; }));
        if (afterFirstTurn)
            QCoreApplication::processEvents();
        // No outcome yet, in either case: the clearing step has not run when the store is closed.
        ASSERT_FALSE(outcome);
        container.reset();

        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_FALSE(outcome->safetyBackupLocation);
        // The reset had started, yet the report says nothing was deleted, because the store closed
        // before the step that clears it.
        EXPECT_TRUE(outcome->resetStarted);
        ASSERT_EQ(alerts.requests.size(), 2);
        EXPECT_EQ(alerts.requests[1].style, AlertStyle::critical);
        EXPECT_EQ(alerts.requests[1].message, u"New Database Was Not Started"_s);
        EXPECT_EQ(alerts.requests[1].informativeText,
                  u"The database was closed before its records could be cleared. Nothing was deleted."_s);
        container = openStore();
        EXPECT_EQ(counts().entries, 25);
        // The start has ended: another may begin.
        std::optional<NewDatabaseOutcome> next;
        // Answer 1 refuses; a refusal reports its outcome within the call, so next is set without
        // waiting.
        alerts.answers = {1};
        EXPECT_TRUE(
            manager.startNewDatabase(*container, navigation, [&](const NewDatabaseOutcome &o) { next = o; }));
        EXPECT_TRUE(next);
    }
}

} // namespace

TEST_F(RestoreAndNewDatabase, ANamedPipeIsRefusedAtOnceAsAChosenBackupAndAsThePendingFile)
{
    // Reading a pipe would wait for a writer that never comes.
    const QString chosen = folder.filePath(u"pipe.velorinebackup"_s);
    // A FIFO at the chosen path; reading it would block until something writes to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(chosen).constData(), 0600), 0);
    panels.openAnswers = {chosen};
    manager.restoreDatabase(std::nullopt, false);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"Restore Could Not Be Prepared"_s);
    // The pipe is refused with the generic invalid-backup message, and nothing quits.
    EXPECT_EQ(alerts.requests[0].informativeText, BackupError::invalidBackup().description());
    EXPECT_EQ(terminations, 0);

    fill(CareerGenerator::generate({.entries = 10, .seed = 4}));
    QDir().mkpath(applicationFolder());
    // A FIFO at the pending path itself, checked at start over 10 existing entries.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pendingPath()).constData(), 0600), 0);
    // No bytes are compared for the set-aside pipe, since reading it would block.
    expectSetAside(SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container), std::nullopt,
                   BackupError::invalidBackup().description());
    EXPECT_EQ(counts().entries, 10);
}
