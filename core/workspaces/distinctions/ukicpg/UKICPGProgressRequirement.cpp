/*
 * Holds the fixed ten-level UKICPG table, each row giving a level number, a name, an acceptance
 * target and an award target, with both targets rising from level to level.
 */
#include "workspaces/distinctions/ukicpg/UKICPGProgressRequirement.h"

const QList<UKICPGProgressRequirement> &UKICPGProgressRequirement::levelTable()
{
    // Built once on first call and used as the summary panel's default. Its thresholds never fall
    // from one row to the next, so the last met level and the first unmet level sit side by side.
    static const QList<UKICPGProgressRequirement> table{
        {1, QStringLiteral("Novice"), 10, 0},         {2, QStringLiteral("Proficient"), 25, 1},
        {3, QStringLiteral("Veteran"), 50, 5},        {4, QStringLiteral("Expert"), 100, 10},
        {5, QStringLiteral("Paragon"), 200, 20},      {6, QStringLiteral("Master"), 300, 30},
        {7, QStringLiteral("Grand Master"), 400, 40}, {8, QStringLiteral("Legend"), 500, 50},
        {9, QStringLiteral("Super Hero"), 750, 75},   {10, QStringLiteral("God Like"), 1000, 100},
    };
    return table;
}
