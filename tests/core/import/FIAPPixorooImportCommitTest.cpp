/*
 * Drives the commit step of the FIAP/Pixoroo workbook import end to end against a seeded database.
 * Each test analyses literal workbook rows, applies an empty review resolution, and commits
 * through a fake alert handler that records each request and replays queued button answers. The
 * expected order is: a confirmation naming counts, then a verified backup, then inserts and a
 * save, then a completion or failure alert. A refused confirmation, no ready rows or a failed
 * backup must leave both the database and the backup folder untouched.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/import/WorkbookImportTestSupport.h"
#include "import/FIAPPixorooImportCommit.h"
#include "import/FIAPPixorooImportReviewResolution.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Button indices in the confirmation alert, matching the order its two buttons are listed in.
constexpr int backUpAndImport = 0;
constexpr int cancel = 1;

// The fixture stores one salon with reference 2025/123 and one image, so rows can match existing
// records or propose new ones.
class ImportCommit : public WorkbookImportTest
{
protected:
    SalonModel *northern = nullptr;
    ImageModel *misty = nullptr;

    // The seed is saved before any test runs, so hasChanges() afterwards reflects only what the
    // import left unsaved.
    void SetUp() override
    {
        WorkbookImportTest::SetUp();
        northern = addSalon(u"Northern Lights Salon"_s, u"2025/123"_s);
        misty = addImage(u"Misty Harbour"_s);
        save();
    }

    // An empty resolution settles nothing, so only rows the analysis already found ready are
    // committed.
    bool runImport(const ImportAnalysisResult &result)
    {
        return FIAPPixorooImport::importReadyRecords(FIAPPixorooImportReviewResolution().apply(result), context(),
                                                     alerts);
    }

    // Only plain files are listed, so the count is the number of backups written into the
    // automatic backup folder.
    QStringList backups() const
    {
        return QDir(automaticBackups()).entryList(QDir::Files);
    }

    // Exact, case-sensitive name lookup over the stored salons; yields null when no salon carries
    // that name.
    SalonModel *salonNamed(const QString &name)
    {
        for (SalonModel *salon : context().fetchSalons()) {
            if (salon->name() == name)
                return salon;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ImportCommit, TheConfirmationCountsTheReadyProposals)
{
    // Two Fjord rows differ by class, giving one new salon, one new image "Ice" and two entries;
    // the "Colour" row is held for review and is counted as skipped.
    const auto result = analyseRows({
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
        {u"2026002"_s, u"Fjord Salon"_s, u"Street"_s, u"Ice"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    // Only one answer is queued, because a cancelled import raises no further alert.
    alerts.answers = {cancel};
    EXPECT_FALSE(runImport(result));
    ASSERT_EQ(alerts.requests.size(), 1);
    const AlertRequest &request = alerts.requests.first();
    EXPECT_EQ(request.style, AlertStyle::warning);
    EXPECT_EQ(request.message, u"IMPORT FIAP / PIXOROO RECORDS?"_s);
    EXPECT_EQ(request.informativeText, u"Velorine is about to add:\n\n1 new salons\n1 new master images\n2 new entries\n\n"
                                       "It will skip:\n\n0 duplicate entries\n1 records needing review\n\n"
                                       "A verified safety backup will be created before any records are added."_s);
    ASSERT_EQ(request.buttons.size(), 2);
    EXPECT_EQ(request.buttons[0].title, u"Back Up & Import"_s);
    EXPECT_EQ(request.buttons[1].title, u"Cancel"_s);
    // Cancel writes nothing and makes no backup.
    EXPECT_TRUE(backups().isEmpty());
    // Only the seeded salon remains, so nothing from the analysis was inserted.
    EXPECT_EQ(context().fetchSalons().size(), 1);
}

TEST_F(ImportCommit, WithoutReadyRowsNothingIsAskedOrWritten)
{
    // The single row needs review, so nothing is ready to import.
    const auto result = analyseRows({{u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s}});
    // No answers are queued: the only alert is informational, and the confirmation is never shown.
    EXPECT_FALSE(runImport(result));
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"No Ready Records to Import"_s);
    EXPECT_EQ(alerts.requests[0].informativeText,
              u"This preview does not contain any records that can be imported safely yet."_s);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(ImportCommit, ACompletedImportCreatesTheRecordsAndReportsThem)
{
    // The second row repeats the first once the padded title is trimmed, and " village SHOW"
    // matches "Village Show" regardless of spacing and case; the last three rows share the stored
    // image.
    const auto result = analyseRows({
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"  Ice Floe  "_s, u"YES"_s, u"FIAP Gold Medal"_s},
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice Floe"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Street"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"-"_s, u"Village Show"_s, u"Street"_s, u"Misty Harbour"_s, u"NO"_s},
        {u"-"_s, u" village SHOW"_s, u"Nature"_s, u"Misty Harbour"_s, u"NO"_s},
    });
    // The first answer confirms the import; the second dismisses the completion alert.
    alerts.answers = {backUpAndImport, 0};
    ASSERT_TRUE(runImport(result));
    ASSERT_EQ(alerts.requests.size(), 2);
    // The backup file name is taken from the folder, since the report must end with its full path.
    const QString backupPath = automaticBackups() + u'/' + backups().value(0);
    EXPECT_EQ(alerts.requests[1].message, u"FIAP/Pixoroo Import Complete"_s);
    // Added counts: Fjord and Village Show are new salons, "Ice Floe" is the new image, and
    // entries are Fjord Nature, Northern Street and Village Street and Nature.
    EXPECT_EQ(alerts.requests[1].informativeText,
              u"Added:\n\n2 salons\n1 master images\n4 entries\n\nSkipped:\n\n1 duplicate entries\n"
              "0 records needing review\n\nSafety backup:\n"_s + backupPath);

    SalonModel *fjord = salonNamed(u"Fjord Salon"_s);
    ASSERT_NE(fjord, nullptr);
    // The seven-digit reference 2026002 is stored with a slash after its fourth digit.
    EXPECT_EQ(fjord->fiapReference(), u"2026/002"_s);
    EXPECT_TRUE(fjord->hasFIAPPatronage());
    EXPECT_FALSE(fjord->hasPSAPatronage() || fjord->hasIAAPPatronage() || fjord->hasGPUPatronage()
                 || fjord->hasBPEPatronage() || fjord->hasUKICPGPatronage());
    EXPECT_TRUE(fjord->psaReference().isEmpty() && fjord->ukicpgReference().isEmpty());
    EXPECT_EQ(fjord->iaapTypeValue(), u"International"_s);
    EXPECT_EQ(fjord->countryValue(), QString());
    ASSERT_EQ(fjord->entries().size(), 1);
    const EntryModel *entry = fjord->entries().first();
    EXPECT_EQ(entry->submittedTitle(), u"Ice Floe"_s);
    EXPECT_EQ(entry->statusValue(), u"FIAP Gold Medal"_s);
    EXPECT_EQ(entry->imageTypeValue(), u"PI"_s);
    EXPECT_EQ(entry->score(), std::nullopt);
    EXPECT_TRUE(entry->psaDivisionValue().isEmpty() && entry->psaStarPathValue().isEmpty());
    ASSERT_NE(salonNamed(u"Village Show"_s), nullptr);
    EXPECT_EQ(salonNamed(u"Village Show"_s)->entries().size(), 2); // one salon for both spellings
    EXPECT_EQ(northern->entries().size(), 1);
    // The commit saves on its own; the test never calls save() after importing.
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(ImportCommit, TheConfirmationPromisesWhatTheImportThenDoes)
{
    // Rows two and three repeat the first, by formatted reference with a differently cased title
    // and by salon name; the last row repeats the Northern Street row despite its different
    // accepted value.
    const auto result = analyseRows({
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
        {u"2026/002"_s, u"Fjord Salon"_s, u"Nature"_s, u"ICE"_s, u"YES"_s},
        {u"-"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
        {u"-"_s, u"Fjord Salon"_s, u"Street"_s, u"Ice"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Street"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Street"_s, u"Misty Harbour"_s, u"NO"_s},
    });
    alerts.answers = {backUpAndImport, 0};
    ASSERT_TRUE(runImport(result));
    ASSERT_EQ(alerts.requests.size(), 2);
    // The confirmation and the completion report must give the same added and skipped counts.
    EXPECT_EQ(alerts.requests[0].informativeText,
              u"Velorine is about to add:\n\n1 new salons\n1 new master images\n3 new entries\n\n"
              "It will skip:\n\n3 duplicate entries\n0 records needing review\n\n"
              "A verified safety backup will be created before any records are added."_s);
    EXPECT_TRUE(alerts.requests[1].informativeText.startsWith(
        u"Added:\n\n1 salons\n1 master images\n3 entries\n\nSkipped:\n\n3 duplicate entries\n"_s))
        << alerts.requests[1].informativeText.toStdString();
    // Only Fjord is added beside the seeded salon, and none of the three repeats became an entry.
    EXPECT_EQ(context().fetchSalons().size(), 2);
    EXPECT_EQ(context().fetchEntries().size(), 3);
}

TEST_F(ImportCommit, SalonsAreStoredWithTheScopeTheirPatronagesGive)
{
    // A stored national salon with BPE patronage and a reference lets the test confirm that
    // importing into it leaves its stored fields alone.
    SalonModel *leeds = addSalon(u"Leeds Open"_s);
    leeds->setHasBPEPatronage(true);
    leeds->setBpeReference(u"26/4"_s);
    leeds->setIaapTypeValue(u"National"_s);
    save();
    const auto result = analyseRows({
        {u"-"_s, u"Leeds Open"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    alerts.answers = {backUpAndImport, 0};
    ASSERT_TRUE(runImport(result));

    // A workbook names FIAP patronage only: its new salons are international, and a stored
    // national salon takes its entries as it stands.
    struct Expected {
        QString name;
        QString scope;
        bool fiap;
        bool bpe;
    };
    // Leeds keeps its national scope and BPE flag without gaining FIAP; the new Fjord salon is
    // international with FIAP only.
    for (const Expected &expected : {Expected{u"Leeds Open"_s, u"National"_s, false, true},
                                     Expected{u"Fjord Salon"_s, u"International"_s, true, false}}) {
        const SalonModel *salon = salonNamed(expected.name);
        ASSERT_NE(salon, nullptr) << expected.name.toStdString();
        EXPECT_EQ(salon->iaapTypeValue(), expected.scope);
        EXPECT_EQ(salon->hasFIAPPatronage(), expected.fiap);
        EXPECT_EQ(salon->hasBPEPatronage(), expected.bpe);
        EXPECT_EQ(salon->entries().size(), 1);
    }
    EXPECT_EQ(leeds->bpeReference(), u"26/4"_s);
}

TEST_F(ImportCommit, EditionsWithOtherReferencesStayApartAtCommit)
{
    // The names differ only by case, yet the references differ, so two new salons are created
    // beside the seeded one.
    const auto result = analyseRows({
        {u"2026/010"_s, u"Harbour Cup"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2027/010"_s, u"harbour cup"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    alerts.answers = {backUpAndImport, 0};
    ASSERT_TRUE(runImport(result));
    EXPECT_EQ(context().fetchSalons().size(), 3);
    EXPECT_EQ(context().fetchEntries().size(), 2);
}

TEST_F(ImportCommit, AFailingBackupStopsTheImportBeforeAnythingIsInserted)
{
    // A plain file placed at the backup folder's path makes creating the folder, and so the
    // backup, fail.
    QDir().mkpath(applicationFolder());
    QFile blocker(automaticBackups());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto result = analyseRows({{u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s}});
    alerts.answers = {backUpAndImport, 0};
    EXPECT_FALSE(runImport(result));
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[1].message, u"FIAP/Pixoroo Import Was Not Started"_s);
    EXPECT_TRUE(alerts.requests[1].informativeText.startsWith(
        u"Velorine could not create and verify the required safety backup.\n\nNo Velorine records were changed.\n\n"_s));
    // The analysed Fjord salon was never inserted, and nothing is left unsaved.
    EXPECT_EQ(context().fetchSalons().size(), 1);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(ImportCommit, AMatchedSalonDeletedSinceTheAnalysisRollsTheImportBack)
{
    // The second row matches the seeded salon by reference; that salon is then deleted before the
    // commit.
    const auto result = analyseRows({
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
        {u"2025/123"_s, u"Northern Lights Salon"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    // Saving the removal makes the stale match visible only at commit time, after the backup is
    // written.
    context().remove(northern);
    save();
    alerts.answers = {backUpAndImport, 0};
    EXPECT_FALSE(runImport(result));
    ASSERT_EQ(alerts.requests.size(), 2);
    // A backup exists even though the import failed, because it is made before any insert.
    const QString backupPath = automaticBackups() + u'/' + backups().value(0);
    EXPECT_EQ(alerts.requests[1].message, u"FIAP/Pixoroo Import Failed"_s);
    // The failure text appends the commit error's description after the backup path.
    EXPECT_EQ(alerts.requests[1].informativeText,
              u"Velorine could not complete the import.\n\nUnsaved import changes were rolled back where the database "
              "allowed.\nIf any records were persisted before the failure, restore the verified safety backup:\n\n"_s
                  + backupPath + u"\n\nVelorine could not resolve the salon \"Northern Lights Salon\"."_s);
    // The Fjord salon added before the failure is rolled back, and so is the new image: only the
    // seeded image remains.
    EXPECT_TRUE(context().fetchSalons().isEmpty());
    EXPECT_EQ(context().fetchImages().size(), 1);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(ImportCommit, ASecondImportWithinAMinuteKeepsTheFirstBackup)
{
    // Each import confirms and dismisses its own two alerts, so the answers are queued again
    // before the second run.
    const auto first = analyseRows({{u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s}});
    alerts.answers = {backUpAndImport, 0};
    ASSERT_TRUE(runImport(first));
    const auto second = analyseRows({{u"2026003"_s, u"Lake Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s}});
    alerts.answers = {backUpAndImport, 0};
    ASSERT_TRUE(runImport(second));
    // Two files, unless the minute turned between the two imports.
    EXPECT_EQ(backups().size(), 2) << backups().join(u", "_s).toStdString();
}

TEST(ImportCommitTexts, ReferencesOfFiveOrMoreNumbersGetASlashAfterTheFourth)
{
    // Only text made entirely of digits, after trimming, and at least five long is changed; four
    // digits, an empty string, an existing slash or any other character leave the input as given,
    // untrimmed.
    const QList<std::pair<QString, QString>> cases = {
        {u"2026265"_s, u"2026/265"_s},   {u" 20261 "_s, u"2026/1"_s},     {u"2026/265"_s, u"2026/265"_s},
        {u"2026"_s, u"2026"_s},           {u""_s, u""_s},                   {u"  12ab5 "_s, u"  12ab5 "_s},
        {u"\u0662\u0660\u0662\u0666\u0661"_s, u"\u0662\u0660\u0662\u0666/\u0661"_s},
    };
    for (const auto &[reference, expected] : cases)
        EXPECT_EQ(FIAPPixorooImport::formattedFIAPReference(reference), expected) << reference.toStdString();
}

TEST(ImportCommitTexts, CommitErrorsDescribeTheirRecord)
{
    using Kind = FIAPPixorooImportCommitError::Kind;
    // Each error kind builds its sentence around the record name it carries; the
    // unresolved-proposal kind takes no name.
    EXPECT_EQ(FIAPPixorooImportCommitError(Kind::ambiguousSalonMatch, u"Alpine"_s).description(),
              u"More than one existing salon now matches \"Alpine\"."_s);
    EXPECT_EQ(FIAPPixorooImportCommitError(Kind::ambiguousImageMatch, u"Dawn"_s).description(),
              u"More than one existing master image now matches \"Dawn\"."_s);
    EXPECT_EQ(FIAPPixorooImportCommitError(Kind::unresolvedImage, u"Dawn"_s).description(),
              u"Velorine could not resolve the image \"Dawn\"."_s);
    EXPECT_EQ(FIAPPixorooImportCommitError(Kind::unresolvedProposal).description(),
              u"Velorine could not resolve one of the analysed import proposals."_s);
    // The stopped-work kind appends its reason after a colon.
    EXPECT_EQ(FIAPPixorooImportCommitError(Kind::workStopped, u"there was not enough memory"_s).description(),
              u"Velorine could not complete the import: there was not enough memory"_s);
}
