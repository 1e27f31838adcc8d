/*
 * Builds the IAAP honour ladder once, in the constructor. It finds the current honour's place
 * among the levels, derives the fill fraction, then makes one step per level whose state and
 * colours come from state(). The colour methods call state() again, so they depend only on the
 * stored current level, next level and position. track() passes that same position and fraction to
 * ProgressTrackGeometry::iaap.
 */
#include "workspaces/distinctions/iaap/IAAPCareerLadderModel.h"

#include <algorithm>

#include "workspaces/distinctions/iaap/IAAPLevelNames.h"

IAAPCareerLadderModel::IAAPCareerLadderModel(IAAPLevel currentLevel, std::optional<IAAPLevel> nextLevel)
    : m_currentLevel(currentLevel), m_nextLevel(nextLevel)
{
    const QList<IAAPLevel> &ladder = levels();
    const qsizetype index = ladder.indexOf(currentLevel);
    // noHonour is not on the ladder, so its index is −1. The position then stays empty, the
    // fraction stays 0 and no step counts as passed.
    if (index >= 0)
        m_currentPosition = int(index);
    if (!ladder.isEmpty() && m_currentPosition)
        m_progressFraction = double(*m_currentPosition) / double(std::max<qsizetype>(ladder.size(), 2) - 1);
    for (int offset = 0; offset < ladder.size(); ++offset) {
        const IAAPLevel level = ladder.at(offset);
        Step step;
        step.level = level;
        step.badgeImageName = badgeImageName(level);
        step.shortName = shortName(level);
        step.state = state(level, offset);
        step.badgeColor = badgeColor(level, offset);
        step.labelColor = labelColor(level, offset);
        step.isSemibold = step.state == StepState::current;
        m_steps.append(step);
    }
}

const QList<IAAPLevel> &IAAPCareerLadderModel::levels()
{
    static const QList<IAAPLevel> ladder = [] {
        QList<IAAPLevel> result = allCases<IAAPLevel>();
        result.removeAll(IAAPLevel::noHonour);
        return result;
    }();
    return ladder;
}

IAAPCareerLadderModel::StepState IAAPCareerLadderModel::state(IAAPLevel level, int offset) const
{
    if (level == m_currentLevel)
        return StepState::current;
    // Steps before the current one are passed. The current level is checked first, so its own
    // offset never reads as passed.
    if (m_currentPosition && offset < *m_currentPosition)
        return StepState::passed;
    // With no position, the next level is the only step that is not later.
    if (m_nextLevel && level == *m_nextLevel)
        return StepState::next;
    return StepState::later;
}

ProgressColorRole IAAPCareerLadderModel::badgeColor(IAAPLevel level, int offset) const
{
    switch (state(level, offset)) {
    case StepState::current: return {ProgressHue::orange, 1.0};
    case StepState::passed: return {ProgressHue::secondary, 1.0};
    case StepState::next: return {ProgressHue::secondary, 0.58};
    case StepState::later: return {ProgressHue::secondary, 0.38};
    }
    // Reached only for a value outside the enum, and it gives the same colour as later.
    return {ProgressHue::secondary, 0.38};
}

ProgressColorRole IAAPCareerLadderModel::labelColor(IAAPLevel level, int offset) const
{
    switch (state(level, offset)) {
    case StepState::current: return {ProgressHue::primary, 1.0};
    case StepState::passed: return {ProgressHue::primary, 0.78};
    case StepState::next:
    case StepState::later: return {ProgressHue::secondary, 1.0};
    }
    return {ProgressHue::secondary, 1.0};
}

ProgressTrackGeometry IAAPCareerLadderModel::track(double width) const
{
    // −1 stands for no current position.
    return ProgressTrackGeometry::iaap(width, int(levels().size()), m_currentPosition.value_or(-1), m_progressFraction,
                                       endInset);
}
