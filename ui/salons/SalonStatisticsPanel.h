#pragma once

// The inspector's group content: a stored salon's statistics, a new draft's placeholder, or a
// duplicated draft's summary of its copied entries.

#include <QWidget>

class QLabel;
class SalonDetailState;

// One statistics row: the symbol and title, a flexible space, the whole number in the headline
// font with digits of equal width. The value label is named after the title.
QWidget *salonStatisticRow(const QString &title, const QString &systemImage, QLabel **value);

class SalonStatisticsPanel : public QWidget
{
    Q_OBJECT

public:
    SalonStatisticsPanel(SalonDetailState &state, QWidget *parent = nullptr);
    void refresh();

private:
    SalonDetailState &m_state;
    QLabel *m_entries = nullptr;
    QLabel *m_pending = nullptr;
    QLabel *m_rejected = nullptr;
    QLabel *m_accepted = nullptr;
    QLabel *m_awards = nullptr;
    QLabel *m_rate = nullptr;
    QLabel *m_copied = nullptr;
};
