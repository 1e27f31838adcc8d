#include "distinctions/shell/ProgressColumn.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "distinctions/shared/PatronProgressHeader.h"
#include "platform/ScrollPositions.h"
#include "workspaces/distinctions/shell/DistinctionsShell.h"

ProgressColumn::ProgressColumn(DistinctionsSection section, PatronProgressHeader *header, QWidget *card, QWidget *parent)
    : QScrollArea(parent), m_section(section), m_header(header), m_card(card)
{
    setObjectName(QStringLiteral("progressColumn"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_filling = DistinctionsShell::progressColumnRule(section) == DistinctionsShell::ProgressColumnRule::filling;
    // A filling column scrolls only when its card cannot shrink to the visible height.
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    m_content = new QWidget;
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_column = new QWidget(m_content);
    m_column->setMaximumWidth(DistinctionsShell::progressMaximumWidth);
    auto *stack = new QVBoxLayout(m_column);
    const int padding = DistinctionsShell::progressPadding;
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(DistinctionsShell::progressSpacing);
    if (header)
        stack->addWidget(header);
    stack->addWidget(card, m_filling ? 1 : 0);
    if (!m_filling)
        stack->addStretch(1);
    // The column takes the width up to its maximum; what is left goes equally to both sides.
    row->addStretch(1);
    row->addWidget(m_column, 1000000);
    row->addStretch(1);
    setWidget(m_content);
    card->installEventFilter(this);
}

void ProgressColumn::replaceContent(PatronProgressHeader *header, QWidget *card)
{
    const int scrolled = ScrollPositions::intendedValue(*verticalScrollBar());
    auto *stack = static_cast<QVBoxLayout *>(m_column->layout());
    for (QWidget *old : {static_cast<QWidget *>(m_header), m_card}) {
        if (!old)
            continue;
        stack->removeWidget(old);
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    m_header = header;
    m_card = card;
    int at = 0;
    if (header)
        stack->insertWidget(at++, header);
    stack->insertWidget(at, card, m_filling ? 1 : 0);
    card->installEventFilter(this);
    // Shown at once, so that no layout in between lays the column out without a card (which would
    // take its scroll position back to the top).
    for (QWidget *added : {static_cast<QWidget *>(header), card}) {
        if (added && m_column->isVisible())
            added->show();
    }
    layOut();
    ScrollPositions::restoreValue(*verticalScrollBar(), scrolled);
}

void ProgressColumn::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layOut();
}

bool ProgressColumn::eventFilter(QObject *watched, QEvent *event)
{
    // A card whose content grows (a line shown, a longer text) asks again for its height.
    if (watched == m_card && event->type() == QEvent::LayoutRequest)
        layOut();
    return QScrollArea::eventFilter(watched, event);
}

int ProgressColumn::neededCardHeight() const
{
    int needed = m_card->minimumSizeHint().height();
    // Wrapped texts need the height they take at the card's real width.
    if (m_card->hasHeightForWidth() && m_card->width() > 0)
        needed = std::max(needed, m_card->heightForWidth(m_card->width()));
    return needed;
}

void ProgressColumn::layOut()
{
    const int height = qMax(0, viewport()->height());
    if (const std::optional<int> cardHeight = DistinctionsShell::progressCardHeight(m_section, height))
        // Never below what the card's content needs, so that nothing in it is squeezed.
        m_card->setFixedHeight(std::max(*cardHeight, neededCardHeight()));
    if (DistinctionsShell::progressColumnRule(m_section) == DistinctionsShell::ProgressColumnRule::filling) {
        // The least height the content needs at this width (wrapped texts depend on it); the
        // content's own fixed height is left out, so the column can shrink again.
        QLayout *content = m_content->layout();
        const int least = content->hasHeightForWidth() ? content->totalHeightForWidth(viewport()->width())
                                                       : content->totalMinimumSize().height();
        m_content->setFixedHeight(std::max(height, least));
    }
    m_content->updateGeometry();
}
