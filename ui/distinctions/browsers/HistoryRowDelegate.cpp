/*
 * Lays out and paints the rows of a history table from per-column text widths. measure records,
 * for each column, its title width, the width its longest cell or caption needs and its widest
 * word. leastRowWidth, columnSpans and sizeHint work only from those lists, so measure has to run
 * again whenever the rows change. columnSpans turns a row width into pixel spans that paint,
 * columnAt, cutText and sizeHint all share, so hit tests, tooltips and the drawn text agree on
 * where each column is. sizeHint reads the row width stored by setRowWidth rather than anything in
 * its option.
 */
#include "distinctions/browsers/HistoryRowDelegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextLayout>
#include <cmath>

#include "distinctions/shared/DistinctionsStyle.h"
#include "platform/ElidedText.h"
#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"
#include "workspaces/RecordTableColumnWidth.h"

namespace {

// Gap between neighbouring columns; a row of n columns spends n-1 of these, so three columns take
// 24 pixels of spacing on top of the padding.
constexpr int columnSpacing = 12;

// The header's font: the column titles stand in it over their cells.
QFont titleFont()
{
    // HistoryTable's header labels use this same font (caption, DemiBold); if the two differed,
    // the measured title widths would not match what the header shows.
    return TextStyles::font(TextStyle::caption, QFont::DemiBold);
}

} // namespace

HistoryRowDelegate::HistoryRowDelegate(QList<HistoryColumn> columns, int horizontalPadding, int verticalPadding,
                                       bool subheadlineFont, QObject *parent)
    : QStyledItemDelegate(parent), m_columns(std::move(columns)), m_horizontalPadding(horizontalPadding),
      m_verticalPadding(verticalPadding), m_subheadlineFont(subheadlineFont)
{
    // Measuring with no rows sets each column's need, widest word and title width to its title
    // alone, so the spans are defined before any rows are set.
    measure({}, {});
}

QFont HistoryRowDelegate::rowFont() const
{
    return m_subheadlineFont ? TextStyles::font(TextStyle::subheadline) : TextStyles::font(TextStyle::body);
}

bool HistoryRowDelegate::hasWrappingColumn() const
{
    return std::any_of(m_columns.cbegin(), m_columns.cend(), [](const HistoryColumn &column) { return column.wraps; });
}

void HistoryRowDelegate::measure(const QList<QStringList> &rows, const QStringList &captions)
{
    // Each kind of text has its own font, so each gets its own metrics; a width measured in one
    // font would not fit text drawn in another.
    const QFontMetrics titles(titleFont());
    const QFontMetrics cells(rowFont());
    const QFontMetrics captionMetrics(TextStyles::font(TextStyle::caption));
    m_needed.clear();
    m_widestWords.clear();
    m_titleWidths.clear();
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        // Every measured width gets 2 pixels more, so a title 38 pixels wide counts as 40. The
        // title width also seeds the need and the widest word, so a column is never measured
        // narrower than its heading.
        const int title = titles.horizontalAdvance(m_columns[c].title) + 2;
        int needed = title;
        int widestWord = title;
        for (const QStringList &row : rows) {
            // A row with fewer cells than there are columns has no cell here and adds nothing to
            // this column.
            if (c >= row.size())
                continue;
            needed = std::max(needed, cells.horizontalAdvance(row[c]) + 2);
            // Only wrapping columns track their widest single word: the narrowest width at which
            // no word has to break inside itself.
            if (m_columns[c].wraps) {
                for (const QString &word : row[c].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                    widestWord = std::max(widestWord, cells.horizontalAdvance(word) + 2);
            }
        }
        // The caption line stands under the last cell.
        if (c + 1 == m_columns.size()) {
            for (const QString &caption : captions)
                needed = std::max(needed, captionMetrics.horizontalAdvance(caption) + 2);
        }
        m_titleWidths.append(title);
        m_needed.append(needed);
        m_widestWords.append(widestWord);
    }
}

int HistoryRowDelegate::leastRowWidth() const
{
    // Starts from both paddings and the gaps; the clamp keeps the gap count at 0 rather than -1
    // for an empty column list. With padding 8 and columns of 60, 40 and a cut column with a
    // 50-pixel title, the result is 16+24+60+40+50 = 190.
    int width = 2 * m_horizontalPadding + columnSpacing * int(std::max<qsizetype>(0, m_columns.size() - 1));
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        const HistoryColumn &column = m_columns[c];
        // The cases are tried in this order, so a column with a cutPlace counts only its title
        // even if it also wraps or fills. A filling column with a minimum counts the smaller of
        // that minimum and its need.
        if (!column.cutPlace.isEmpty())
            width += m_titleWidths.value(c);
        else if (column.wraps)
            width += m_widestWords.value(c);
        else if (column.fills && column.minimumWidth > 0)
            width += std::min(column.minimumWidth, m_needed.value(c));
        else
            width += m_needed.value(c);
    }
    return width;
}

