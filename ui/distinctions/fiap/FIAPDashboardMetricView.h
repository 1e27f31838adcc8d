#pragma once

// One requirement meter of the FIAP card: the title, the value with its met symbol, and the bar.

#include <QWidget>

#include "workspaces/distinctions/fiap/FIAPDashboardMetric.h"

class QLabel;

class FIAPDashboardMetricView : public QWidget
{
    Q_OBJECT

public:
    explicit FIAPDashboardMetricView(const FIAPDashboardMetric &metric, QWidget *parent = nullptr);

    QLabel *valueLabel() const { return m_value; }

private:
    QLabel *m_value = nullptr;
};
