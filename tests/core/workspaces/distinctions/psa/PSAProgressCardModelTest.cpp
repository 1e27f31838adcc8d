/*
 * Checks the PSA progress card, which reduces salon entries to nine star-path rows, a list of
 * qualifying entries and an optional review warning. The cases show an entry being listed when its
 * salon has PSA patronage, its result is an acceptance or an award and its path is not N/A. It is
 * counted on a row only when its path is known. The warning counts entries whose path is empty or
 * unknown, or whose division does not fit the path. The last test checks that listed entries keep
 * their record order.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/psa/PSAProgressCardModel.h"

using namespace Qt::Literals::StringLiterals;

TEST(PSAProgressCardModel, WithoutEntriesNineEmptyRowsAndNoWarning)
{
    // With no entries each of the nine rows is at No Star and asks for the first star's 18
    // acceptances and 6 unique titles.
    const PSAProgressCardModel card({});
    ASSERT_EQ(card.rows().size(), 9);
    QStringList names;
    for (const PSAStarPathStatus &row : card.rows()) {
        names.append(displayName(row.path));
        EXPECT_EQ(row.acceptances, 0);
        EXPECT_EQ(row.uniqueTitles, 0);
        EXPECT_EQ(title(row.currentStar), u"No Star"_s);
        EXPECT_EQ(row.progressText(), u"1 Star \u2014 need 18 acceptances and 6 unique titles"_s);
    }
    EXPECT_EQ(names.first(), u"PID Colour"_s);
    EXPECT_EQ(names.last(), u"3D"_s);
    // Nothing needs review, so there is no warning at all rather than a zero count.
    EXPECT_FALSE(card.reviewWarning().has_value());
    EXPECT_TRUE(card.qualifyingEntries().isEmpty());
}

TEST(PSAProgressCardModel, ReviewWarningIsSingularOnlyForOne)
{
    // Only a count of 1 reads singular; 0 reads plural.
    EXPECT_EQ(PSAProgressCardModel::reviewWarningText(1), u"1 PSA entry needs review"_s);
    EXPECT_EQ(PSAProgressCardModel::reviewWarningText(2), u"2 PSA entries need review"_s);
    EXPECT_EQ(PSAProgressCardModel::reviewWarningText(0), u"0 PSA entries need review"_s);
}

TEST(PSAProgressCardModel, ListsEntriesByPatronageResultAndStarPathOnly)
{
    TestRecords records;
    SalonModel *psa = records.salon({.hasPSAPatronage = true});
    SalonModel *plain = records.salon({});
    struct Case {
        const char *name;
        SalonModel *salon;
        QString status;
        QString path;
        QString division;
        bool listed;
        bool counted;
        bool flagged;
    };
    // listed means shown among qualifying entries, counted means added to a row's acceptances,
    // flagged means a one-entry warning; the rejected entry is not listed but is flagged because
    // its ND division does not fit the PIDC path.
    const Case cases[] = {
        {"counted", psa, u"Acceptance"_s, u"PIDC"_s, u"PID"_s, true, true, false},
        {"empty path", psa, u"Acceptance"_s, QString(), u"PID"_s, true, false, true},
        {"unknown path", psa, u"FIAP Gold Medal"_s, u"XYZ"_s, u"PID"_s, true, false, true},
        {"not applicable", psa, u"Acceptance"_s, u"N/A"_s, QString(), false, false, false},
        {"no PSA patronage", plain, u"Acceptance"_s, u"PIDC"_s, u"PID"_s, false, false, false},
        {"no salon", nullptr, u"Acceptance"_s, u"PIDC"_s, u"PID"_s, false, false, false},
        {"pending", psa, u"Pending"_s, u"PIDC"_s, u"PID"_s, false, false, false},
        {"rejected, wrong division", psa, u"Rejected"_s, u"PIDC"_s, u"ND"_s, false, false, true},
        {"unknown result", psa, u"accepted"_s, u"PIDC"_s, u"PID"_s, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own records so the card sees one entry only; psa and plain serve only
        // to mark which kind of salon to rebuild.
        TestRecords one;
        SalonModel *salon = c.salon == psa ? one.salon({.hasPSAPatronage = true}) : c.salon ? one.salon({}) : nullptr;
        one.entry({.submittedTitle = u"Dawn"_s,
                   .psaDivisionValue = c.division,
                   .psaStarPathValue = c.path,
                   .statusValue = c.status,
                   .salon = salon});
        const PSAProgressCardModel card(one.entries());
        EXPECT_EQ(card.qualifyingEntries().size(), c.listed ? 1 : 0);
        qint64 counted = 0;
        for (const PSAStarPathStatus &row : card.rows())
            counted += row.acceptances;
        EXPECT_EQ(counted, c.counted ? 1 : 0);
        EXPECT_EQ(card.reviewWarning(), c.flagged ? std::optional<QString>(u"1 PSA entry needs review"_s) : std::nullopt);
    }
}

TEST(PSAProgressCardModel, KeepsTheGivenOrderOfTheListedEntries)
{
    TestRecords records;
    SalonModel *psa = records.salon({.hasPSAPatronage = true});
    // Listed entries keep the order of the records, and the N/A entry is left out.
    EntryModel *second = records.entry({.psaStarPathValue = u"ND"_s, .statusValue = u"Acceptance"_s, .salon = psa});
    records.entry({.psaStarPathValue = u"N/A"_s, .statusValue = u"Acceptance"_s, .salon = psa});
    EntryModel *first = records.entry({.psaStarPathValue = u"PIDC"_s, .statusValue = u"Trophy"_s, .salon = psa});
    const PSAProgressCardModel card(records.entries());
    EXPECT_EQ(card.qualifyingEntries(), (QList<EntryModel *>{second, first}));
}