QList<std::pair<int, int>> HistoryRowDelegate::columnSpans(int rowWidth) const
{
    // With no columns there are no spans; the rounding step below indexes a column and needs at
    // least one.
    if (m_columns.isEmpty())
        return {};
    // The width left for the columns themselves, never negative: a 300-pixel row with padding 8
    // and four columns leaves 300-16-36 = 248.
    const int inner = std::max(0, rowWidth - 2 * m_horizontalPadding - columnSpacing * int(m_columns.size() - 1));
    QList<TableColumnRoom> rooms;
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        const HistoryColumn &column = m_columns[c];
        const double needed = m_needed.value(c);
        // Each column becomes a room for the shared fitter. A filling column asks for its need and
        // may shrink to its minimum or, without one, to its title. A wrapping column may shrink to
        // its widest word. Any other column may shrink to its minimum or, without one, not below
        // its need.
        if (column.fills)
            rooms.append(TableColumnRoom::filling(needed, column.minimumWidth > 0 ? column.minimumWidth : m_titleWidths.value(c)));
        else if (column.wraps)
            rooms.append(TableColumnRoom::fitted(needed, m_widestWords.value(c)));
        else
            rooms.append(TableColumnRoom::fitted(needed, column.minimumWidth > 0 ? column.minimumWidth : needed));
    }
    // The fitted widths can still add up to more than inner; the passes below handle that case.
    QList<double> widths = fitTableColumns(rooms, inner);
    // A row cannot scroll sideways: below every minimum the columns whose texts are cut on purpose
    // (a salon's name) give way first, down to their titles, then all alike.
    double total = 0;
    for (double width : std::as_const(widths))
        total += width;
    // Cut columns shrink in column order, each by no more than its width above its title and no
    // more than the excess still left. With an excess of 30 and a cut column 70 wide under a
    // 50-pixel title, 20 comes off it and 10 is left for the next cut column or for the scaling.
    for (qsizetype c = 0; c < m_columns.size() && total > inner; ++c) {
        if (m_columns[c].cutPlace.isEmpty())
            continue;
        const double given = std::min(total - inner, std::max(0.0, widths[c] - m_titleWidths.value(c)));
        widths[c] -= given;
        total -= given;
    }
    // Any remaining excess is spread over all columns in proportion: a total of 260 in an inner
    // width of 240 scales every width by 240/260. The total > 0 test guards the division.
    if (total > inner && total > 0) {
        for (double &width : widths)
            width *= inner / total;
    }
    QList<int> whole;
    int used = 0;
    // Widths are floored to whole pixels, so the columns never add up to more than the fitted
    // total.
    for (double width : std::as_const(widths)) {
        whole.append(int(std::floor(width)));
        used += whole.last();
    }
    // The pixels lost to rounding go to the column that takes the width left.
    qsizetype flexible = m_columns.size() - 1;
    // The first filling column takes the pixels lost to rounding; without a filling column, the
    // last column takes them.
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].fills) {
            flexible = c;
            break;
        }
    }
    // The remainder is added only when nothing had to be scaled down. For example, floors of 99,
    // 80 and 60 in an inner width of 240 give the flexible column 1 more pixel.
    if (used < inner && total <= inner)
        whole[flexible] += inner - used;

    QList<std::pair<int, int>> spans;
    // Spans start after the left padding and step by each width plus columnSpacing. The left edges
    // are relative to the row, so callers add the row's own x.
    int x = m_horizontalPadding;
    for (const int width : std::as_const(whole)) {
        spans.append({x, width});
        x += width + columnSpacing;
    }
    return spans;
}

