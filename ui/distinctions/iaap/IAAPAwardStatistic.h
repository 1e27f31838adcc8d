#pragma once

// One IAAP award tile: a symbol, the title and the count.

#include "distinctions/shared/RoundedPanel.h"

class QLabel;

class IAAPAwardStatistic : public RoundedPanel
{
    Q_OBJECT

public:
    IAAPAwardStatistic(const QString &title, qint64 value, const QString &systemImage, QWidget *parent = nullptr);

    QString valueText() const;

private:
    QLabel *m_value = nullptr;
};
