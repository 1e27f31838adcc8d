/*
 * Tests the step that writes an analysis's ready rows into a real store file, with a scripted
 * presenter answering each alert in place of the user. The fixture opens a fresh store inside a
 * temporary folder and points XDG_DATA_HOME there, so the automatic safety backups can be listed.
 * Each test analyses CSV text against the store's current records, calls importReadyRecords, and
 * then checks the alerts requested, the backups written and the records stored. The covered path
 * runs from the nothing-ready alert through confirmation or cancel, backup, saving and the
 * completion notice, with a failing backup and a failing save as the error cases.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CSVImportTestSupport.h"
#include "core/store/StoreTestSupport.h"
#include "import/CSVImportCommit.h"
#include "import/CSVImportReviewResolution.h"
#include "platform/ScriptedPresenters.h"
#include "store/ModelContainer.h"

using namespace VelorineCSVImport;

namespace {

// The heading has twelve columns, adding Notes to the analysis tests' heading.
const QString heading = QStringLiteral("Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,"
                                       "Score,PSA Path,FIAP Reference,PSA Reference,Notes\n");

class CSVImportCommitTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    // Records every alert request and answers with the scripted button indexes; in the
    // confirmation, 0 is Back Up & Import and 1 is Cancel.
    ScriptedAlertPresenter alerts;

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The data home is saved for TearDown and pointed inside the temporary folder, so
        // automatic backups land in backupsFolder where the tests list them.
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        StoreError error;
        container = ModelContainer::open(storePath(), &error);
        ASSERT_TRUE(container) << error.description().toStdString();
    }

    void TearDown() override
    {
        // The store is closed before the environment is restored.
        container.reset();
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    QString storePath() const { return folder.filePath(QStringLiteral("store/VelorineV2.store")); }
    QString backupsFolder() const { return folder.filePath(QStringLiteral("data/Velorine/Automatic Backups")); }
    ModelContext &context() { return container->mainContext(); }

    QStringList backups() const
    {
        // Only backup files are listed, sorted by name; a folder that does not exist gives an
        // empty list.
        return QDir(backupsFolder()).entryList({QStringLiteral("*.velorinebackup")}, QDir::Files, QDir::Name);
    }

    CSVImportAnalysisResult analyse(const QStringList &records, const QString &headingLine = heading)
    {
        VelorineCSVImportError error;
        // A read failure is recorded as a test failure, and the analysis goes on with an empty
        // reading.
        const auto reading = readCSVText(headingLine + records.join(u'\n'), &error);
        EXPECT_TRUE(reading) << error.description().toStdString();
        // The analysis sees the store as it is at this call; later changes do not alter the
        // result.
        return VelorineCSVImport::analyse(QStringLiteral("/tmp/import.csv"), reading.value_or(CSVReadingResult{}),
                                          context().fetchSalons(), context().fetchImages(), context().fetchEntries());
    }

    SalonModel *storeSalon(const QString &name, bool psa = false)
    {
        SalonModel::Fields fields;
        fields.id = TextServices::newUUIDString();
        fields.name = name;
        fields.hasPSAPatronage = psa;
        auto salon = SalonModel::create(fields);
        context().insert(salon);
        // An empty result from save means the salon was written.
        EXPECT_FALSE(context().save());
        return salon.get();
    }

    // The counts are compared as one value, so a mismatch reports all three.
    struct Counts {
        qsizetype salons, images, entries;
        bool operator==(const Counts &) const = default;
    };
    Counts counts() const
    {
        return {container->mainContext().fetchSalons().size(), container->mainContext().fetchImages().size(),
                container->mainContext().fetchEntries().size()};
    }

private:
    QByteArray m_previousDataHome;
};

} // namespace

TEST_F(CSVImportCommitTest, NothingReadyShowsAnAlertAndWritesNothing)
{
    // An unknown class leaves no ready row, so only this one alert is shown: no confirmation, no
    // backup, and false is returned.
    const CSVImportAnalysisResult result = analyse({QStringLiteral("Dawn,Salon,,,Bad")});
    EXPECT_FALSE(importReadyRecords(result, context(), alerts));
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, QStringLiteral("No Ready Records to Import"));
    EXPECT_EQ(alerts.requests[0].informativeText,
              QStringLiteral("This preview does not contain any records that can be imported safely yet."));
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(CSVImportCommitTest, TheConfirmationCountsTheReadyRowsAndCancelWritesNothing)
{
    // Salon A's rows give two new images and entries plus one duplicate; Fog's bad class puts that
    // row under review, so Salon B is not counted among new salons.
    const CSVImportAnalysisResult result = analyse({
        QStringLiteral("Dawn,Salon A,,,Nature"),
        QStringLiteral("Mist,Salon A,,,Nature"),
        QStringLiteral("Mist,Salon A,,,Nature"),
        QStringLiteral("Fog,Salon B,,,Bad"),
    });
    // Index 1 is Cancel, so the call returns false before any backup or record is written.
    alerts.answers = {1};
    EXPECT_FALSE(importReadyRecords(result, context(), alerts));
    ASSERT_EQ(alerts.requests.size(), 1);
    const AlertRequest &confirmation = alerts.requests[0];
    EXPECT_EQ(confirmation.style, AlertStyle::warning);
    EXPECT_EQ(confirmation.message, QStringLiteral("IMPORT VELORINE CSV RECORDS?"));
    EXPECT_EQ(confirmation.informativeText,
              QStringLiteral("Velorine is about to add:\n\n1 new salons\n2 new master images\n2 new entries\n\n"
                             "It will skip:\n\n1 duplicate entries\n1 records still needing review\n\n"
                             "A verified safety backup will be created before any records are added."));
    ASSERT_EQ(confirmation.buttons.size(), 2);
    EXPECT_EQ(confirmation.buttons[0].title, QStringLiteral("Back Up & Import"));
    EXPECT_EQ(confirmation.buttons[1].title, QStringLiteral("Cancel"));
    EXPECT_EQ(counts(), (Counts{0, 0, 0}));
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(CSVImportCommitTest, ASuccessfulImportStoresEveryField)
{
    // A stored salon with PSA patronage, which the second row matches by name.
    const QString psaSalonID = storeSalon(QStringLiteral("Stored PSA Salon"), true)->id();
    const CSVImportAnalysisResult result = analyse({
        QStringLiteral("Dawn , Bristol International ,01/03/2026,usa,Nature,Pr,Acceptance,,,AB-12,P 7,a note"),
        QStringLiteral("Mist,Stored PSA Salon,,,Open Colour,,,,PIDC"),
        QStringLiteral("Fog,Plain Salon,,,Other,,HM (Honourable Mention),-3,PIDM"),
    });
    // One answer confirms the import; the second request is the completion notice.
    alerts.answers = {0};
    ASSERT_TRUE(importReadyRecords(result, context(), alerts));
    ASSERT_EQ(alerts.requests.size(), 2);
    const AlertRequest &completion = alerts.requests[1];
    EXPECT_EQ(completion.message, QStringLiteral("Velorine CSV Import Complete"));
    ASSERT_EQ(backups().size(), 1);
    // Bristol International and Plain Salon are added and the stored PSA salon is reused; the text
    // ends with the backup's file name.
    EXPECT_EQ(completion.informativeText,
              QStringLiteral("Added:\n\n2 salons\n3 master images\n3 entries\n\nSkipped:\n\n0 duplicate entries\n"
                             "0 unresolved rows\n\nSafety backup:\n") +
                  backups().first());
    EXPECT_TRUE(backups().first().startsWith(QStringLiteral("Velorine Before CSV Import ")));
    EXPECT_FALSE(context().hasChanges());

    // Read back from the file, not the context.
    container.reset();
    StoreError error;
    container = ModelContainer::open(storePath(), &error);
    ASSERT_TRUE(container);
    const QList<SalonModel *> salons = context().fetchSalons();
    ASSERT_EQ(salons.size(), 3);
    // Index 0 is the stored PSA salon, so Bristol is at index 1.
    const SalonModel &bristol = *salons[1];
    EXPECT_EQ(bristol.name(), QStringLiteral("Bristol International"));
    // The usa alias is stored as the full country name, and the closing date at noon local time.
    EXPECT_EQ(bristol.countryValue(), QStringLiteral("United States"));
    EXPECT_EQ(bristol.closingDate(), local(2026, 3, 1, 12));
    // A given reference sets its patronage flag and is kept exactly as typed, not reduced to a
    // key.
    EXPECT_TRUE(bristol.hasFIAPPatronage());
    EXPECT_EQ(bristol.fiapReference(), QStringLiteral("AB-12"));
    EXPECT_TRUE(bristol.hasPSAPatronage());
    EXPECT_EQ(bristol.psaReference(), QStringLiteral("P 7"));
    EXPECT_FALSE(bristol.hasIAAPPatronage() || bristol.hasGPUPatronage() || bristol.hasBPEPatronage()
                 || bristol.hasUKICPGPatronage());
    // With no national reference, the new salon is stored as International.
    EXPECT_EQ(bristol.iaapTypeValue(), QStringLiteral("International"));
    EXPECT_EQ(salons[2]->countryValue(), QString());

    const QList<EntryModel *> entries = context().fetchEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->submittedTitle(), QStringLiteral("Dawn"));
    // Entry fields keep raw codes: a blank Image Type becomes PI, a blank Status becomes Pending,
    // and a blank score stays absent.
    EXPECT_EQ(entries[0]->imageTypeValue(), QStringLiteral("Pr"));
    EXPECT_EQ(entries[0]->statusValue(), QStringLiteral("Acceptance"));
    EXPECT_FALSE(entries[0]->score());
    EXPECT_EQ(entries[0]->psaStarPathValue(), QString());
    EXPECT_EQ(entries[0]->notes(), QStringLiteral("a note"));
    EXPECT_EQ(entries[1]->salon()->id(), psaSalonID);
    EXPECT_EQ(entries[1]->psaStarPathValue(), QStringLiteral("PIDC"));
    // Division PID is derived from path PIDC only because the salon has PSA patronage; the third
    // row's salon has none, so its PIDM path gets no division.
    EXPECT_EQ(entries[1]->psaDivisionValue(), QStringLiteral("PID"));
    EXPECT_EQ(entries[1]->imageTypeValue(), QStringLiteral("PI"));
    EXPECT_EQ(entries[1]->statusValue(), QStringLiteral("Pending"));
    EXPECT_EQ(entries[2]->entryClassValue(), QStringLiteral("Other"));
    EXPECT_EQ(entries[2]->customEntryClass(), QString());
    EXPECT_EQ(entries[2]->score(), -3);
    EXPECT_EQ(entries[2]->psaStarPathValue(), QStringLiteral("PIDM"));
    EXPECT_EQ(entries[2]->psaDivisionValue(), QString()) << "no PSA patronage, no division";
}

TEST_F(CSVImportCommitTest, NewSalonsWithANationalPatronageAreStoredNational)
{
    // A custom heading puts BPE and UKICPG Reference columns where Image Type and Status otherwise
    // sit, so fields are mapped by heading name.
    const CSVImportAnalysisResult result = analyse(
        {
            QStringLiteral("Dawn,Leeds Open,,,Nature,BPE 26/4,"),
            QStringLiteral("Mist,Perth Salon,,,Nature,,UK 9"),
            QStringLiteral("Fog,Hull Salon,,,Nature,BPE 26/5,UK 10"),
            QStringLiteral("Rain,York Circuit,,,Nature,BPE 26/6,,2026/7"),
            QStringLiteral("Snow,Paris Salon,,,Nature,,,2026/8"),
        },
        QStringLiteral(
            "Image Title,Salon Name,Closing Date,Country,Entry Class,BPE Reference,UKICPG Reference,"
            "FIAP Reference\n"));
    alerts.answers = {0, 0};
    ASSERT_TRUE(importReadyRecords(result, context(), alerts));

    // The scope is the import's own choice; every patronage the file names is stored as given.
    struct Expected {
        QString name;
        QString scope;
        QString bpeUkicpgFiap;
    };
    // Any BPE or UKICPG reference makes a salon National, even alongside FIAP; FIAP alone gives
    // International.
    const QList<Expected> expected{
        {QStringLiteral("Leeds Open"), QStringLiteral("National"), QStringLiteral("100")},
        {QStringLiteral("Perth Salon"), QStringLiteral("National"), QStringLiteral("010")},
        {QStringLiteral("Hull Salon"), QStringLiteral("National"), QStringLiteral("110")},
        {QStringLiteral("York Circuit"), QStringLiteral("National"), QStringLiteral("101")},
        {QStringLiteral("Paris Salon"), QStringLiteral("International"), QStringLiteral("001")},
    };
    const QList<SalonModel *> salons = context().fetchSalons();
    ASSERT_EQ(salons.size(), expected.size());
    for (qsizetype i = 0; i < salons.size(); ++i) {
        const SalonModel &salon = *salons[i];
        EXPECT_EQ(salon.name(), expected[i].name);
        EXPECT_EQ(salon.iaapTypeValue(), expected[i].scope) << salon.name().toStdString();
        // The three digits give the BPE, UKICPG and FIAP flags, in that order.
        const QString flags = QString::number(int(salon.hasBPEPatronage())) +
                              QString::number(int(salon.hasUKICPGPatronage())) +
                              QString::number(int(salon.hasFIAPPatronage()));
        EXPECT_EQ(flags, expected[i].bpeUkicpgFiap) << salon.name().toStdString();
    }
    EXPECT_EQ(salons[0]->bpeReference(), QStringLiteral("BPE 26/4"));
}

TEST_F(CSVImportCommitTest, TheConfirmationPromisesWhatTheImportThenDoes)
{
    // Rows repeating an earlier row, in other spellings or with another result, and rows naming
    // one salon by reference and by name alone.
    const CSVImportAnalysisResult result = analyse({
        QStringLiteral("Dawn,Fjord Salon,,,Nature,,,,,F-1"),
        QStringLiteral(" DAWN ,fjord salon,,,nature,PI,Rejected,,,f 1"),
        QStringLiteral("Dawn,Fjord Salon,,,Nature"),
        QStringLiteral("Dawn,FJORD SALON,,,Nature,,Acceptance"),
        QStringLiteral("Dawn,Fjord Salon,,,Street,,,,,F-1"),
        QStringLiteral("Dawn,Fjord Salon,,,Nature,Pr,,,,F-1"),
    });
    alerts.answers = {0, 0};
    ASSERT_TRUE(importReadyRecords(result, context(), alerts));
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_TRUE(alerts.requests[0].informativeText.startsWith(
        QStringLiteral("Velorine is about to add:\n\n2 new salons\n1 new master images\n4 new entries\n\n"
                       "It will skip:\n\n2 duplicate entries\n")))
        << alerts.requests[0].informativeText.toStdString();
    EXPECT_TRUE(alerts.requests[1].informativeText.startsWith(
        QStringLiteral("Added:\n\n2 salons\n1 master images\n4 entries\n\nSkipped:\n\n2 duplicate entries\n")))
        << alerts.requests[1].informativeText.toStdString();
    // The store holds exactly what both alerts stated.
    EXPECT_EQ(counts(), (Counts{2, 1, 4}));
}

TEST_F(CSVImportCommitTest, ImportingOneAnalysisTwiceAddsNothingTheSecondTime)
{
    SalonModel *gone = storeSalon(QStringLiteral("Gone Salon"));
    const CSVImportAnalysisResult result = analyse({
        QStringLiteral("Dawn,New Salon,2026-03-01,,Nature"),
        QStringLiteral("Mist,Ref Salon,,,Nature,,,,,F-1"),
        QStringLiteral("Fog,Gone Salon,,,Nature,,,,,F-2"),
    });
    // The matched salon is deleted after the analysis: its row makes a new salon.
    context().remove(gone);
    ASSERT_FALSE(context().save());

    alerts.answers = {0, 0, 0};
    // Gone Salon's match no longer exists, so its row is written as a new salon carrying F-2.
    ASSERT_TRUE(importReadyRecords(result, context(), alerts));
    EXPECT_EQ(counts(), (Counts{3, 3, 3}));
    EXPECT_EQ(context().fetchSalons()[2]->name(), QStringLiteral("Gone Salon"));
    EXPECT_EQ(context().fetchSalons()[2]->fiapReference(), QStringLiteral("F-2"));

    // Run again, the same analysis finds every row already stored and adds nothing, yet still
    // makes a second backup after confirming.
    ASSERT_TRUE(importReadyRecords(result, context(), alerts));
    EXPECT_EQ(counts(), (Counts{3, 3, 3}));
    EXPECT_TRUE(alerts.requests.last().informativeText.startsWith(
        QStringLiteral("Added:\n\n0 salons\n0 master images\n0 entries\n\nSkipped:\n\n3 duplicate entries\n")));
    EXPECT_EQ(backups().size(), 2);
}

TEST_F(CSVImportCommitTest, AFailingBackupStartsNothing)
{
    // A plain file is created at the backup folder's path, so the folder cannot be made.
    QDir().mkpath(QFileInfo(backupsFolder()).path());
    QFile blocker(backupsFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const CSVImportAnalysisResult result = analyse({QStringLiteral("Dawn,Salon,,,Nature")});
    alerts.answers = {0};
    // The backup failure ends the call before any record is added or left pending.
    EXPECT_FALSE(importReadyRecords(result, context(), alerts));
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].style, AlertStyle::critical);
    EXPECT_EQ(alerts.requests[1].message, QStringLiteral("CSV Import Was Not Started"));
    EXPECT_TRUE(alerts.requests[1].informativeText.startsWith(
        QStringLiteral("Velorine could not create and verify the required safety backup.\n\n"
                       "No Velorine records were changed.\n\n")));
    EXPECT_EQ(counts(), (Counts{0, 0, 0}));
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(CSVImportCommitTest, AFailingFinalSaveRollsBackAndNamesTheBackup)
{
    storeSalon(QStringLiteral("Existing"));
    {
        // A trigger makes every insert into the entry table abort; the probe closes at the end of
        // the block, before the analysis runs.
        SqlProbe probe(storePath());
        probe.execute("CREATE TRIGGER refuse_entries BEFORE INSERT ON entry BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    const CSVImportAnalysisResult result = analyse({QStringLiteral("Dawn,New Salon,,,Nature")});
    alerts.answers = {0};
    EXPECT_FALSE(importReadyRecords(result, context(), alerts));
    ASSERT_EQ(alerts.requests.size(), 2);
    const AlertRequest &failure = alerts.requests[1];
    EXPECT_EQ(failure.message, QStringLiteral("CSV Import Failed"));
    ASSERT_EQ(backups().size(), 1);
    const QString backupPath = QDir(backupsFolder()).filePath(backups().first());
    // The failure text names the full path of the backup made before the save.
    EXPECT_TRUE(failure.informativeText.startsWith(
        QStringLiteral("Velorine could not complete the import.\n\n"
                       "Unsaved import changes were rolled back where the database allowed.\n"
                       "If any records were persisted before the failure, restore the verified safety backup:\n\n") +
        backupPath + QStringLiteral("\n\n")))
        << failure.informativeText.toStdString();
    // The new salon inserted before the refused entries is rolled back too, leaving only the
    // stored salon.
    EXPECT_EQ(counts(), (Counts{1, 0, 0}));
    EXPECT_FALSE(context().hasChanges());
}
