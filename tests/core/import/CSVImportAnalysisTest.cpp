/*
 * Runs the whole analysis over CSV text through MemoryRecords from the test support, which holds
 * whatever salons, images and entries a test adds, and checks each row's salon, image and entry
 * proposals, its state and issues, and the summary counts. Files are built from one fixed heading
 * plus positional records, and a short record leaves its trailing columns blank. The tests cover
 * how keys of new salons are formed, how stored salons are matched by reference, name and closing
 * day, how duplicates are found inside the file and against the store, and the order of a row's
 * issues.
 */
#include <gtest/gtest.h>

#include "CSVImportTestSupport.h"
#include "settings/CSVFieldGuide.h"

namespace {

// The heading has eleven columns, without the Notes column of the commit tests; records fill them
// by position, so a record's tenth field is its FIAP Reference.
const QString heading = QStringLiteral(
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,FIAP Reference,"
    "PSA Reference\n");

// A file of the heading line and the given records.
QString file(const QStringList &records)
{
    // The heading already ends in a newline, so joining puts one line break between records and
    // none after the last.
    return heading + records.join(u'\n');
}

} // namespace

TEST(CSVImportAnalysis, TheSettingsExampleFileProposesTwoNewSalonsAgainstAnEmptyStore)
{
    const MemoryRecords store;
    const CSVImportAnalysisResult result = store.analyse(QString::fromUtf8(CSVFieldGuide::exampleCSV()));
    ASSERT_EQ(result.rows.size(), 2);
    EXPECT_EQ(result.rows[0].state, CSVImportState::newRecord);
    EXPECT_EQ(result.rows[1].state, CSVImportState::newRecord);
    EXPECT_EQ(result.rows[0].salon->proposalID, QStringLiteral("new-salon-FIAP:2026265"));
    // With no reference, the key falls back to the lower-cased salon name joined by a bar to a
    // closing-date part.
    EXPECT_EQ(result.rows[1].salon->proposalID, QStringLiteral("new-salon-name:another salon|811036800.0"));
    EXPECT_EQ(result.rows[1].entry->score, 12);
    EXPECT_EQ(result.summary.proposedNewSalons, 2);
    EXPECT_EQ(result.summary.proposedNewEntries, 2);
}

TEST(CSVImportAnalysis, KeysOfNewRecords)
{
    const MemoryRecords store;
    const CSVImportAnalysisResult result = store.analyse(file({
        QStringLiteral(",Bristol International,,,Nature"),
        QStringLiteral("A,S1,,,Nature,,,,,AB-12 ,p/1"),
        QStringLiteral("B,S2,,,Nature,,,,,ab 12,p 1"),
        QStringLiteral("C,S3,,,Nature,,,,, - ,  P/1 x "),
        QStringLiteral("D,S4,2001-01-02,,Nature,,,,,-,"),
    }));
    ASSERT_EQ(result.rows.size(), 5);
    EXPECT_EQ(result.rows[0].image->proposalID, QStringLiteral("new-image:"));
    EXPECT_TRUE(result.rows[0].image->isNew);
    EXPECT_EQ(result.rows[0].image->sourceTitle, QString());
    EXPECT_EQ(result.rows[0].salon->proposalID, QStringLiteral("new-salon-name:bristol international|no-date"));
    // FIAP references differing in punctuation, spacing and case share a key; PSA ones do not.
    EXPECT_EQ(result.rows[1].salon->proposalID, QStringLiteral("new-salon-FIAP:AB12"));
    // AB-12 with a trailing space and ab 12 both reduce to AB12; these rows' PSA references are
    // not used because a FIAP key takes precedence.
    EXPECT_EQ(result.rows[2].salon->proposalID, QStringLiteral("new-salon-FIAP:AB12"));
    // A FIAP reference of punctuation only is not given.
    EXPECT_EQ(result.rows[3].salon->proposalID, QStringLiteral("new-salon-PSA:p/1 x"));
    EXPECT_EQ(result.rows[4].salon->proposalID, QStringLiteral("new-salon-name:s4|86400.0"));
    // Rows 1 and 2 share one proposal, so five rows give four salons.
    EXPECT_EQ(result.summary.proposedNewSalons, 4);
}

