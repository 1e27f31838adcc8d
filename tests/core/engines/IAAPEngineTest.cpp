/*
 * Checks IAAP honour points and levels using records built by TestRecords. A helper scores a
 * single entry. A helper looks up one rung of the engine's ladder. The tests tie status totals,
 * the current level, the next requirement and the progress text to concrete entry counts. They
 * also pin the raw strings and post-nominal letters of each IAAPLevel case.
 */
#include <gtest/gtest.h>

#include "core/engines/FederationTestRecords.h"
#include "engines/IAAPEngine.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a fresh record set holding one salon and one entry at that salon, then scores that entry
// alone. The scope goes into the salon's IAAP type, and the patronage flag defaults to true so
// most calls test only scope, status and image type.
qint64 pointsOf(const QString &scope, const QString &status, const QString &imageType,
                bool iaapPatronage = true)
{
    TestRecords records;
    records.entries(1, records.salon({.hasIAAPPatronage = iaapPatronage, .iaapTypeValue = scope}), status,
                    imageType);
    // The set holds exactly one entry here, so first() is the entry just made.
    return IAAPEngine::points(*records.entries().first());
}

// Gives the ladder row for a level, so expectations can compare against the engine's own
// thresholds rather than copies of them.
IAAPRequirement step(IAAPLevel level)
{
    for (const IAAPRequirement &requirement : IAAPEngine::ladder()) {
        if (requirement.level == level)
            return requirement;
    }
    // ADD_FAILURE is non-fatal, so the test goes on, comparing against a default-constructed
    // requirement that will then mismatch too.
    ADD_FAILURE() << "no step";
    return {};
}

TEST(IAAPEngine, PointsByScopeAndResult)
{
    // The order of these scopes is the column order of Row::points below.
    const QStringList scopes = {u"International"_s, u"National"_s, u"Interclub"_s, u"Club"_s};
    struct Row {
        QList<QString> results;
        qint64 points[4];
    };
    // Base points plus award bonus, projected images.
    const Row rows[] = {
        {{u"IAAP Gold Medal"_s, u"FIAP Gold Medal"_s}, {30, 19, 12, 7}},
        {{u"IAAP Silver Medal"_s, u"FIAP Silver Medal"_s}, {23, 14, 10, 6}},
        {{u"IAAP Bronze Medal"_s, u"FIAP Bronze Medal"_s}, {17, 11, 8, 5}},
        {{u"IAAP Ribbon"_s, u"FIAP Ribbon"_s, u"HM (Honourable Mention)"_s, u"Diploma"_s}, {12, 8, 6, 4}},
        {{u"Trophy"_s, u"Certificate"_s, u"Acceptance"_s}, {5, 4, 3, 2}},
        {{u"Pending"_s, u"Rejected"_s, u"Gold"_s}, {0, 0, 0, 0}},
    };
    // Every result in a row must score the same at each scope, projected (PI) and print (Pr), with
    // print worth exactly double.
    for (const Row &row : rows) {
        for (const QString &result : row.results) {
            for (qsizetype s = 0; s < scopes.size(); ++s) {
                EXPECT_EQ(pointsOf(scopes[s], result, u"PI"_s), row.points[s])
                    << result.toStdString() << " " << s;
                EXPECT_EQ(pointsOf(scopes[s], result, u"Pr"_s), 2 * row.points[s])
                    << result.toStdString() << " " << s;
            }
        }
    }
    // Worked case from the table: Diploma is in the ribbon row, National column 8, doubled for a
    // print to 16.
    EXPECT_EQ(pointsOf(u"National"_s, u"Diploma"_s, u"Pr"_s), 16);
    // An IAAP gold at a Club-scope salon is only 7 points, the lowest column.
    EXPECT_EQ(pointsOf(u"Club"_s, u"IAAP Gold Medal"_s, u"PI"_s), 7);
    // Only exactly "Pr" is a print; a salon needs IAAP patronage and a known scope.
    EXPECT_EQ(pointsOf(u"International"_s, u"Acceptance"_s, u"pr"_s), 5);
    // "pr" and "PR" are not prints, so they score as projected: 5 for an International acceptance
    // instead of 10.
    EXPECT_EQ(pointsOf(u"International"_s, u"Acceptance"_s, u"PR"_s), 5);
    // Without IAAP patronage, a scored result at a scored scope still earns 0.
    EXPECT_EQ(pointsOf(u"International"_s, u"Acceptance"_s, u"Pr"_s, false), 0);
    EXPECT_EQ(pointsOf(QString(), u"Acceptance"_s, u"Pr"_s), 0);
    // The scope match is case-sensitive: lowercase "international" is unknown and earns 0.
    EXPECT_EQ(pointsOf(u"international"_s, u"Acceptance"_s, u"Pr"_s), 0);
    TestRecords noSalon;
    // An entry with no salon at all scores 0 rather than failing.
    EXPECT_EQ(IAAPEngine::points(*noSalon.entry({.statusValue = u"Acceptance"_s})), 0);
}

