/*
 * Tests CSVImportRowResolverState, the per-row editor that lists which resolver sections a row
 * needs and offers option lists. Each choice is written into the CSVImportReviewResolution passed
 * in, so the tests inspect that resolution directly afterwards. Each test analyses
 * header-plus-record text against MemoryRecords and builds states over one row and the full row
 * list. Several states can work on the same resolution, and a bulk mapping lets a choice on one
 * row write overrides for other matching rows.
 */
#include <gtest/gtest.h>

#include "core/import/CSVImportTestSupport.h"
#include "workspaces/import/CSVImportRowResolverState.h"

namespace {

// Ten columns, ending with the FIAP reference used to match salons.
const QString heading = QStringLiteral(
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,FIAP Reference\n");

CSVImportAnalysisResult analyse(const MemoryRecords &store, const QStringList &records)
{
    return store.analyse(heading + records.join(u'\n'));
}

} // namespace

TEST(CSVImportRowResolverState, SectionsFollowTheIssueKinds)
{
    MemoryRecords store;
    // Three salons named Twin share reference F1, so a row naming Twin or carrying F1 has several
    // candidates; Matched has reference F5.
    for (const char *id : {"a", "b", "c"})
        store.addSalon(QString::fromLatin1(id), QStringLiteral("Twin"), {}, QStringLiteral("F1"));
    store.addSalon(QStringLiteral("m"), QStringLiteral("Matched"), {}, QStringLiteral("F5"));
    // Row 0 has no title; row 1 an ambiguous salon and unknown country; row 2 an unknown salon
    // name with reference F1; row 3 a matched salon with a different reference and every other
    // field invalid.
    const CSVImportAnalysisResult result = analyse(store, {
        QStringLiteral(",Salon,,,Nature"),
        QStringLiteral("A,Twin,,Atlantis,Nature"),
        QStringLiteral("A,X,,,Nature,,,,,F1"),
        QStringLiteral("A,Matched,bad,,Colour Country,Film,Won,1.5,Country X,F6"),
    });
    CSVImportReviewResolution resolution;
    // A fresh state for each row, all writing to the same resolution.
    const auto sections = [&](qsizetype index) {
        return CSVImportRowResolverState(result.rows[index], result.rows, resolution).sections();
    };
    EXPECT_EQ(sections(0), QList<CSVResolverSection>{CSVResolverSection::imageTitle});
    EXPECT_EQ(sections(1), (QList<CSVResolverSection>{CSVResolverSection::salon, CSVResolverSection::country}));
    EXPECT_EQ(sections(2), QList<CSVResolverSection>{CSVResolverSection::salon});
    // Sections come in a fixed order, with the patronage conflict first and the closing date last.
    EXPECT_EQ(sections(3),
              (QList<CSVResolverSection>{CSVResolverSection::patronageConflict, CSVResolverSection::entryClass,
                                         CSVResolverSection::imageType, CSVResolverSection::status,
                                         CSVResolverSection::score, CSVResolverSection::psaPath,
                                         CSVResolverSection::closingDate}));

    CSVImportRowResolverState first(result.rows[0], result.rows, resolution);
    // The first data row is called row 2, counting the header as row 1.
    EXPECT_EQ(first.title(), QStringLiteral("Resolve CSV Row 2"));
    EXPECT_EQ(first.imageTitleText(), QString());
    // Typed titles are stored as typed, blanks included.
    first.setImageTitleText(QStringLiteral(" typed "));
    EXPECT_EQ(resolution.imageTitleOverrides.value(result.rows[0].id), QStringLiteral(" typed "));
    EXPECT_EQ(first.imageTitleText(), QStringLiteral(" typed "));

    CSVImportRowResolverState twin(result.rows[1], result.rows, resolution);
    // Option 0 is the placeholder, then one entry per candidate in store order, then Keep as new
    // salon: with three candidates index 3 picks salon c and index 4 keeps the row as new.
    EXPECT_EQ(twin.salonOptions(), (QStringList{QStringLiteral("Choose salon"), QStringLiteral("Twin"),
                                                QStringLiteral("Twin"), QStringLiteral("Twin"),
                                                QStringLiteral("Keep as new salon")}));
    twin.chooseSalon(3);
    EXPECT_EQ(resolution.salonChoices.value(result.rows[1].id).candidate.id, QStringLiteral("c"));
    EXPECT_EQ(twin.salonIndex(), 3);
    twin.chooseSalon(4);
    EXPECT_EQ(resolution.salonChoices.value(result.rows[1].id).kind, CSVSalonChoice::Kind::keepAsNew);
    // Index 0 removes the choice instead of storing one.
    twin.chooseSalon(0);
    EXPECT_FALSE(resolution.salonChoices.contains(result.rows[1].id));

    CSVImportRowResolverState conflict(result.rows[3], result.rows, resolution);
    // With no conflict choice the index is 0; option 2 stores treatAsNew and option 0 removes it.
    EXPECT_EQ(conflict.conflictIndex(), 0);
    conflict.chooseConflict(2);
    EXPECT_EQ(resolution.conflictChoices.value(result.rows[3].id), CSVPatronageConflictChoice::treatAsNew);
    conflict.chooseConflict(0);
    EXPECT_FALSE(resolution.conflictChoices.contains(result.rows[3].id));
}

TEST(CSVImportRowResolverState, ScoresFollowTheIntegerRuleAndKeepTheirKey)
{
    const MemoryRecords store;
    const CSVImportAnalysisResult result = analyse(store, {QStringLiteral("A,S,,,Nature,,,twelve")});
    CSVImportReviewResolution resolution;
    CSVImportRowResolverState state(result.rows[0], result.rows, resolution);
    // The unparsed CSV text is shown while no override exists.
    EXPECT_EQ(state.scoreText(), QStringLiteral("twelve"));
    const QUuid id = result.rows[0].id;
    // Blanks around a number and a leading sign are accepted; decimals, letters, inner spaces and
    // empty text store an explicit empty score.
    const QList<std::pair<QString, std::optional<qint64>>> cases{
        {QStringLiteral(" 12 "), 12},     {QStringLiteral("-3"), -3},        {QStringLiteral("+7"), 7},
        {QStringLiteral("1.5"), std::nullopt}, {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("12 3"), std::nullopt}, {QString(), std::nullopt}, {QStringLiteral("   "), std::nullopt},
    };
    for (const auto &[text, value] : cases) {
        state.setScoreText(text);
        // Every set stores a key, even when the text does not parse.
        ASSERT_TRUE(resolution.scoreOverrides.contains(id)) << text.toStdString();
        EXPECT_EQ(resolution.scoreOverrides.value(id), value) << text.toStdString();
    }
    // With an empty override the text is empty, not the CSV's twelve.
    EXPECT_EQ(state.scoreText(), QString());
    state.setScoreText(QStringLiteral("12"));
    EXPECT_EQ(state.scoreText(), QStringLiteral("12"));
    // Clearing keeps the key with no value, so an explicit empty score remains rather than no
    // override.
    state.clearScore();
    EXPECT_TRUE(resolution.scoreOverrides.contains(id));
    EXPECT_EQ(resolution.scoreOverrides.value(id), std::nullopt);
}

TEST(CSVImportRowResolverState, FallbacksShowWithoutWritingAndClearsKeepTheKey)
{
    const MemoryRecords store;
    const CSVImportAnalysisResult result = analyse(store, {QStringLiteral("A,S,bad,Atlantis,Bad,Film,Won,,Bad")});
    CSVImportReviewResolution resolution;
    CSVImportRowResolverState state(result.rows[0], result.rows, resolution);
    const QUuid id = result.rows[0].id;
    // Invalid CSV values show option 0 and the closing date shows the fallback passed in; reading
    // these writes nothing to the resolution.
    EXPECT_EQ(state.entryClassIndex(), 0);
    EXPECT_EQ(state.imageTypeIndex(), 0);
    EXPECT_EQ(state.statusIndex(), 0);
    EXPECT_EQ(state.psaPathIndex(), 0);
    EXPECT_EQ(state.countryIndex(), 0);
    EXPECT_EQ(state.closingDateShown(QDate(2030, 1, 2)), QDate(2030, 1, 2));
    EXPECT_EQ(resolution, CSVImportReviewResolution());

    // Resolver PSA options start with N/A rather than Choose, so index 1 is PID Colour; country
    // options put Unselected before every country.
    EXPECT_EQ(CSVImportRowResolverState::psaPathOptions().first(), QStringLiteral("N/A"));
    EXPECT_EQ(CSVImportRowResolverState::psaPathOptions()[1], QStringLiteral("PID Colour"));
    EXPECT_EQ(CSVImportRowResolverState::countryOptions().first(), QStringLiteral("Unselected"));
    EXPECT_EQ(CSVImportRowResolverState::countryOptions().size(), Country::allCases().size() + 1);
    EXPECT_EQ(CSVImportRowResolverState::statusOptions().size(), 15);

    state.choosePSAPath(1);
    EXPECT_EQ(resolution.psaPathOverrides.value(id), PSAStarPath::pidColour);
    // Option 0 stores an explicit empty PSA path instead of removing the key.
    state.choosePSAPath(0);
    EXPECT_TRUE(resolution.psaPathOverrides.contains(id));
    EXPECT_EQ(resolution.psaPathOverrides.value(id), std::nullopt);

    // Index 1 is the first country because Unselected takes index 0; clearCountry stores an empty
    // country, shown by the x default not being returned.
    state.chooseCountry(1);
    EXPECT_EQ(resolution.countryOverrides.value(id), Country::allCases().first());
    state.clearCountry();
    EXPECT_EQ(resolution.countryOverrides.value(id, Country(QStringLiteral("x"))), std::nullopt);

    // Dates are stored through csvClosingDateOfDay; clearing keeps the key and the shown date
    // falls back again.
    state.setClosingDate(QDate(2026, 3, 1));
    EXPECT_EQ(resolution.closingDateOverrides.value(id), csvClosingDateOfDay(QDate(2026, 3, 1)));
    EXPECT_EQ(state.closingDateShown(QDate(2030, 1, 2)), QDate(2026, 3, 1));
    state.clearClosingDate();
    EXPECT_TRUE(resolution.closingDateOverrides.contains(id));
    EXPECT_EQ(state.closingDateShown(QDate(2030, 1, 2)), QDate(2030, 1, 2));
    // Choosing today while today is the shown fallback still stores it.
    state.setClosingDate(QDate(2030, 1, 2));
    EXPECT_EQ(resolution.closingDateOverrides.value(id), csvClosingDateOfDay(QDate(2030, 1, 2)));

    // Index 1 maps to print in the image type list and to acceptance in the status list.
    state.chooseImageType(1);
    EXPECT_EQ(resolution.imageTypeOverrides.value(id), ImageType::print);
    state.chooseStatus(1);
    EXPECT_EQ(resolution.statusOverrides.value(id), EntryStatus::acceptance);
}

TEST(CSVImportRowResolverState, TheClassMappingCheckbox)
{
    const MemoryRecords store;
    // Three rows name Colour, one with blanks around it, and one names Mono X.
    const CSVImportAnalysisResult result = analyse(store, {
        QStringLiteral("A,S,,,Colour"),
        QStringLiteral("B,S,,,Colour"),
        QStringLiteral("C,S,,, Colour "),
        QStringLiteral("D,S,,,Mono X"),
    });
    CSVImportReviewResolution resolution;
    CSVImportRowResolverState state(result.rows[0], result.rows, resolution);
    ASSERT_TRUE(state.hasBulkMapping(CSVBulkMappingKind::entryClass));
    EXPECT_FALSE(state.hasBulkMapping(CSVBulkMappingKind::status));
    // The count of 3 includes the row with blanks, so the match trims the text; the Mono X row
    // gets no class mapping offer.
    EXPECT_EQ(state.bulkMappingTitle(CSVBulkMappingKind::entryClass),
              QStringLiteral("Apply this class mapping to all 3 unresolved \"Colour\" rows"));
    EXPECT_FALSE(CSVImportRowResolverState(result.rows[3], result.rows, resolution)
                     .hasBulkMapping(CSVBulkMappingKind::entryClass));

    // Turning the mapping on writes nothing by itself; the next class choice writes Nature, option
    // 2, to all three Colour rows and leaves Mono X alone.
    state.setBulkMappingOn(CSVBulkMappingKind::entryClass, true);
    EXPECT_TRUE(state.isBulkMappingOn(CSVBulkMappingKind::entryClass));
    EXPECT_TRUE(resolution.entryClassOverrides.isEmpty());
    state.chooseEntryClass(2);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(resolution.entryClassOverrides.value(result.rows[index].id), EntryClass::nature) << index;
    EXPECT_FALSE(resolution.entryClassOverrides.contains(result.rows[3].id));
    // Turning it off keeps the overrides already written to the other rows.
    state.setBulkMappingOn(CSVBulkMappingKind::entryClass, false);
    EXPECT_FALSE(state.isBulkMappingOn(CSVBulkMappingKind::entryClass));
    EXPECT_EQ(resolution.entryClassOverrides.value(result.rows[1].id), EntryClass::nature);
}
