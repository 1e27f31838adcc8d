#pragma once

// The summary block of the GPU card: the crown badge with the current crown and the career
// points, the five-crown progression over its track, and the five statistic tiles, on the
// section's rounded panel. It shows the values it is given and changes nothing.

#include <QList>
#include <functional>
#include <optional>

#include "distinctions/shared/RoundedPanel.h"
#include "workspaces/distinctions/gpu/GPUSummary.h"

class QProgressBar;

class GPUSummaryPanel : public RoundedPanel
{
    Q_OBJECT

public:
    // The button is shown only when both the title and the action are given.
    GPUSummaryPanel(const GPUStatus &status, const QList<EntryModel *> &entries, std::optional<QString> actionTitle,
                    std::function<void()> action, const QList<qint64> &crownThresholds, QWidget *parent = nullptr);

    const GPUSummary &summary() const { return m_summary; }
    // The bar of the way to the next crown; null without a next crown.
    QProgressBar *progressBar() const { return m_bar; }

private:
    QWidget *crownHeader(std::optional<QString> actionTitle, std::function<void()> action);
    QWidget *crownMilestone(const GPUCrownMilestone &milestone);

    GPUSummary m_summary;
    QProgressBar *m_bar = nullptr;
};
