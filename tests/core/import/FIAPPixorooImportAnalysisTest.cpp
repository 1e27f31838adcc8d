/*
 * Tests the workbook import analysis: salons match by FIAP reference and then by name, and
 * section, accepted and award cells map to a class and result. Images match by exact title or by a
 * shared title word. Duplicates are found among stored projected entries and earlier rows,
 * combining marks join title words, and text derived from one shared cell is shared between rows.
 * Most tests pass analyseRows cells in the order reference, salon name, section, image name,
 * accepted and award, against the salons and images the fixture saves.
 */
#include <gtest/gtest.h>

#include "core/import/WorkbookImportTestSupport.h"
#include "import/FIAPPixorooImportReviewResolution.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class ImportAnalysis : public WorkbookImportTest
{
protected:
    // Kept so that tests can compare matched ids with the stored records.
    SalonModel *northern = nullptr;
    SalonModel *coastal = nullptr;
    SalonModel *coastalB = nullptr;
    ImageModel *misty = nullptr;

    void SetUp() override
    {
        WorkbookImportTest::SetUp();
        northern = addSalon(u"Northern Lights Salon"_s, u"2025/123"_s);
        coastal = addSalon(u"Coastal Circuit"_s, u"2025/200"_s);
        // Its reference differs from Coastal Circuit's only in the separator, so a reference with
        // those digits is ambiguous.
        coastalB = addSalon(u"Coastal Circuit B"_s, u"2025-200"_s);
        addSalon(u"Alpine Salon"_s);
        // Differs from Alpine Salon only by case and a trailing space, so that name is ambiguous.
        addSalon(u"alpine salon "_s);
        misty = addImage(u"Misty Harbour"_s);
        // Shares the word harbour with Misty Harbour, so a title of that word alone has two stored
        // candidates.
        addImage(u"Harbour Lights at Dawn"_s);
        save();
    }
};

} // namespace

TEST_F(ImportAnalysis, SalonsMatchByReferenceKeyThenByNameWithoutMixingEditions)
{
    struct Case {
        QString reference;
        QString name;
        QString key;
        QString issue;
    };
    const QString northernKey = u"existing-salon:"_s + northern->id();
    // A reference matches with its separators removed, so 2025 123 and 2025123 both find Northern
    // whatever the name. A reference of - or ? counts as none, leaving the name to match. The
    // reference straße 1 keys as STRASSE1, upper-cased with ß expanded and the space dropped,
    // while the name key keeps ß lower-cased.
    const QList<Case> cases = {
        {u"2025 123"_s, u"Another Name"_s, northernKey, {}},
        {u"2025123"_s, u"x"_s, northernKey, {}},
        {u"2025/200"_s, u"Coastal Circuit"_s, u"ambiguous-salon-fiap:2025200"_s, u"Ambiguous FIAP reference match"_s},
        {u"-"_s, u"Alpine Salon"_s, u"ambiguous-salon-name:alpine salon"_s, u"Ambiguous salon name match"_s},
        // The same salon's other year is another salon.
        {u"2026/001"_s, u"Northern Lights Salon"_s, u"new-salon-fiap:2026001"_s, {}},
        // Without a workbook reference a stored salon's name still matches.
        {u"-"_s, u" NORTHERN lights salon"_s, northernKey, {}},
        {u"?"_s, u"Stra\u00DFe Salon"_s, u"new-salon-name:stra\u00DFe salon"_s, {}},
        {u"stra\u00DFe 1"_s, u"Somewhere"_s, u"new-salon-fiap:STRASSE1"_s, {}},
    };
    for (const Case &c : cases) {
        // The snapshots hold only the stored salons; images and entries are left empty.
        const auto match = FIAPPixorooImport::matchSalon(c.name, c.reference,
                                                         FIAPPixorooImportSnapshots::fromRecords(
                                                             context().fetchSalons(), {}, {}));
        EXPECT_EQ(match.proposalID, c.key) << c.reference.toStdString();
        EXPECT_EQ(match.issue.value_or(QString()), c.issue) << c.reference.toStdString();
        // A proposal is new exactly when its key starts with new-.
        EXPECT_EQ(match.isNew, c.key.startsWith(u"new-"_s)) << c.reference.toStdString();
    }
}