TEST(CSVImportAnalysis, SalonsMatchByReferenceThenByName)
{
    MemoryRecords store;
    // In these calls the third argument is a closing date, the fourth a FIAP reference and the
    // fifth a PSA reference.
    store.addSalon(QStringLiteral("bristol"), QStringLiteral("Bristol International"), {}, QStringLiteral("AB/12"));
    store.addSalon(QStringLiteral("p77-a"), QStringLiteral("Alpha"), {}, {}, QStringLiteral("P-77"));
    store.addSalon(QStringLiteral("p77-b"), QStringLiteral("Beta"), {}, {}, QStringLiteral("p-77"));
    store.addSalon(QStringLiteral("accent"), QStringLiteral("Salon de Paris"));
    const CSVImportAnalysisResult result = store.analyse(file({
        QStringLiteral("A,Any Name,,,Nature,,,,,ab-12"),
        QStringLiteral("B,bristol international,,,Nature,,,,,AB/99"),
        QStringLiteral("C,Gamma,,,Nature,,,,,,P-77"),
        QStringLiteral("D,Salon dè Paris,,,Nature"),
        QStringLiteral("E,Somewhere,,,Nature,,,,,-,  "),
    }));
    ASSERT_EQ(result.rows.size(), 5);

    const CSVSalonProposal &byReference = *result.rows[0].salon;
    // Any Name is ignored: ab-12 reduces to the same key as the stored AB/12, so the reference
    // decides the match over the name.
    EXPECT_EQ(byReference.matchedSalonID, QStringLiteral("bristol"));
    EXPECT_EQ(byReference.proposalID, QStringLiteral("existing-salon:bristol"));
    EXPECT_EQ(byReference.matchedSalonName, QStringLiteral("Bristol International"));
    EXPECT_TRUE(result.rows[0].issues.isEmpty());

    // This row matches by name regardless of case, but its FIAP reference reduces to AB99 against
    // the stored AB12, so it is held for review.
    EXPECT_EQ(result.rows[1].salon->matchedSalonID, QStringLiteral("bristol"));
    EXPECT_EQ(messagesOf(result.rows[1]), QStringList{QStringLiteral("FIAP reference conflicts with matched salon")});
    EXPECT_EQ(result.rows[1].issues[0].kind, CSVImportIssueKind::referenceConflict);
    EXPECT_EQ(result.rows[1].state, CSVImportState::needsReview);

    const CSVSalonProposal &ambiguous = *result.rows[2].salon;
    EXPECT_EQ(messagesOf(result.rows[2]), QStringList{QStringLiteral("Ambiguous PSA reference match")});
    // Both salons whose PSA references differ only in case are candidates, in the order added; the
    // row matches neither, is not new, and keeps a new-salon key built from its PSA reference.
    ASSERT_EQ(ambiguous.candidateSalons.size(), 2);
    EXPECT_EQ(ambiguous.candidateSalons[0].id, QStringLiteral("p77-a"));
    EXPECT_EQ(ambiguous.candidateSalons[1].id, QStringLiteral("p77-b"));
    EXPECT_FALSE(ambiguous.isNew);
    EXPECT_FALSE(ambiguous.matchedSalonID);
    EXPECT_EQ(ambiguous.proposalID, QStringLiteral("new-salon-PSA:p-77"));

    EXPECT_TRUE(result.rows[3].salon->isNew) << "an accent keeps names apart";
    // A dash and a blank reference count as absent and the name is unknown, so the salon is new.
    EXPECT_TRUE(result.rows[4].salon->isNew);

    // Rows 0 and 1 both resolve to bristol, yet one existing salon is counted.
    EXPECT_EQ(result.summary.existingSalonsMatched, 1);
    EXPECT_EQ(result.summary.recordsNeedingReview, 2);
    // Stored salons are listed in the order added, each with its PSA reference as stored rather
    // than reduced.
    ASSERT_EQ(result.existingSalons.size(), 4);
    EXPECT_EQ(result.existingSalons[1].psaReference, QStringLiteral("P-77"));
}

