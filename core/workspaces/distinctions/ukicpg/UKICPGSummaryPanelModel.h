#pragma once

// The UKICPG summary panel's figures and texts: the level header with its badge and two counts,
// the ten-level journey with its track, what the next level still needs, and the footer.
//
// Award placements are the engine's award count (a Trophy or a Certificate is no award), so the
// level title, the badge, the journey and the "Working towards" line always agree.

#include <QList>
#include <QString>
#include <optional>

#include "engines/UKICPGEngine.h"
#include "workspaces/distinctions/shared/ProgressColorRole.h"
#include "workspaces/distinctions/shared/ProgressTrackGeometry.h"
#include "workspaces/distinctions/ukicpg/UKICPGProgressRequirement.h"

class EntryModel;

class UKICPGSummaryPanelModel
{
public:
    enum class JourneyState { current, passed, next, later };

    struct JourneySlot {
        int level = 1;
        QString badgeImageName;
        double badgeOpacity = 1.0;
        // "L10 · 1,000": the acceptances with digit grouping.
        QString caption;
        ProgressColorRole captionColor;
        // "Proficient (L2): 25 acceptances, 1 awards".
        QString toolTip;
        JourneyState state = JourneyState::later;
    };

    struct RequirementBar {
        QString title;
        qint64 value = 0;
        qint64 target = 0;
        double progress = 0;
        QString systemImage;

        // "value / target" in plain digits.
        QString valueText() const;
        bool operator==(const RequirementBar &) const = default;
    };

    // The status of all entries, the qualifying UKICPG entries and the level table.
    UKICPGSummaryPanelModel(const UKICPGStatus &status, QList<EntryModel *> entries,
                            QList<UKICPGProgressRequirement> requirements = UKICPGProgressRequirement::levelTable());

    qint64 qualifyingCount() const { return m_qualifyingCount; }
    qint64 awardPlacements() const { return m_awardPlacements; }
    // The last level met, searching from the end; 0 when none is.
    int achievedLevel() const { return m_achievedLevel; }
    // The first level not met; none when every level is.
    const std::optional<UKICPGProgressRequirement> &nextUnmetRequirement() const { return m_next; }
    qint64 qualifyingImageCount() const { return m_qualifyingImageCount; }
    qint64 salonCount() const { return m_salonCount; }

    // "UKICPG<n>" for the achieved level, "UKICPG1" without one; fully opaque, or 50 % without.
    QString badgeImageName() const;
    double badgeOpacity() const;
    // The engine's level title, "Unranked" included.
    QString levelTitle() const;
    // "Working towards Veteran (L3)" or "Highest configured level achieved".
    QString workingTowardsText() const;
    QString acceptancesText() const { return QString::number(m_qualifyingCount); }
    QString awardPlacementsText() const { return QString::number(m_awardPlacements); }

    QList<JourneySlot> journeySlots() const;
    ProgressTrackGeometry track(double width) const;

    // "Next: Veteran (L3)"; empty without a next level.
    QString nextTitle() const;
    // "3 acceptances · 1 award still needed"; empty without a next level.
    QString stillNeededText() const;
    // Acceptances and Awards against the next level; empty without a next level.
    QList<RequirementBar> bars() const;

    // "1 qualifying image", "0 UKICPG salons".
    QString imageCountText() const;
    QString salonCountText() const;

private:
    bool isMet(const UKICPGProgressRequirement &requirement) const;

    UKICPGStatus m_status;
    QList<EntryModel *> m_entries;
    QList<UKICPGProgressRequirement> m_requirements;
    qint64 m_qualifyingCount = 0;
    qint64 m_awardPlacements = 0;
    int m_achievedLevel = 0;
    std::optional<UKICPGProgressRequirement> m_next;
    qint64 m_qualifyingImageCount = 0;
    qint64 m_salonCount = 0;
};