TEST_F(ImportAnalysis, ANumberCellReferenceMatchesThroughTheWholeAnalysis)
{
    // The salon name differs from the stored one, yet the reference finds Northern, and the stored
    // name is shown.
    const auto result = analyseRows({{u"2025123"_s, u"Northern Lights"_s, u"OPEN COLOR"_s, u"Misty Harbour"_s, u"YES"_s}});
    const ImportProposalRow &row = result.rows.first();
    EXPECT_EQ(row.salon->matchedSalonID, northern->id());
    EXPECT_EQ(row.displaySalonName(), u"Northern Lights Salon"_s);
    EXPECT_EQ(row.image->matchedImageID, misty->id());
    EXPECT_EQ(row.entry->entryClass, EntryClass::openColour);
    EXPECT_EQ(row.entry->result, EntryStatus::acceptance);
    EXPECT_EQ(row.state, ImportMatchState::ready);
}

TEST_F(ImportAnalysis, ClassesResultsAndIssuesFollowTheWorkbookValues)
{
    struct Case {
        QString section;
        QString accepted;
        QString award;
        std::optional<EntryClass> entryClass;
        std::optional<EntryStatus> result;
        QStringList issues;
    };
    // Section and award text match without regard to case or surrounding spaces, and an accented
    // award still matches; a section of 16 or a blank one is reported as not supplied rather than
    // unrecognised. No rejects whatever the award, an award naming no known result leaves the
    // result empty with an Award issue, and a numeric award keeps acceptance.
    const QList<Case> cases = {
        {u"OPEN COLOR"_s, u"YES"_s, {}, EntryClass::openColour, EntryStatus::acceptance, {}},
        {u" landscape "_s, u"yes"_s, {}, EntryClass::scapes, EntryStatus::acceptance, {}},
        {u"Colour"_s, u"YES"_s, {}, std::nullopt, EntryStatus::acceptance, {u"Unrecognised Entry Class: Colour"_s}},
        {u"16"_s, u"YES"_s, {}, std::nullopt, EntryStatus::acceptance, {u"Entry Class not supplied by Pixoroo"_s}},
        {u""_s, u"YES"_s, {}, std::nullopt, EntryStatus::acceptance, {u"Entry Class not supplied by Pixoroo"_s}},
        {u"Nature"_s, u"no"_s, u"FIAP Silver Medal"_s, EntryClass::nature, EntryStatus::rejected, {}},
        {u"Nature"_s, u"YES"_s, u"FIAP Ribbon"_s, EntryClass::nature, std::nullopt, {u"Award: FIAP Ribbon"_s}},
        {u"Nature"_s, u"YES"_s, u"Salon Diploma"_s, EntryClass::nature, EntryStatus::diploma, {}},
        {u"Nature"_s, u"YES"_s, u"Salon DIPL\u00D4MA and gold medal"_s, EntryClass::nature, EntryStatus::diploma, {}},
        {u"Nature"_s, u"YES"_s, u"IAAP and FIAP Gold Medal"_s, EntryClass::nature, EntryStatus::fiapGoldMedal, {}},
        {u"Nature"_s, u"YES"_s, u"Gold Medal"_s, EntryClass::nature, std::nullopt, {u"Award: Gold Medal"_s}},
        {u"Nature"_s, u"YES"_s, u" 16 "_s, EntryClass::nature, EntryStatus::acceptance, {}},
        {u"Nature"_s, u""_s, u""_s, EntryClass::nature, std::nullopt, {u"Accepted value not recognised: "_s}},
        {u"Nature"_s, u"maybe"_s, u""_s, EntryClass::nature, std::nullopt, {u"Accepted value not recognised: maybe"_s}},
        {u"Monochrome"_s, u"YES"_s, u"PSA trophy"_s, EntryClass::openMono, EntryStatus::trophy, {}},
    };
    // Each case is analysed alone, with reference 2025/123 and image Misty Harbour.
    for (const Case &c : cases) {
        const auto result = analyseRows({{u"2025/123"_s, u"N"_s, c.section, u"Misty Harbour"_s, c.accepted, c.award}});
        const ImportProposalRow &row = result.rows.first();
        const std::string what = (c.section + u" / "_s + c.accepted + u" / "_s + c.award).toStdString();
        EXPECT_EQ(row.entry->entryClass, c.entryClass) << what;
        EXPECT_EQ(row.entry->result, c.result) << what;
        EXPECT_EQ(issueMessages(row), c.issues) << what;
        // A row needs review exactly when it has issues, and the raw award is kept as given.
        EXPECT_EQ(row.state, c.issues.isEmpty() ? ImportMatchState::ready : ImportMatchState::needsReview) << what;
        EXPECT_EQ(row.entry->rawAward, c.award) << what;
    }
}