TEST(CSVImportAnalysis, SameNamedSalonsAreNarrowedByTheLocalClosingDay)
{
    MemoryRecords store;
    // Both stored salons close at 15:20 while row dates parse to noon, so matching compares the
    // local calendar day, not the instant.
    store.addSalon(QStringLiteral("2025"), QStringLiteral("Bristol International"), local(2025, 3, 1, 15, 20));
    store.addSalon(QStringLiteral("2026"), QStringLiteral("Bristol International"), local(2026, 3, 1, 15, 20));
    store.addSalon(QStringLiteral("single"), QStringLiteral("Bath Salon"), local(2025, 3, 1, 15, 20));
    const CSVImportAnalysisResult result = store.analyse(file({
        QStringLiteral("A,Bristol International,01/03/2026,,Nature"),
        QStringLiteral("B,Bristol International,,,Nature"),
        QStringLiteral("C,Bristol International,01/03/2027,,Nature"),
        QStringLiteral("D,Bath Salon,01/03/2026,,Nature"),
    }));
    ASSERT_EQ(result.rows.size(), 4);
    EXPECT_EQ(result.rows[0].salon->matchedSalonID, QStringLiteral("2026"));
    EXPECT_EQ(messagesOf(result.rows[1]), QStringList{QStringLiteral("Ambiguous salon name match")});
    EXPECT_EQ(result.rows[1].salon->candidateSalons.size(), 2);
    // A date matching neither same-named salon makes a new salon rather than an ambiguity.
    EXPECT_TRUE(result.rows[2].salon->isNew);
    // With only one salon of that name the date is not compared, so a different year still
    // matches.
    EXPECT_EQ(result.rows[3].salon->matchedSalonID, QStringLiteral("single"));
}

TEST(CSVImportAnalysis, DuplicatesWithinTheFileAndAgainstTheStore)
{
    MemoryRecords store;
    SalonModel *salon = store.addSalon(QStringLiteral("s"), QStringLiteral("Stored Salon"));
    ImageModel *dawn = store.addImage(QStringLiteral("dawn-1"), QStringLiteral("Dawn"));
    store.addImage(QStringLiteral("dawn-2"), QStringLiteral("Dawn"));
    store.addEntry(salon, dawn, QStringLiteral("Nature"), QStringLiteral("PI"));
    const CSVImportAnalysisResult result = store.analyse(file({
        QStringLiteral("Mist,New Salon,,,Nature"),
        QStringLiteral("mist ,new salon,,,nature"),
        QStringLiteral("MIST,New Salon,,,Nature"),
        QStringLiteral("Mist,New Salon,,,Nature,Pr"),
        QStringLiteral(" DAWN ,Stored Salon,,,Nature,,Acc"),
        QStringLiteral("Dawn,Stored Salon,,,Nature"),
        QStringLiteral("Mist,New Salon,,,"),
        QStringLiteral("Mist,New Salon,,,"),
    }));
    ASSERT_EQ(result.rows.size(), 8);
    // Rows 1 and 2 repeat row 0 in other case and spacing, and row 3 differs only in image type so
    // it is new. Rows 4 and 5 repeat the stored entry, a blank image type standing for the stored
    // PI. Rows 6 and 7 lack an Entry Class.
    const QList<CSVImportState> states{CSVImportState::newRecord,     CSVImportState::duplicateSkip,
                                       CSVImportState::duplicateSkip, CSVImportState::newRecord,
                                       CSVImportState::duplicateSkip, CSVImportState::duplicateSkip,
                                       CSVImportState::needsReview,   CSVImportState::needsReview};
    for (qsizetype index = 0; index < states.size(); ++index) {
        EXPECT_EQ(result.rows[index].state, states[index]) << "row " << index;
        // Every row, even one under review, carries an entry proposal, and only skipped rows are
        // flagged duplicate, so the identical rows 6 and 7 are not.
        EXPECT_EQ(result.rows[index].entry->isDuplicate, states[index] == CSVImportState::duplicateSkip);
    }
    // Of the two stored images titled Dawn the row resolves to dawn-1, and its single issue does
    // not stop the duplicate skip.
    EXPECT_EQ(result.rows[4].image->matchedImageID, QStringLiteral("dawn-1"));
    EXPECT_TRUE(result.rows[4].issues.size() == 1);
    EXPECT_EQ(messagesOf(result.rows[6]), QStringList{QStringLiteral("Entry Class is required")});

    const CSVImportSummary &summary = result.summary;
    // New Salon and Mist are each proposed once despite several rows, and new entries count only
    // rows 0 and 3.
    EXPECT_EQ(summary.proposedNewSalons, 1);
    EXPECT_EQ(summary.proposedNewImages, 1);
    EXPECT_EQ(summary.existingSalonsMatched, 1);
    EXPECT_EQ(summary.existingImagesMatched, 1);
    EXPECT_EQ(summary.proposedNewEntries, 2);
    EXPECT_EQ(summary.duplicateEntries, 4);
    EXPECT_EQ(summary.recordsNeedingReview, 2);
    ASSERT_EQ(result.existingEntryKeys.size(), 1);
    EXPECT_EQ(result.existingEntryKeys[0],
              (CSVImportEntryIdentity{QStringLiteral("dawn-1"), QStringLiteral("s"), QStringLiteral("Nature"),
                                      QStringLiteral("PI")}));
}

