#pragma once

// Draws one history row: its cells at the column widths, each on one line cut at the end with an
// ellipsis (or, in a wrapping column, over as many lines as it needs), an optional caption line
// under the last cell, and a divider below unless the row says it is the last.

#include <QList>
#include <QStyledItemDelegate>
#include <optional>

struct HistoryColumn {
    HistoryColumn(QString title, bool fills = false, int minimumWidth = 0, bool wraps = false, QString cutPlace = {})
        : title(std::move(title)), fills(fills), minimumWidth(minimumWidth), wraps(wraps), cutPlace(std::move(cutPlace))
    {
    }

    QString title;
    // The column names the thing a row is about (a salon, an image, a reason): it takes the width
    // the other columns leave. The others take what their texts need.
    bool fills = false;
    // The least width the column shrinks to when the row is narrower than every text needs; 0
    // for a column that names the thing means its title's width, for any other its need.
    int minimumWidth = 0;
    // The cell wraps onto further lines instead of being cut, and its row grows.
    bool wraps = false;
    // The place (TourMarkers) whose texts this column cuts on purpose; empty for a column whose
    // texts are meant to fit.
    QString cutPlace;
};

class HistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role { CellsRole = Qt::UserRole + 1, DividedRole, CaptionRole };

    HistoryRowDelegate(QList<HistoryColumn> columns, int horizontalPadding, int verticalPadding, bool subheadlineFont,
                       QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Measures what each column needs to show its title (in the header font) and the cells and
    // captions of the rows whole; the widths follow these needs until the next measure.
    void measure(const QList<QStringList> &rows, const QStringList &captions);
    // The width of the rows, which the heights of rows with wrapping cells follow.
    void setRowWidth(int width) { m_rowWidth = width; }
    bool hasWrappingColumn() const;

    // The narrowest row that shows every text whole but for the names cut on purpose: the short
    // columns at their needs (a wrapping one at its widest word), the names at their titles.
    int leastRowWidth() const;
    // The column under an x position of a row of the given width; -1 outside every cell.
    int columnAt(int x, int rowWidth) const;
    // The left edge and width of each column in a row of the given width, by the tables' shared
    // column policy: each column takes what its texts need, the columns that name the thing take
    // what is left; a narrow row cuts those first, down to their minimums, then the others. The
    // columns never reach past the row: below every minimum they all give way alike.
    QList<std::pair<int, int>> columnSpans(int rowWidth) const;
    // The full text of a cell (and of the caption under the last cell) that the row of the given
    // width cuts; none when the column shows it whole.
    std::optional<QString> cutText(const QModelIndex &index, int column, int rowWidth) const;
    int horizontalPadding() const { return m_horizontalPadding; }

private:
    QFont rowFont() const;
    // The lines a wrapping cell takes at a width.
    QStringList wrappedLines(const QString &text, int width) const;

    QList<HistoryColumn> m_columns;
    QList<int> m_needed;
    QList<int> m_widestWords;
    QList<int> m_titleWidths;
    int m_horizontalPadding;
    int m_verticalPadding;
    bool m_subheadlineFont;
    int m_rowWidth = 0;
};
