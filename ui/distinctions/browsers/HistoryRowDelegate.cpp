#include "distinctions/browsers/HistoryRowDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/ElidedText.h"
#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"

namespace {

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
    if (m_columns.isEmpty())
        return {};
    const int inner = rowWidth - 2 * m_horizontalPadding - columnSpacing * int(m_columns.size() - 1);
    int ideal = 0;
    qsizetype flexible = -1;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].width <= 0)
            flexible = i;
        else
            ideal += m_columns[i].width;
    }
    // The column without an ideal width (a salon's name) is left a fair width before the others
    // keep theirs: columns with a minimum shrink towards it to leave that much.
    constexpr int fairFlexibleWidth = 160;
    constexpr int leastFlexibleWidth = 40;
    int deficit = ideal + (flexible >= 0 ? fairFlexibleWidth : 0) - inner;

    QList<int> widths;
    for (const HistoryColumn &column : m_columns)
        widths.append(qMax(0, column.width));
    // A narrow row takes the width first from the columns before the last, each giving up the same
    // share of what it may give, and only then from the last column (the one a table's detail is
    // read in), down to the minimums.
    const auto shrink = [&](qsizetype from, qsizetype to) {
        int shrinkable = 0;
        for (qsizetype i = from; i < to; ++i) {
            const HistoryColumn &column = m_columns[i];
            if (column.width > 0 && column.minimumWidth > 0 && column.minimumWidth < column.width)
                shrinkable += column.width - column.minimumWidth;
        }
        if (deficit <= 0 || shrinkable <= 0)
            return;
        const double share = qMin(1.0, double(deficit) / shrinkable);
        for (qsizetype i = from; i < to; ++i) {
            const HistoryColumn &column = m_columns[i];
            if (column.width > 0 && column.minimumWidth > 0 && column.minimumWidth < column.width) {
                const int given = int(std::lround(share * (column.width - column.minimumWidth)));
                widths[i] = column.width - given;
                deficit -= given;
            }
        }
    };
    shrink(0, m_columns.size() - 1);
    shrink(m_columns.size() - 1, m_columns.size());
    int used = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (i != flexible)
            used += widths[i];
    }
    if (flexible >= 0)
        widths[flexible] = qMax(leastFlexibleWidth, inner - used);
    else if (!widths.isEmpty() && inner > used)
        widths.last() += inner - used;

    // Still too wide at the minimums: the last column (the one a table's detail is read in) keeps
    // its width and the others give way, the widest first, down to a least width each.
    int overflow = -inner;
    for (const int width : widths)
        overflow += width;
    constexpr int leastYieldingWidth = 40;
    while (overflow > 0) {
        qsizetype widest = -1;
        for (qsizetype i = 0; i + 1 < widths.size(); ++i) {
            if (widths[i] > leastYieldingWidth && (widest < 0 || widths[i] > widths[widest]))
                widest = i;
        }
        if (widest < 0)
            break;
        --widths[widest];
        --overflow;
    }

    QList<std::pair<int, int>> spans;
    int x = m_horizontalPadding;
    for (const int width : widths) {
        spans.append({x, width});
        x += width + columnSpacing;
    }
    return spans;
}

std::optional<QString> HistoryRowDelegate::cutText(const QModelIndex &index, int column, int rowWidth) const
{
    const QStringList cells = index.data(CellsRole).toStringList();
    const QList<std::pair<int, int>> spans = columnSpans(rowWidth);
    if (column < 0 || column >= spans.size())
        return std::nullopt;
    const int room = spans[column].second;
    QStringList cut;
    if (column < cells.size() && QFontMetrics(rowFont()).horizontalAdvance(cells[column]) > room)
        cut.append(cells[column]);
    const QString caption = index.data(CaptionRole).toString();
    if (column + 1 == spans.size() && !caption.isEmpty()
        && QFontMetrics(TextStyles::font(TextStyle::caption)).horizontalAdvance(caption) > room) {
        if (cut.isEmpty() && column < cells.size())
            cut.append(cells[column]);
        cut.append(caption);
    }
    if (cut.isEmpty())
        return std::nullopt;
    return cut.join(u'\n');
}

int HistoryRowDelegate::columnAt(int x, int rowWidth) const
{
    const QList<std::pair<int, int>> spans = columnSpans(rowWidth);
    for (qsizetype i = 0; i < spans.size(); ++i) {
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
    const QString caption = index.data(CaptionRole).toString();
    const QFont captionFont = TextStyles::font(TextStyle::caption);
    const QFontMetrics captionMetrics(captionFont);
    const int textHeight = caption.isEmpty() ? metrics.height() : metrics.height() + 2 + captionMetrics.height();
    const int top = option.rect.top() + (option.rect.height() - textHeight) / 2;
    for (qsizetype i = 0; i < spans.size() && i < cells.size(); ++i) {
        const QRect cell(option.rect.left() + spans[i].first, top, spans[i].second, metrics.height());
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          ElidedText::elide(metrics, cells[i], Qt::ElideRight, cell.width()));
    }
    if (!caption.isEmpty() && !spans.isEmpty()) {
        // The caption sits under the last cell, on one line.
        const QRect cell(option.rect.left() + spans.last().first, top + metrics.height() + 2, spans.last().second,
                         captionMetrics.height());
        painter->setFont(captionFont);
        painter->setPen(TextStyles::color(TextColor::secondary, option.palette));
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          ElidedText::elide(captionMetrics, caption, Qt::ElideRight, cell.width()));
    }
    if (index.data(DividedRole).toBool()) {
        painter->setPen(QPen(DistinctionsStyle::separator(option.palette), 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    }
    drawCurrentRowFrame(painter, option, option.rect, 4);
    painter->restore();
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    int height = QFontMetrics(rowFont()).height() + 2 * m_verticalPadding + 1;
    if (!index.data(CaptionRole).toString().isEmpty())
        height += 2 + QFontMetrics(TextStyles::font(TextStyle::caption)).height();
    return QSize(300, height);
}
