#pragma once

// One statistic tile of the BPE summary panel: the title over the value over the detail, on a
// faint rounded panel.

#include "distinctions/shared/RoundedPanel.h"
#include "workspaces/distinctions/shared/CrownProgress.h"

class BPEStatisticCard : public RoundedPanel
{
    Q_OBJECT

public:
    explicit BPEStatisticCard(const SummaryStatistic &statistic, QWidget *parent = nullptr);

    const SummaryStatistic &statistic() const { return m_statistic; }

private:
    SummaryStatistic m_statistic;
};
