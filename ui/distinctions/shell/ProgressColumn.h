#pragma once

// One federation's column of the Progress workspace: the header (PSA, IAAP and UKICPG) over the
// card, padded 22, at most 1280 wide and centred. FIAP, PSA, GPU and BPE scroll, their fixed
// cards sized from the visible height on every resize (never below what the card needs); IAAP and
// UKICPG fill the height exactly, scrolling only when their card cannot shrink that far. A refresh
// puts the rebuilt card in place of the old one and keeps the scroll position.

#include <QScrollArea>

#include "workspaces/distinctions/shared/DistinctionsSection.h"

class PatronProgressHeader;

class ProgressColumn : public QScrollArea
{
    Q_OBJECT

public:
    // The column takes the header (may be null) and the card.
    ProgressColumn(DistinctionsSection section, PatronProgressHeader *header, QWidget *card, QWidget *parent = nullptr);

    // Puts a rebuilt header and card of the same section where the old ones were; the old ones are
    // deleted later (the change that asks for the rebuild may come from inside the old card). The
    // column's scroll position stays.
    void replaceContent(PatronProgressHeader *header, QWidget *card);

    QWidget *card() const { return m_card; }
    PatronProgressHeader *header() const { return m_header; }
    QWidget *column() const { return m_column; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOut();
    // What the card's layout needs at its width: a fixed card is never squeezed below it.
    int neededCardHeight() const;

    DistinctionsSection m_section;
    PatronProgressHeader *m_header;
    QWidget *m_card;
    QWidget *m_content = nullptr;
    QWidget *m_column = nullptr;
    bool m_filling = false;
};
