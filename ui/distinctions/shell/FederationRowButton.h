#pragma once

// A federation row of the Distinctions sidebar: the symbol, the name, the status line and the
// figure line, white on the accent fill when it is the chosen federation.

#include <QAbstractButton>

#include "workspaces/distinctions/shared/DistinctionsSection.h"

class FederationRowButton : public QAbstractButton
{
    Q_OBJECT

public:
    FederationRowButton(DistinctionsSection section, QWidget *parent = nullptr);

    DistinctionsSection section() const { return m_section; }
    void setLines(const QString &status, const QString &figure);
    void setChosen(bool chosen);
    bool isChosen() const { return m_chosen; }
    const QString &statusLine() const { return m_status; }
    const QString &figureLine() const { return m_figure; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DistinctionsSection m_section;
    QString m_status;
    QString m_figure;
    bool m_chosen = false;
};
