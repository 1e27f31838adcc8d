#pragma once

// A whole number in a small framed box: plain digits without grouping, monospaced.

#include <QLabel>

class MetricBadge : public QLabel
{
    Q_OBJECT

public:
    explicit MetricBadge(qint64 value, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