// Twelve results at a valid International salon, then one gold at a salon lacking a scope and one
// at a salon lacking patronage.
TEST(IAAPEngine, QualifyingEntriesAndAwardCounts)
{
    TestRecords records;
    SalonModel *international =
        records.salon({.hasIAAPPatronage = true, .iaapTypeValue = u"International"_s});
    SalonModel *noScope = records.salon({.hasIAAPPatronage = true});
    SalonModel *noPatronage = records.salon({.iaapTypeValue = u"International"_s});
    for (const QString &result :
         {u"Trophy"_s, u"Certificate"_s, u"Acceptance"_s, u"IAAP Ribbon"_s, u"HM (Honourable Mention)"_s,
          u"Diploma"_s, u"FIAP Bronze Medal"_s, u"IAAP Silver Medal"_s, u"FIAP Gold Medal"_s, u"Pending"_s,
          u"Rejected"_s, u"Unknown"_s})
        records.entries(1, international, result);
    records.entries(1, noScope, u"IAAP Gold Medal"_s);
    records.entries(1, noPatronage, u"IAAP Gold Medal"_s);

    const QList<EntryModel *> qualifying = IAAPEngine::qualifyingEntries(records.entries());
    // Only the first nine entries score. Pending, Rejected, Unknown and both gold medals at the
    // invalid salons are dropped, and the engine keeps input order.
    EXPECT_EQ(qualifying, records.entries().mid(0, 9));
    const IAAPStatus status = IAAPEngine::status(records.entries());
    // Trophy, Certificate and Acceptance give 5 each, ribbon, HM and Diploma 12 each, then bronze
    // 17, silver 23 and gold 30, for 121.
    EXPECT_EQ(status.totalPoints, 5 * 3 + 12 * 3 + 17 + 23 + 30);
    // Trophy, Certificate and Acceptance earn points but are not awards, so six awards remain:
    // ribbon, HM, Diploma and the three medals.
    EXPECT_EQ(status.totalAwards, 6);
    EXPECT_EQ(status.totalMedals, 3);
    EXPECT_EQ(status.totalGoldMedals, 1);
}

TEST(IAAPEngine, HonoursFromTheRecords)
{
    struct Case {
        const char *name;
        qint64 printAcceptances; // 10 points each at an International salon
        qint64 ribbons;          // 12 points each
        qint64 goldMedals;       // 30 points each
        IAAPLevel current;
        IAAPLevel next;
    };
    // Six print acceptances give 60 points and reach junior. One hundred give 1000 points but no
    // awards, so titan is out of reach until two ribbons are added. 3720 + 84 = 3804 points with
    // no medal stops at excellence. 11950 + 450 = 12400 points with 15 golds reaches master. Grand
    // master is never reached, even at 51800 points.
    const Case cases[] = {
        {"no entries", 0, 0, 0, IAAPLevel::noHonour, IAAPLevel::novice},
        {"six print acceptances", 6, 0, 0, IAAPLevel::junior, IAAPLevel::pioneer},
        {"titan needs two awards", 100, 0, 0, IAAPLevel::virtuoso, IAAPLevel::titan},
        {"titan", 100, 2, 0, IAAPLevel::titan, IAAPLevel::champion},
        {"excellence without medals", 372, 7, 0, IAAPLevel::excellence, IAAPLevel::champion},
        {"master", 1195, 0, 15, IAAPLevel::master, IAAPLevel::grandMaster},
        {"points never give grand master", 5000, 0, 60, IAAPLevel::master, IAAPLevel::grandMaster},
    };
    for (const Case &c : cases) {
        TestRecords records;
        SalonModel *salon = records.salon({.hasIAAPPatronage = true, .iaapTypeValue = u"International"_s});
        records.entries(c.printAcceptances, salon, u"Acceptance"_s, u"Pr"_s);
        records.entries(c.ribbons, salon, u"FIAP Ribbon"_s);
        records.entries(c.goldMedals, salon, u"IAAP Gold Medal"_s);
        const IAAPStatus status = IAAPEngine::status(records.entries());
        EXPECT_EQ(status.totalPoints, 10 * c.printAcceptances + 12 * c.ribbons + 30 * c.goldMedals) << c.name;
        EXPECT_EQ(status.currentLevel, c.current) << c.name;
        // The next rung is checked as the whole requirement from the ladder, not just its level.
        EXPECT_EQ(status.nextRequirement, step(c.next)) << c.name;
    }
}