TEST(CSVImportAnalysis, ThreeRowsOfOneNewSalonImageAndClass)
{
    const MemoryRecords store;
    const CSVImportAnalysisResult result = store.analyse(file({
        QStringLiteral("Mist,New Salon,,,Nature"),
        QStringLiteral("Mist,New Salon,,,Nature"),
        QStringLiteral("Mist,New Salon,,,Nature"),
    }));
    ASSERT_EQ(result.rows.size(), 3);
    EXPECT_EQ(result.rows[0].state, CSVImportState::newRecord);
    EXPECT_EQ(result.rows[1].state, CSVImportState::duplicateSkip);
    EXPECT_EQ(result.rows[2].state, CSVImportState::duplicateSkip);
    EXPECT_EQ(result.summary.proposedNewSalons, 1);
    EXPECT_EQ(result.summary.proposedNewImages, 1);
    EXPECT_EQ(result.summary.proposedNewEntries, 1);
    EXPECT_EQ(result.summary.duplicateEntries, 2);
}

TEST(CSVImportAnalysis, ARowWithEveryFaultListsItsIssuesInStepOrder)
{
    MemoryRecords store;
    store.addSalon(QStringLiteral("x"), QStringLiteral("Matched"), {}, QStringLiteral("F1"), QStringLiteral("P1"));
    store.addSalon(QStringLiteral("y"), QStringLiteral("Twin"));
    store.addSalon(QStringLiteral("z"), QStringLiteral("Twin"));
    const CSVImportAnalysisResult result = store.analyse(file({
        QStringLiteral(" ,Salon,31/02/2026,Atlantis,Bad,Film,Won,1.5,PID"),
        QStringLiteral("Title, ,,,Nature"),
        QStringLiteral(",Matched,,,,,,,,F1,P2"),
        QStringLiteral("Title,Twin,,Atlantis,Nature"),
    }));
    ASSERT_EQ(result.rows.size(), 4);
    // Field issues come first, one per faulty field in column order from title to PSA path; the
    // salon name itself passes.
    EXPECT_EQ(messagesOf(result.rows[0]),
              (QStringList{QStringLiteral("Image Title is required"),
                           QStringLiteral("Closing Date not recognised: 31/02/2026"),
                           QStringLiteral("Country not recognised: Atlantis"),
                           QStringLiteral("Entry Class not recognised: Bad"),
                           QStringLiteral("Image Type not recognised: Film"),
                           QStringLiteral("Status not recognised: Won"),
                           QStringLiteral("Score is not a valid integer: 1.5"),
                           QStringLiteral("PSA Path not recognised: PID")}));
    // The summary joins the eight messages with semicolons, giving seven separators.
    EXPECT_EQ(result.rows[0].issueSummary().count(QStringLiteral("; ")), 7);
    EXPECT_EQ(messagesOf(result.rows[1]), QStringList{QStringLiteral("Salon Name is required")});
    // A blank Image Type or Status raises no issue; salon-matching issues follow the field issues,
    // here the row's P2 against the stored P1 after F1 matched salon x.
    EXPECT_EQ(messagesOf(result.rows[2]),
              (QStringList{QStringLiteral("Image Title is required"), QStringLiteral("Entry Class is required"),
                           QStringLiteral("PSA reference conflicts with matched salon")}));
    // The name matches two stored Twin salons, and that is reported after the country issue.
    EXPECT_EQ(messagesOf(result.rows[3]),
              (QStringList{QStringLiteral("Country not recognised: Atlantis"),
                           QStringLiteral("Ambiguous salon name match")}));
}