TEST_F(ImportAnalysis, ImagesMatchExactlyOrProposeTheFirstWordMatch)
{
    // The first title matches Misty Harbour after trimming and ignoring case; Harbour alone
    // matches no title exactly but shares a word with both stored titles; Entry Class shares no
    // word.
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"  misty HARBOUR "_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Entry Class"_s, u"YES"_s},
    });
    EXPECT_EQ(result.rows[0].image->matchedImageID, misty->id());
    const ImportProposalRow &word = result.rows[1];
    EXPECT_TRUE(word.image->isNew);
    EXPECT_EQ(word.image->proposalID, u"new-image:harbour"_s);
    // The stored image sharing a word is offered, not matched: the row proposes a new image and
    // needs review with an imageMatch issue.
    EXPECT_EQ(word.image->possibleMatchID, misty->id());
    EXPECT_EQ(issueMessages(word), QStringList{u"Possible image match: Misty Harbour"_s});
    EXPECT_EQ(word.issues.first().kind, ImportIssueKind::imageMatch);
    EXPECT_EQ(word.displayImageTitle(), u"Harbour"_s);
    EXPECT_EQ(word.state, ImportMatchState::needsReview);
    // A title sharing no word is simply new, without review.
    EXPECT_EQ(result.rows[2].state, ImportMatchState::new_);
}

