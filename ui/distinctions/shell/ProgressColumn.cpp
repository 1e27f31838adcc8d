#include "distinctions/shell/ProgressColumn.h"

#include <QHBoxLayout>
#include <QEvent>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "distinctions/shared/PatronProgressHeader.h"
#include "workspaces/distinctions/shell/DistinctionsShell.h"

ProgressColumn::ProgressColumn(DistinctionsSection section, PatronProgressHeader *header, QWidget *card, QWidget *parent)
    : QScrollArea(parent), m_section(section), m_header(header), m_card(card)
{
    setObjectName(QStringLiteral("progressColumn"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const bool filling = DistinctionsShell::progressColumnRule(section) == DistinctionsShell::ProgressColumnRule::filling;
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
    stack->addWidget(card, filling ? 1 : 0);
    if (!filling)
        stack->addStretch(1);
    // The column takes the width up to its maximum; what is left goes equally to both sides.
    row->addStretch(1);
    row->addWidget(m_column, 1000000);
    row->addStretch(1);
    setWidget(m_content);
    card->installEventFilter(this);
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
