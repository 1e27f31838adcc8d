/*
 * Works out crown progress for a point total against ascending thresholds; milestoneState then
 * classifies any crown from crownsReached and nextCrownNumber alone.
 */
#include "workspaces/distinctions/shared/CrownProgress.h"

#include <algorithm>

CrownProgress CrownProgress::make(qint64 points, const QList<qint64> &thresholds)
{
    CrownProgress result;
    // Scanning down, the first threshold met gives the count: 250 points against {100, 200, 500}
    // stop at i = 2.
    for (qsizetype i = thresholds.size(); i > 0; --i) {
        if (points >= thresholds.at(i - 1)) {
            result.crownsReached = static_cast<int>(i);
            break;
        }
    }
    const int reached = result.crownsReached;
    result.previousThreshold = reached > 0 ? thresholds.at(reached - 1) : 0;
    if (reached < thresholds.size()) {
        result.nextCrownNumber = reached + 1;
        result.nextThreshold = thresholds.at(reached);
        // Continuing that example, previous 200 and next 500 give 50 ÷ 300 ≈ 0.17 and 250 missing;
        // the max of 1 guards equal thresholds.
        const double band = static_cast<double>(std::max<qint64>(*result.nextThreshold - result.previousThreshold, 1));
        result.fraction = std::clamp(static_cast<double>(points - result.previousThreshold) / band, 0.0, 1.0);
        result.pointsMissing = std::max<qint64>(*result.nextThreshold - points, 0);
    }
    return result;
}

CrownMilestoneState CrownProgress::milestoneState(int crownNumber) const
{
    if (crownsReached >= 1 && crownNumber == crownsReached)
        return CrownMilestoneState::current;
    if (crownNumber < crownsReached)
        return CrownMilestoneState::passed;
    if (nextCrownNumber && crownNumber == *nextCrownNumber)
        return CrownMilestoneState::next;
    return CrownMilestoneState::later;
}