TEST(IAAPEngine, ProgressText)
{
    struct Case {
        IAAPStatus status;
        QString text;
    };
    // Status fields are points, awards, medals, gold medals, level, next step. Only unmet parts
    // are listed, singular when one is short ("1 point"). The text goes from 100 of Pioneer's 120
    // points to "20 points". Titan wants 960 points and 2 awards, and Supreme 6900 points and 7
    // medals. Master wants 12400 points and 15 golds. Grand Master always carries the collection
    // clause, even with every number met.
    const Case cases[] = {
        {{0, 0, 0, 0, IAAPLevel::noHonour, step(IAAPLevel::novice)},
         u"Novice (N IAAP) \u2014 need 30 points"_s},
        {{100, 0, 0, 0, IAAPLevel::junior, step(IAAPLevel::pioneer)},
         u"Pioneer (P IAAP) \u2014 need 20 points"_s},
        {{119, 0, 0, 0, IAAPLevel::junior, step(IAAPLevel::pioneer)},
         u"Pioneer (P IAAP) \u2014 need 1 point"_s},
        {{500, 0, 0, 0, IAAPLevel::virtuoso, step(IAAPLevel::titan)},
         u"Titan (T IAAP) \u2014 need 460 points, 2 awards"_s},
        {{960, 1, 0, 0, IAAPLevel::virtuoso, step(IAAPLevel::titan)},
         u"Titan (T IAAP) \u2014 need 1 award"_s},
        {{3800, 7, 1, 0, IAAPLevel::excellence, step(IAAPLevel::champion)},
         u"Champion (C IAAP) \u2014 need 1 medal"_s},
        {{6000, 9, 5, 0, IAAPLevel::excellence, step(IAAPLevel::supreme)},
         u"Supreme (S IAAP) \u2014 need 900 points, 2 medals"_s},
        {{12400, 20, 20, 14, IAAPLevel::supreme, step(IAAPLevel::master)},
         u"Master (M IAAP) \u2014 need 1 gold medal"_s},
        {{12000, 20, 20, 10, IAAPLevel::supreme, step(IAAPLevel::master)},
         u"Master (M IAAP) \u2014 need 400 points, 5 gold medals"_s},
        {{13000, 15, 15, 15, IAAPLevel::master, step(IAAPLevel::grandMaster)},
         u"Grand Master (GM IAAP) \u2014 need 9300 points, collection requirement not yet modelled"_s},
        {{50000, 60, 60, 60, IAAPLevel::master, step(IAAPLevel::grandMaster)},
         u"Grand Master (GM IAAP) \u2014 need collection requirement not yet modelled"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.status.progressText(), c.text);
}

TEST(IAAPEngine, LevelsAndLetters)
{
    // Raw strings and letters are listed in the order of allCases, which the loop indexes in step.
    const QStringList raws = {u"No Honour"_s,        u"Novice (N IAAP)"_s,   u"Junior (J IAAP)"_s,
                              u"Pioneer (P IAAP)"_s, u"Artist (A IAAP)"_s,   u"Virtuoso (V IAAP)"_s,
                              u"Titan (T IAAP)"_s,   u"Champion (C IAAP)"_s, u"Excellence (E IAAP)"_s,
                              u"Supreme (S IAAP)"_s, u"Master (M IAAP)"_s,   u"Grand Master (GM IAAP)"_s,
                              u"Doyen (D IAAP)"_s};
    const QStringList letters = {QString(),  u"NIAAP"_s,  u"JIAAP"_s, u"PIAAP"_s, u"AIAAP"_s,
                                 u"VIAAP"_s, u"TIAAP"_s,  u"CIAAP"_s, u"EIAAP"_s, u"SIAAP"_s,
                                 u"MIAAP"_s, u"GMIAAP"_s, u"DIAAP"_s};
    ASSERT_EQ(allCases<IAAPLevel>().size(), 13);
    for (qsizetype i = 0; i < 13; ++i) {
        const IAAPLevel level = allCases<IAAPLevel>()[i];
        EXPECT_EQ(rawValue(level), raws[i]);
        EXPECT_EQ(fromRawValue<IAAPLevel>(raws[i]), level);
        // No Honour has no letters, so it gives nullopt rather than an empty string.
        EXPECT_EQ(postNominalLetters(level), i == 0 ? std::nullopt : std::optional<QString>(letters[i]));
    }
    // Parsing a raw value is case-sensitive.
    EXPECT_EQ(fromRawValue<IAAPLevel>(u"novice (n iaap)"_s), std::nullopt);
}

} // namespace
