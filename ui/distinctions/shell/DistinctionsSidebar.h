#pragma once

// The Distinctions sidebar: the header, one row per federation with its two summary lines, and the
// "View" switch between Progress and League Table. It shows the window's stored choices and the
// shared summary it is given and reports what the user chooses.

#include <QList>
#include <QWidget>

#include "workspaces/distinctions/shell/DistinctionsShell.h"

class FederationRowButton;
class QLabel;
class QToolButton;
struct DistinctionsSummary;

class DistinctionsSidebar : public QWidget
{
    Q_OBJECT

public:
    explicit DistinctionsSidebar(QWidget *parent = nullptr);

    void setChoices(const DistinctionsChoices &choices);
    void setSummary(const DistinctionsSummary &summary);

    QString headerText() const;
    FederationRowButton *row(DistinctionsSection section) const;
    QToolButton *workspaceButton(DistinctionsWorkspace workspace) const;

Q_SIGNALS:
    void sectionChosen(DistinctionsSection section);
    void workspaceChosen(DistinctionsWorkspace workspace);

private:
    QLabel *m_header = nullptr;
    QList<FederationRowButton *> m_rows;
    QList<QToolButton *> m_workspaceButtons;
};
