/*
 * Tests the layout of the import summary tiles and the content of the per-row state badge.
 * importSummaryTileRows takes the nine summary counts and lays out three rows of labelled tiles.
 * importStateBadgeContent maps a state index to a label, a symbol name and a secondary flag.
 */
#include <gtest/gtest.h>

#include "workspaces/import/ImportStateBadgeContent.h"
#include "workspaces/import/ImportSummaryTiles.h"

using namespace Qt::Literals::StringLiterals;

TEST(ImportSummaryTilesTest, NineCountsFillThreeRowsWithDuplicatesAlone)
{
    // Counts 1 to 9 are passed in summary order, so each tile's count shows which input position
    // it came from.
    const auto rows = importSummaryTileRows({1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(rows.size(), 3);
    QStringList labels;
    QList<qint64> counts;
    for (const auto &row : rows) {
        for (const auto &tile : row) {
            labels.append(tile.label);
            counts.append(tile.count);
        }
    }
    EXPECT_EQ(labels, QStringList({u"Rows read"_s, u"Rows ignored"_s, u"Matched salons"_s, u"New salons"_s,
                                   u"Matched images"_s, u"New images"_s, u"New entries"_s, u"Needs review"_s,
                                   u"Duplicate entries"_s}));
    // Needs review is the ninth count but stands in the second row; duplicates (the eighth) close.
    EXPECT_EQ(counts, QList<qint64>({1, 2, 3, 4, 5, 6, 7, 9, 8}));
    // The third row holds only the duplicates tile.
    EXPECT_EQ(rows[2].size(), 1);
}

TEST(ImportSummaryTilesTest, CountsAreWrittenWithoutGroupingSeparators)
{
    // 1234567 is expected as plain digits, with no locale grouping.
    EXPECT_EQ((ImportSummaryTile{u"Rows read"_s, 1234567}.countText()), u"1234567"_s);
}

TEST(ImportStateBadgeContentTest, EachStateHasItsLabelSymbolAndStyle)
{
    struct Case {
        int index;
        QString label;
        QString symbol;
        bool secondary;
    };
    // Indexes 0 to 4 are the row states. Only Duplicate and Needs Review are secondary. Indexes
    // out of range, both 5 and -1, give empty label and symbol and are not secondary.
    const QList<Case> cases = {
        {0, u"Ready"_s, u"checkmark.circle"_s, false},
        {1, u"Matched"_s, u"link.circle"_s, false},
        {2, u"New"_s, u"plus.circle"_s, false},
        {3, u"Duplicate - Skip"_s, u"nosign"_s, true},
        {4, u"Needs Review"_s, u"exclamationmark.triangle"_s, true},
        {5, QString(), QString(), false},
        {-1, QString(), QString(), false},
    };
    for (const Case &c : cases) {
        const auto content = importStateBadgeContent(c.index);
        EXPECT_EQ(content.label, c.label) << c.index;
        EXPECT_EQ(content.symbolName, c.symbol) << c.index;
        EXPECT_EQ(content.secondary, c.secondary) << c.index;
    }
}
