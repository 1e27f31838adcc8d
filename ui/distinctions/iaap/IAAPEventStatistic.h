#pragma once

// One tile of the IAAP event statistics: the event type, its points and its number of events.

#include "distinctions/shared/RoundedPanel.h"

class QLabel;

class IAAPEventStatistic : public RoundedPanel
{
    Q_OBJECT

public:
    IAAPEventStatistic(const QString &title, qint64 points, qint64 events, QWidget *parent = nullptr);

    QString title() const;
    QString pointsText() const;
    QString eventsText() const;

private:
    QLabel *m_title = nullptr;
    QLabel *m_points = nullptr;
    QLabel *m_events = nullptr;
};
