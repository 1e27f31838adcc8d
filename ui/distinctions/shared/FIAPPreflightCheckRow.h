#pragma once

// A check line of an application sheet: the status symbol in an 18-point column (a green check
// mark for a pass, an orange triangle for a warning or a blocker), then the message and, when
// there is one, the detail in a smaller secondary line. The texts are shown as they are.

#include <QList>
#include <QWidget>

#include "workspaces/distinctions/shared/FIAPPreflightCheck.h"

class FIAPPreflightCheckRow : public QWidget
{
    Q_OBJECT

public:
    explicit FIAPPreflightCheckRow(const FIAPPreflightCheck &check, QWidget *parent = nullptr);

    const FIAPPreflightCheck &check() const { return m_check; }

private:
    FIAPPreflightCheck m_check;
};

// A titled list of check lines: the title in the headline style, 8 points above the rows, which
// follow the list's order 7 points apart.
QWidget *preflightCheckSection(const QString &title, const QList<FIAPPreflightCheck> &checks, QWidget *parent = nullptr);