TEST_F(ImportAnalysis, DuplicatesAreStoredProjectedImagesOnly)
{
    // Misty Harbour is stored at Northern as a projected image and at Coastal as a print.
    addEntry(misty, northern, u"Nature"_s, u"PI"_s);
    addEntry(misty, coastal, u"Nature"_s, u"Pr"_s);
    save();
    const auto result = analyseRows({
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s, u"Odd award"_s},
        {u"-"_s, u"Coastal Circuit"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    // Rows 0, 2 and 3 repeat the stored projected entry at Northern and are skipped with their
    // issues kept; row 1 reaches Coastal by name, where the stored entry is a print, so it is not
    // a duplicate.
    EXPECT_EQ(result.rows[0].state, ImportMatchState::duplicateSkip);
    EXPECT_EQ(issueMessages(result.rows[0]), QStringList{u"Award: Odd award"_s}); // the issue stays
    EXPECT_EQ(result.rows[1].state, ImportMatchState::ready);                    // the stored one is a print
    EXPECT_EQ(result.rows[2].state, ImportMatchState::duplicateSkip);
    EXPECT_EQ(result.summary.duplicateEntries, 3);
    // One key for each of the two stored entries.
    EXPECT_EQ(result.existingEntryKeys.size(), 2);
}

TEST_F(ImportAnalysis, TheSummaryCountsDistinctProposals)
{
    // Rows 0 and 1 give one reference in two spellings, so their differing names still make one
    // new salon, and Fresh one new image; the class Colour sends row 3 to review, leaving three
    // proposed entries.
    const auto result = analyseRows({
        {u"2026/001"_s, u"New Salon"_s, u"Nature"_s, u"Fresh"_s, u"YES"_s},
        {u"2026-001"_s, u"New Salon (renamed)"_s, u"Street"_s, u"Fresh"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Colour"_s, u"Misty Harbour"_s, u"YES"_s},
    });
    const ImportAnalysisSummary &s = result.summary;
    EXPECT_EQ(s.proposedNewSalons, 1);
    EXPECT_EQ(s.proposedNewImages, 1);
    EXPECT_EQ(s.existingSalonsMatched, 1);
    EXPECT_EQ(s.existingImagesMatched, 1);
    EXPECT_EQ(s.proposedNewEntries, 3);
    EXPECT_EQ(s.recordsNeedingReview, 1);
    EXPECT_EQ(s.duplicateEntries, 0);
    EXPECT_EQ(result.rows[0].issueText(), QString());
    // The displayed reference is the workbook text, not its key.
    EXPECT_EQ(result.rows[0].displayFIAPReference(), u"2026/001"_s);
}

TEST_F(ImportAnalysis, MarksBelongToTheWordTheyFollowWhenTitlesAreCompared)
{
    // Yoruba with tone marks that have no precomposed form, Devanagari and Thai vowel signs.
    const QString eko = u"\u1EB8\u0300k\u1ECD\u0301"_s;
    const QString ko = u"K\u1ECD"_s;
    addImage(eko);
    ImageModel *koBridge = addImage(ko + u" Bridge"_s);
    addImage(u"\u0928\u0926\u0940"_s);
    addImage(u"\u0E14\u0E35"_s);
    save();
    struct Case {
        QString title;
        std::optional<QString> possibleMatchID;
    };
    // A title that is a whole word of a stored title, marks included, is a possible match; a
    // letter without the mark that follows it in the stored title is a different word and matches
    // nothing.
    const QList<Case> cases = {
        {ko, koBridge->id()},
        {u"\u0928\u0926"_s, std::nullopt},
        {u"\u0E14"_s, std::nullopt},
        {u"\u1EB8"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        const auto result = analyseRows({{u"2025/123"_s, u"N"_s, u"Nature"_s, c.title, u"YES"_s}});
        const ImportProposalRow &row = result.rows.first();
        EXPECT_TRUE(row.image->isNew) << c.title.toStdString();
        EXPECT_EQ(row.image->possibleMatchID, c.possibleMatchID) << c.title.toStdString();
        EXPECT_EQ(row.state, c.possibleMatchID ? ImportMatchState::needsReview : ImportMatchState::new_)
            << c.title.toStdString();
    }

    // Word sets are lower-cased and keep each mark with the letter it follows; a mark after a
    // space is dropped.
    const QList<std::pair<QString, QSet<QString>>> words = {
        {eko + u" "_s + ko, {u"\u1EB9\u0300k\u1ECD\u0301"_s, u"k\u1ECD"_s}},
        {u"\u0928\u0926\u0940 \u0924\u091F"_s, {u"\u0928\u0926\u0940"_s, u"\u0924\u091F"_s}},
        {u"\u0E14\u0E35"_s, {u"\u0E14\u0E35"_s}},
        // A mark after a space has no word to continue.
        {u"a \u0301b"_s, {u"a"_s, u"b"_s}},
    };
    for (const auto &[title, expected] : words)
        EXPECT_EQ(FIAPPixorooImport::titleWordSet(title), expected) << title.toStdString();
}

TEST_F(ImportAnalysis, RowsRepeatingTheEntryOfAnEarlierReadyRowAreDuplicates)
{
    // Rows 1 and 2 repeat row 0's entry through another reference spelling, a spaced title and a
    // name-only match. Row 3 differs in class, and row 5 repeats ready row 4 despite another
    // result. Row 6 also repeats row 4 but stays under review because of its award.
    auto result = analyseRows({
        {u"2026002"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
        {u"2026/002"_s, u"Fjord Salon"_s, u"Nature"_s, u" ice"_s, u"YES"_s},
        // No reference: the import finds the salon made for the first row by its name.
        {u"-"_s, u"fjord salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
        {u"2026002"_s, u"Fjord Salon"_s, u"Street"_s, u"Ice"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"NO"_s},
        {u"2025/123"_s, u"N"_s, u"Nature"_s, u"Misty Harbour"_s, u"YES"_s, u"Odd award"_s},
        // Another edition of the salon is another salon.
        {u"2026/003"_s, u"Fjord Salon"_s, u"Nature"_s, u"Ice"_s, u"YES"_s},
    });
    const QList<ImportMatchState> states = {
        ImportMatchState::new_,          ImportMatchState::duplicateSkip, ImportMatchState::duplicateSkip,
        ImportMatchState::new_,          ImportMatchState::ready,         ImportMatchState::duplicateSkip,
        ImportMatchState::needsReview,   ImportMatchState::new_,
    };
    ASSERT_EQ(result.rows.size(), states.size());
    for (qsizetype index = 0; index < states.size(); ++index) {
        EXPECT_EQ(result.rows[index].state, states[index]) << index;
        EXPECT_EQ(result.rows[index].entry->isDuplicate, states[index] == ImportMatchState::duplicateSkip) << index;
    }
    // The new entries are rows 0, 3, 4 and 7, and the duplicates are rows 1, 2 and 5.
    EXPECT_EQ(result.summary.proposedNewEntries, 4);
    EXPECT_EQ(result.summary.duplicateEntries, 3);
    EXPECT_EQ(result.summary.recordsNeedingReview, 1);

    // Settling the row under review makes it repeat the earlier ready row; reviewing again changes
    // nothing that was already decided.
    FIAPPixorooImportReviewResolution review;
    // Settling the result clears the award issue, so row 6 joins row 4's entry as a duplicate
    // while the new entry count stays 4.
    review.setResult(EntryStatus::acceptance, result.rows[6]);
    const ImportAnalysisResult reviewed = review.apply(result);
    EXPECT_EQ(reviewed.rows[6].state, ImportMatchState::duplicateSkip);
    EXPECT_EQ(reviewed.summary.duplicateEntries, 4);
    EXPECT_EQ(reviewed.summary.proposedNewEntries, 4);
    // Applying the review to its own output must leave every state as it was.
    const ImportAnalysisResult again = review.apply(reviewed);
    for (qsizetype index = 0; index < states.size(); ++index)
        EXPECT_EQ(again.rows[index].state, reviewed.rows[index].state) << index;
}

TEST(ImportAnalysisWords, TitleWordSetsAreLowerCasedRunsOfLettersAndNumbers)
{
    // Punctuation and spaces split words, the repeated harbour collapses, digits count as words,
    // and text with no letters or digits gives an empty set; e followed by a combining acute comes
    // out as the precomposed é.
    EXPECT_EQ(FIAPPixorooImport::titleWordSet(u"Harbour, at DAWN (2) harbour"_s),
              (QSet<QString>{u"harbour"_s, u"at"_s, u"dawn"_s, u"2"_s}));
    EXPECT_TRUE(FIAPPixorooImport::titleWordSet(u" -- "_s).isEmpty());
    EXPECT_EQ(FIAPPixorooImport::titleWordSet(u"Cafe\u0301 \u00E9t\u00E9"_s),
              (QSet<QString>{u"caf\u00E9"_s, u"\u00E9t\u00E9"_s}));
}

TEST_F(ImportAnalysis, RowsRepeatingOneTextShareWhatTheAnalysisMakesOfIt)
{
    // The rows hold one text each for the salon, title, section and award, as the cells naming one
    // shared string do: what the analysis derives from them is made once and shared, not copied
    // for each row.
    const QString salon = u" Northern Lights Salon "_s;
    const QString title = u" Misty Harbour "_s;
    const QString section = u" Seascapes "_s;
    const QString award = u" Judge's Choice "_s;
    FIAPPixorooWorkbookReading reading;
    // Every row holds the same salon, title, section and award strings but a reference of its own.
    for (int index = 0; index < 3; ++index) {
        ImportSourceRow row;
        row.id = QUuid::createUuid();
        row.rowNumber = quint64(index + 2);
        row.value(PixorooHeading::patronage) = u"2025/%1"_s.arg(index);
        row.value(PixorooHeading::salonName) = salon;
        row.value(PixorooHeading::imageName) = title;
        row.value(PixorooHeading::sectionName) = section;
        row.value(PixorooHeading::award) = award;
        reading.rows.append(row);
    }
    // rowsRead is set to the number of rows built.
    reading.rowsRead = reading.rows.size();
    const ImportAnalysisResult result =
        FIAPPixorooImport::analyse(u"results.xlsx"_s, reading, context().fetchSalons(),
                                   context().fetchImages(), context().fetchEntries());
    ASSERT_EQ(result.rows.size(), 3);
    const ImportProposalRow &first = result.rows[0];
    EXPECT_EQ(first.image->sourceTitle, u"Misty Harbour"_s);
    EXPECT_EQ(issueMessages(first),
              (QStringList{u"Unrecognised Entry Class: Seascapes"_s, u"Award: Judge's Choice"_s}));
    for (const ImportProposalRow &row : result.rows) {
        // constData compares storage, not text: equal pointers show that the derived strings are
        // shared rather than copied.
        EXPECT_EQ(row.salon->sourceName.constData(), first.salon->sourceName.constData());
        EXPECT_EQ(row.image->sourceTitle.constData(), first.image->sourceTitle.constData());
        EXPECT_EQ(row.image->proposalID.constData(), first.image->proposalID.constData());
        EXPECT_EQ(row.image->normalizedTitle.constData(), first.image->normalizedTitle.constData());
        EXPECT_EQ(row.entry->rawEntryClass.constData(), first.entry->rawEntryClass.constData());
        ASSERT_EQ(row.issues.size(), 2);
        EXPECT_EQ(row.issues[0].message.constData(), first.issues[0].message.constData());
        EXPECT_EQ(row.issues[1].message.constData(), first.issues[1].message.constData());
    }
    // Each row's issues are its own, with identifiers of their own.
    EXPECT_NE(result.rows[1].issues[0].id, first.issues[0].id);
    // Each reference keys its own salon: the salons differ, and share nothing they should not.
    EXPECT_NE(result.rows[0].salon->proposalID, result.rows[1].salon->proposalID);
}
