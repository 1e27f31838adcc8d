#pragma once

// One statistic tile of the GPU summary panel: the title over the value over the detail, on a
// faint rounded panel. The detail stays on one line, shrinking to 78 % of its size to fit.

#include "distinctions/shared/RoundedPanel.h"
#include "workspaces/distinctions/shared/CrownProgress.h"

class QLabel;

class GPUStatisticCard : public RoundedPanel
{
    Q_OBJECT

public:
    explicit GPUStatisticCard(const SummaryStatistic &statistic, QWidget *parent = nullptr);

    const SummaryStatistic &statistic() const { return m_statistic; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitDetail();

    SummaryStatistic m_statistic;
    QLabel *m_detail = nullptr;
};
