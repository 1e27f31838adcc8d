#pragma once

// One requirement of the next UKICPG level: its title and symbol, "value / target" and a bar.

#include "distinctions/shared/RoundedPanel.h"

class QLabel;
class QProgressBar;

class UKICPGProgressRequirementBar : public RoundedPanel
{
    Q_OBJECT

public:
    UKICPGProgressRequirementBar(const QString &title, qint64 value, qint64 target, double progress,
                                 const QString &systemImage, QWidget *parent = nullptr);

    QString valueText() const;
    QProgressBar *bar() const { return m_bar; }

private:
    QLabel *m_value = nullptr;
    QProgressBar *m_bar = nullptr;
};
