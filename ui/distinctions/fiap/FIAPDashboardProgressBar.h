#pragma once

// A capsule meter: a faint track with a green fill from the leading edge and a thin outline.

#include <QWidget>

class FIAPDashboardProgressBar : public QWidget
{
    Q_OBJECT

public:
    FIAPDashboardProgressBar(double fraction, int trackWidth, int trackHeight, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
};
