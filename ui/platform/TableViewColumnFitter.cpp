#include "platform/TableViewColumnFitter.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTextLayout>
#include <algorithm>

#include "workspaces/RecordTableColumnWidth.h"

namespace {

// The texts of a filling column whose wrapped width is worked out: the widest on one line. A text
// that fits in fewer lines when narrower than these never needs more room than they do.
constexpr qsizetype wrappedSamples = 16;

int lineCount(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(QString(text).replace(u'\n', u' '), font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return lines;
}

// The least width at which the text wraps onto no more than the lines given, never narrower than
// its widest word.
int wrappedWidth(const QString &text, const QFont &font, int oneLine, int lines)
{
    const QFontMetrics metrics(font);
    int low = 1;
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        low = std::max(low, metrics.horizontalAdvance(word) + 2);
    int high = std::max(low, oneLine + 2);
    while (low < high) {
        const int middle = (low + high) / 2;
        if (lineCount(text, font, middle) <= lines)
            high = middle;
        else
            low = middle + 1;
    }
    // A pixel of slack: the cells elide at whole pixels.
    return low + 1;
}

} // namespace

TableViewColumnFitter::TableViewColumnFitter(QTableView &table, QList<Column> columns, std::optional<int> cellMargin)
    : QObject(&table), m_table(table), m_columns(std::move(columns)), m_cellMargin(cellMargin)
{
    m_table.horizontalHeader()->setStretchLastSection(false);
    m_viewport = m_table.viewport();
    m_viewport->installEventFilter(this);
}

int TableViewColumnFitter::textMargin() const
{
    // A table that draws its grid takes a pixel of each cell for the grid line.
    const QStyle *style = m_table.style();
    return m_cellMargin.value_or(2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &m_table) + 1))
           + (m_table.showGrid() ? 1 : 0);
}

QFont TableViewColumnFitter::cellFont(const QModelIndex &index) const
{
    if (const QVariant font = index.data(Qt::FontRole); font.canConvert<QFont>())
        return font.value<QFont>();
    return m_table.font();
}

int TableViewColumnFitter::cellNeed(const QModelIndex &index, int oneLineWidth) const
{
    const Column &shape = m_columns[index.column()];
    int textWidth = oneLineWidth;
    if (shape.maximumLines > 1)
        textWidth = wrappedWidth(index.data(Qt::DisplayRole).toString(), cellFont(index), oneLineWidth, shape.maximumLines);
    return (shape.cellWidth ? shape.cellWidth(index, textWidth) : textWidth) + textMargin();
}

void TableViewColumnFitter::measure()
{
    const QAbstractItemModel *model = m_table.model();
    const QHeaderView *header = m_table.horizontalHeader();
    const int headerMargin = 2 * m_table.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 2;
    // A header that highlights the sections of the selected cells draws their titles in bold: a
    // title takes the width it needs then, whatever the selection.
    QFont titleFont = header->font();
    if (header->highlightSections())
        titleFont.setBold(true);
    const QFontMetrics titles(titleFont);
    m_needed.clear();
    m_titleWidths.clear();
    for (int column = 0; column < int(m_columns.size()); ++column) {
        const Column &shape = m_columns[column];
        const int title =
            model ? titles.horizontalAdvance(model->headerData(column, Qt::Horizontal).toString()) + headerMargin : 0;
        int needed = title;
        // Each distinct text is measured once; a filling column keeps its widest texts to wrap.
        QHash<QString, int> widths;
        QList<std::pair<int, QModelIndex>> widest;
        const int rows = model ? model->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QFont font = cellFont(index);
            const QString key = font.key() + u'\x1f' + text;
            auto found = widths.constFind(key);
            if (found == widths.cend())
                found = widths.insert(key, QFontMetrics(font).horizontalAdvance(QString(text).replace(u'\n', u' ')) + 2);
            if (shape.maximumLines > 1)
                widest.append({*found, index});
            else
                needed = std::max(needed, cellNeed(index, *found));
        }
        if (shape.maximumLines > 1) {
            std::stable_sort(widest.begin(), widest.end(),
                             [](const auto &a, const auto &b) { return a.first > b.first; });
            for (qsizetype i = 0; i < widest.size() && i < wrappedSamples; ++i)
                needed = std::max(needed, cellNeed(widest[i].second, widest[i].first));
        }
        m_titleWidths.append(title);
        m_needed.append(needed);
    }
    fit();
}

void TableViewColumnFitter::measureCell(const QModelIndex &index)
{
    if (!index.isValid() || index.column() >= m_needed.size())
        return;
    const QString text = index.data(Qt::DisplayRole).toString();
    const int oneLine = QFontMetrics(cellFont(index)).horizontalAdvance(QString(text).replace(u'\n', u' ')) + 2;
    if (const int needed = cellNeed(index, oneLine); needed > m_needed[index.column()]) {
        m_needed[index.column()] = needed;
        fit();
    }
}

void TableViewColumnFitter::fit()
{
    QList<TableColumnRoom> rooms;
    for (qsizetype column = 0; column < m_columns.size(); ++column) {
        const Column &shape = m_columns[column];
        const double needed = m_needed.value(column);
        rooms.append(shape.fills ? TableColumnRoom::filling(needed, shape.minimum)
                                 : TableColumnRoom::fitted(needed, shape.minimum > 0 ? shape.minimum : needed));
    }
    const int available = m_table.viewport()->width();
    QList<double> widths = fitTableColumns(rooms, available);
    // Below every least width the columns cut on purpose give way, down to their titles, before the
    // table scrolls sideways.
    double total = 0;
    for (double width : std::as_const(widths))
        total += width;
    for (qsizetype column = 0; column < m_columns.size() && total > available; ++column) {
        if (!m_columns[column].givesWayFirst)
            continue;
        const double given = std::min(total - available, std::max(0.0, widths[column] - m_titleWidths.value(column)));
        widths[column] -= given;
        total -= given;
    }
    QList<int> whole;
    int used = 0;
    for (double width : widths) {
        whole.append(int(width));
        used += whole.last();
    }
    // The pixels lost to rounding go to the first column that fills.
    for (qsizetype column = 0; column < m_columns.size() && used < available; ++column) {
        if (m_columns[column].fills) {
            whole[column] += available - used;
            break;
        }
    }
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    bool changed = false;
    for (int column = 0; column < int(whole.size()); ++column) {
        if (m_table.columnWidth(column) != whole[column]) {
            m_table.setColumnWidth(column, whole[column]);
            changed = true;
        }
    }
    // Rows as high as their wrapped texts follow the new widths.
    const QHeaderView *rows = m_table.verticalHeader();
    if (changed && rows->count() > 0 && rows->sectionResizeMode(0) == QHeaderView::ResizeToContents)
        m_table.resizeRowsToContents();
}

bool TableViewColumnFitter::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport outlives the table's own destructor: it is told apart without asking the table.
    if (event->type() == QEvent::Resize && watched == m_viewport)
        fit();
    return QObject::eventFilter(watched, event);
}
