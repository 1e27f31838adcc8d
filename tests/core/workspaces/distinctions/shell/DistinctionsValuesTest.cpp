/*
 * Checks the value types of the distinctions workspace. Stored texts must parse back into
 * sections, patronage filters, workspaces and review tabs only on an exact, case-sensitive match.
 * Sections and workspaces must convert to and from the application's own enums by raw value. The
 * tests also check labels, symbol names and the British date formatters, including the time-zone
 * shift and an invalid date.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTimeZone>

#include "support/TestSupport.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"
#include "workspaces/distinctions/shared/DistinctionsSection.h"
#include "workspaces/distinctions/shell/DistinctionsWorkspace.h"
#include "workspaces/distinctions/fiap/FIAPEmbeddedReviewTab.h"
#include "workspaces/distinctions/league/LeaguePatronageFilter.h"

TEST(DistinctionsValues, StoredTextsParseExactlyAndCaseSensitively)
{
    struct Case {
        QString text;
        std::optional<DistinctionsSection> section;
        std::optional<LeaguePatronageFilter> filter;
    };
    // Each row gives a text and what each enum should parse it to. "All" is a filter value with no
    // matching section. Lower case, leading or trailing spaces and the null string parse to
    // nothing.
    const Case cases[] = {
        {QStringLiteral("FIAP"), DistinctionsSection::fiap, LeaguePatronageFilter::fiap},
        {QStringLiteral("UKICPG"), DistinctionsSection::ukicpg, LeaguePatronageFilter::ukicpg},
        {QStringLiteral("fiap"), std::nullopt, std::nullopt},
        {QStringLiteral(" FIAP"), std::nullopt, std::nullopt},
        {QStringLiteral("FIAP "), std::nullopt, std::nullopt},
        {QString(), std::nullopt, std::nullopt},
        {QStringLiteral("All"), std::nullopt, LeaguePatronageFilter::all},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(fromRawValue<DistinctionsSection>(c.text), c.section);
        EXPECT_EQ(fromRawValue<LeaguePatronageFilter>(c.text), c.filter);
    }
    EXPECT_EQ(fromRawValue<DistinctionsWorkspace>(QStringLiteral("League Tables")), DistinctionsWorkspace::leagueTables);
    EXPECT_EQ(fromRawValue<DistinctionsWorkspace>(QStringLiteral("league tables")), std::nullopt);
    EXPECT_EQ(fromRawValue<FIAPEmbeddedReviewTab>(QStringLiteral("Validation")), FIAPEmbeddedReviewTab::validation);
    EXPECT_EQ(fromRawValue<FIAPEmbeddedReviewTab>(QStringLiteral("eligible")), std::nullopt);
}

TEST(DistinctionsValues, SectionsAndWorkspacesConvertToTheApplicationsByRawValue)
{
    for (DistinctionsSection section : allCases<DistinctionsSection>()) {
        // The application's enum must carry the same raw value for every section, so converting
        // there and back returns the section unchanged.
        EXPECT_EQ(rawValue(toAppDistinctionSection(section)), rawValue(section));
        EXPECT_EQ(fromAppDistinctionSection(toAppDistinctionSection(section)), section);
    }
    EXPECT_EQ(toAppDistinctionsWorkspace(DistinctionsWorkspace::leagueTables), AppDistinctionsWorkspace::leagueTables);
    EXPECT_EQ(fromAppDistinctionsWorkspace(AppDistinctionsWorkspace::progress), DistinctionsWorkspace::progress);
    // The button label is singular while the sidebar header is plural for the same workspace.
    EXPECT_EQ(buttonLabel(DistinctionsWorkspace::leagueTables), QStringLiteral("League Table"));
    EXPECT_EQ(sidebarHeader(DistinctionsWorkspace::leagueTables), QStringLiteral("League Tables"));
    // UKICPG has no symbol name, so systemImage gives an empty optional rather than an empty
    // string.
    EXPECT_EQ(systemImage(DistinctionsSection::ukicpg), std::nullopt);
    EXPECT_EQ(systemImage(DistinctionsSection::bpe), QStringLiteral("crown"));
}

TEST(DistinctionsValues, BritishDatesUseEnglishMonthsAndTheLocalDay)
{
    const QDateTime thirdOfMarch(QDate(2025, 3, 3), QTime(12, 0), Qt::UTC);
    // At noon UTC the date is 3 March in London as well, so these three checks cover only the
    // formats: zero-padded numeric, full month name and short month name.
    EXPECT_EQ(numericDateFormatter().string(thirdOfMarch), QStringLiteral("03/03/2025"));
    EXPECT_EQ(longDateFormatter().string(thirdOfMarch), QStringLiteral("3 March 2025"));
    EXPECT_EQ(abbreviatedDateFormatter().string(thirdOfMarch), QStringLiteral("3 Mar 2025"));

    // 23:30 UTC on 30 June is already 1 July in London.
    const QDateTime lateEvening(QDate(2025, 6, 30), QTime(23, 30), Qt::UTC);
    const BritishDateFormatter london(QStringLiteral("dd/MM/yyyy"), QTimeZone("Europe/London"));
    EXPECT_EQ(london.string(lateEvening), QStringLiteral("01/07/2025"));
    // A default-constructed QDateTime is invalid and formats to an empty string.
    EXPECT_EQ(london.string(QDateTime()), QString());
}
