#pragma once

// The "Honour Progression" block of the IAAP panel: the twelve honours as steps coloured by how
// far the photographer has come, and the track under them filled up to the current honour.

#include <QList>
#include <QString>
#include <optional>

#include "engines/IAAPEngine.h"
#include "workspaces/distinctions/shared/ProgressColorRole.h"
#include "workspaces/distinctions/shared/ProgressTrackGeometry.h"

class IAAPCareerLadderModel
{
public:
    enum class StepState { current, passed, next, later };

    struct Step {
        IAAPLevel level = IAAPLevel::novice;
        QString badgeImageName;
        QString shortName;
        StepState state = StepState::later;
        ProgressColorRole badgeColor;
        ProgressColorRole labelColor;
        bool isSemibold = false;
    };

    static constexpr double endInset = 18;

    IAAPCareerLadderModel(IAAPLevel currentLevel, std::optional<IAAPLevel> nextLevel);

    // Every honour but noHonour, in order.
    static const QList<IAAPLevel> &levels();
    // The current honour's position among the levels; none for noHonour.
    std::optional<int> currentPosition() const { return m_currentPosition; }
    // 0 without a position, else position ÷ (levels − 1).
    double progressFraction() const { return m_progressFraction; }
    const QList<Step> &steps() const { return m_steps; }

    // The colours of the step at the offset showing the level: current orange / primary, passed
    // secondary / primary at 78 %, next secondary at 58 % / secondary, later at 38 % / secondary.
    ProgressColorRole badgeColor(IAAPLevel level, int offset) const;
    ProgressColorRole labelColor(IAAPLevel level, int offset) const;
    StepState state(IAAPLevel level, int offset) const;

    // The track for the given width, its end inset 18.
    ProgressTrackGeometry track(double width) const;

private:
    IAAPLevel m_currentLevel;
    std::optional<IAAPLevel> m_nextLevel;
    std::optional<int> m_currentPosition;
    double m_progressFraction = 0;
    QList<Step> m_steps;
};
