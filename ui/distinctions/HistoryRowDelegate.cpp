/*
 * Paints history rows from each item's CellsRole string list and DividedRole flag. columnSpans
 * lays out the columns for a row width, and both paint and columnAt call it, so the cells found
 * under the pointer are the cells drawn.
 */
#include "distinctions/HistoryRowDelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include "distinctions/DistinctionsStyle.h"
#include "platform/TextStyle.h"

namespace {

// Gap between neighbouring columns; columnSpans subtracts it once per gap, and it equals the
// header spacing HistoryTable sets.
constexpr int columnSpacing = 12;

} // namespace

HistoryRowDelegate::HistoryRowDelegate(QList<HistoryColumn> columns, int horizontalPadding, int verticalPadding,
                                       bool subheadlineFont, QObject *parent)
    : QStyledItemDelegate(parent), m_columns(std::move(columns)), m_horizontalPadding(horizontalPadding),
      m_verticalPadding(verticalPadding), m_subheadlineFont(subheadlineFont)
{
}

QFont HistoryRowDelegate::rowFont() const
{
    return m_subheadlineFont ? TextStyles::font(TextStyle::subheadline) : TextStyles::font(TextStyle::body);
}

QList<std::pair<int, int>> HistoryRowDelegate::columnSpans(int rowWidth) const
{
    int fixed = 0;
    for (const HistoryColumn &column : m_columns)
        fixed += column.width;
    const int inner = rowWidth - 2 * m_horizontalPadding;
    // Width for each zero-width column: what the padding, the fixed widths and the gaps leave, but
    // at least 40. Example: a 500-wide row, padding 8, widths 0, 120, 80 gives inner 484 and rest
    // 484 - 200 - 24 = 260. Several zero-width columns would each get the whole rest.
    const int rest = qMax(40, inner - fixed - columnSpacing * int(m_columns.size() - 1));
    QList<std::pair<int, int>> spans;
    int x = m_horizontalPadding;
    for (const HistoryColumn &column : m_columns) {
        // Spans start at the left padding and advance by width plus spacing; the example above
        // gives (8,260), (280,120), (412,80).
        const int width = column.width > 0 ? column.width : rest;
        spans.append({x, width});
        x += width + columnSpacing;
    }
    return spans;
}

int HistoryRowDelegate::columnAt(int x, int rowWidth) const
{
    const QList<std::pair<int, int>> spans = columnSpans(rowWidth);
    for (qsizetype i = 0; i < spans.size(); ++i) {
        // Spans are half-open, so an x in a gap or in the padding matches no column and gives -1.
        if (x >= spans[i].first && x < spans[i].first + spans[i].second)
            return int(i);
    }
    return -1;
}

void HistoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    const QStringList cells = index.data(CellsRole).toStringList();
    const QFont font = rowFont();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    const QList<std::pair<int, int>> spans = columnSpans(option.rect.width());
    // Stops at the shorter of spans and cells, so extra cells are not drawn and missing cells
    // leave their columns blank.
    for (qsizetype i = 0; i < spans.size() && i < cells.size(); ++i) {
        const QRect cell(option.rect.left() + spans[i].first, option.rect.top() + m_verticalPadding, spans[i].second,
                         option.rect.height() - 2 * m_verticalPadding);
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(cells[i], Qt::ElideRight, cell.width()));
    }
    // The divider runs along the row's bottom edge; rows flagged false by the model get none.
    if (index.data(DividedRole).toBool()) {
        painter->setPen(QPen(DistinctionsStyle::separator(option.palette), 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    painter->restore();
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // Height is the font's line height, the vertical padding on both sides, and 1 more for the
    // one-pixel divider.
    return QSize(300, QFontMetrics(rowFont()).height() + 2 * m_verticalPadding + 1);
}
