#pragma once

// The UKICPG summary panel: the level with its badge and the two counts, the ten-level journey
// with its track, what the next level still needs, and the numbers of images and salons.

#include <QList>

#include "distinctions/shared/RoundedPanel.h"
#include "workspaces/distinctions/ukicpg/UKICPGSummaryPanelModel.h"

class BadgeImageView;
class QLabel;
class UKICPGJourneyTrack;
class UKICPGProgressRequirementBar;

class UKICPGSummaryPanel : public RoundedPanel
{
    Q_OBJECT

public:
    explicit UKICPGSummaryPanel(const UKICPGSummaryPanelModel &model, QWidget *parent = nullptr);

    BadgeImageView *badge() const { return m_badge; }
    QLabel *levelLabel() const { return m_level; }
    QLabel *workingTowardsLabel() const { return m_workingTowards; }
    // The ten slots of the journey, level 1 first.
    const QList<QWidget *> &journeySlots() const { return m_slots; }
    UKICPGJourneyTrack *track() const { return m_track; }
    // Empty when every level is met.
    const QList<UKICPGProgressRequirementBar *> &bars() const { return m_bars; }
    // Null when every level is met.
    QLabel *stillNeededLabel() const { return m_stillNeeded; }

private:
    BadgeImageView *m_badge = nullptr;
    QLabel *m_level = nullptr;
    QLabel *m_workingTowards = nullptr;
    QList<QWidget *> m_slots;
    UKICPGJourneyTrack *m_track = nullptr;
    QList<UKICPGProgressRequirementBar *> m_bars;
    QLabel *m_stillNeeded = nullptr;
};
