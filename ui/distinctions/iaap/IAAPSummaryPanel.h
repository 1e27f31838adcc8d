#pragma once

// The IAAP summary panel: the current honour with its badge, the career points with the way to the
// next honour, the points and events per event type, the honour ladder and the award tiles.

#include "distinctions/shared/RoundedPanel.h"
#include "workspaces/distinctions/iaap/IAAPSummaryPanelModel.h"

class IAAPCareerLadder;
class QLabel;
class QProgressBar;

class IAAPSummaryPanel : public RoundedPanel
{
    Q_OBJECT

public:
    explicit IAAPSummaryPanel(const IAAPSummaryPanelModel &model, QWidget *parent = nullptr);

    QLabel *honourLabel() const { return m_honour; }
    QLabel *workingTowardsLabel() const { return m_workingTowards; }
    QLabel *pointsLabel() const { return m_points; }
    // Null without a next honour.
    QProgressBar *honourBar() const { return m_bar; }
    IAAPCareerLadder *ladder() const { return m_ladder; }

private:
    QLabel *m_honour = nullptr;
    QLabel *m_workingTowards = nullptr;
    QLabel *m_points = nullptr;
    QProgressBar *m_bar = nullptr;
    IAAPCareerLadder *m_ladder = nullptr;
};