QStringList HistoryRowDelegate::wrappedLines(const QString &text, int width) const
{
    // Lays the text out in the row font. Breaking anywhere as a fallback splits a word wider than
    // the column instead of letting it overflow.
    QTextLayout layout(text, rowFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        // Each line is taken from the source text by its start and length, then trimmed of the
        // spaces at the break.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    // An empty text still counts as one line, so a row's height never drops below a single line.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

std::optional<QString> HistoryRowDelegate::cutText(const QModelIndex &index, int column, int rowWidth) const
{
    const QStringList cells = index.data(CellsRole).toStringList();
    const QList<std::pair<int, int>> spans = columnSpans(rowWidth);
    // The spans are recomputed for the given width; a column outside them, including columnAt's
    // -1, has nothing cut.
    if (column < 0 || column >= spans.size())
        return std::nullopt;
    const int room = spans[column].second;
    QStringList cut;
    // A non-wrapping cell counts as cut when its width in the row font exceeds its span. A
    // wrapping cell is never reported, since it shows whole over several lines.
    if (column < cells.size() && !m_columns[column].wraps && QFontMetrics(rowFont()).horizontalAdvance(cells[column]) > room)
        cut.append(cells[column]);
    const QString caption = index.data(CaptionRole).toString();
    // The caption belongs to the last column only and is measured in the caption font. When only
    // the caption is cut, the cell text goes before it, so the result holds the cell and the
    // caption on separate lines.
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
    // The test is half-open, so an x in the spacing between columns or in the padding matches no
    // span and gives -1.
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (x >= spans[i].first && x < spans[i].first + spans[i].second)
            return int(i);
    }
    return -1;
}

void HistoryRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The painter's state is saved because the font and pen change for each part of the row.
    painter->save();
    const QStringList cells = index.data(CellsRole).toStringList();
    const QFont font = rowFont();
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::WindowText));
    // The spans come from the item rect's width and are offset by its left edge below, since they
    // are relative to the row.
    const QList<std::pair<int, int>> spans = columnSpans(option.rect.width());
    const QString caption = index.data(CaptionRole).toString();
    const QFont captionFont = TextStyles::font(TextStyle::caption);
    const QFontMetrics captionMetrics(captionFont);
    // Every cell is centred in the row; a wrapped cell makes the row taller.
    const int contentTop = option.rect.top() + m_verticalPadding;
    // The pixel left off the bottom matches the 1 that sizeHint adds and the divider drawn on the
    // row's bottom edge.
    const int contentHeight = option.rect.height() - 1 - 2 * m_verticalPadding;
    // Without a caption, the single line is centred in the content; with one, the cell line starts
    // at the content top and the caption follows under it. A content height of 30 with an 18-pixel
    // line puts the line at top + 6.
    const int lineTop = caption.isEmpty() ? contentTop + (contentHeight - metrics.height()) / 2 : contentTop;
    for (qsizetype i = 0; i < spans.size() && i < cells.size(); ++i) {
        const QRect cell(option.rect.left() + spans[i].first, lineTop, spans[i].second, metrics.height());
        if (m_columns[i].wraps) {
            const QStringList lines = wrappedLines(cells[i], cell.width());
            // The height of n lines is one line height plus n-1 line spacings, the same formula
            // sizeHint uses, so the block centres in a row that sizeHint made tall enough for it.
            const int height = metrics.height() + int(lines.size() - 1) * metrics.lineSpacing();
            int y = contentTop + (contentHeight - height) / 2;
            for (const QString &line : lines) {
                painter->drawText(QRect(cell.left(), y, cell.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                                  line);
                y += metrics.lineSpacing();
            }
            continue;
        }
        const ElidedText::Place place(m_columns[i].cutPlace);
        // A non-wrapping cell is cut at its end to its span's width; cutText reports the same
        // cases for the tooltip.
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          ElidedText::elide(metrics, cells[i], Qt::ElideRight, cell.width()));
    }
    // The caption starts 2 pixels under the cell line, the same gap sizeHint reserves.
    if (!caption.isEmpty() && !spans.isEmpty()) {
        // The caption sits under the last cell, on one line.
        const QRect cell(option.rect.left() + spans.last().first, lineTop + metrics.height() + 2, spans.last().second,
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
    // The current-row frame is drawn last, on top of the text and the divider.
    drawCurrentRowFrame(painter, option, option.rect, 4);
    painter->restore();
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QFontMetrics metrics(rowFont());
    int lines = 1;
    // Lines are counted only with a wrapping column and a known row width; before setRowWidth,
    // every row counts as one line.
    if (hasWrappingColumn() && m_rowWidth > 0) {
        const QStringList cells = index.data(CellsRole).toStringList();
        const QList<std::pair<int, int>> spans = columnSpans(m_rowWidth);
        for (qsizetype i = 0; i < spans.size() && i < cells.size(); ++i) {
            if (m_columns[i].wraps)
                lines = std::max(lines, int(wrappedLines(cells[i], spans[i].second).size()));
        }
    }
    // With a line height of 18, line spacing of 20, padding 5 and three wrapped lines, the height
    // is 18+40+10+1 = 69.
    int height = metrics.height() + (lines - 1) * metrics.lineSpacing() + 2 * m_verticalPadding + 1;
    // A caption row needs the cell line, the 2-pixel gap and one caption line; the larger of the
    // two heights is used.
    if (!index.data(CaptionRole).toString().isEmpty())
        height = std::max(height, metrics.height() + 2 + QFontMetrics(TextStyles::font(TextStyle::caption)).height()
                                      + 2 * m_verticalPadding + 1);
    return QSize(300, height);
}
