#pragma once

// Draws one history row: its cells at the column widths, each on one line cut at the end with an
// ellipsis, an optional caption line under the last cell, and a divider below unless the row says
// it is the last.

#include <QList>
#include <QStyledItemDelegate>
#include <optional>

struct HistoryColumn {
    QString title;
    // The ideal width; 0 for the column that takes the width left.
    int width = 0;
    // The least width the column shrinks to when the row is narrower than the ideal widths; 0 keeps
    // the column at its ideal width.
    int minimumWidth = 0;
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

    // The column under an x position of a row of the given width; -1 outside every cell.
    int columnAt(int x, int rowWidth) const;
    // The left edge and width of each column in a row of the given width. Columns shrink from their
    // ideal widths towards their minimums when the row is narrow, and below them, widest first,
    // when even the minimums do not fit, all but the last column; with room to spare, the width
    // left goes to the column without an ideal width, or else to the last column.
    QList<std::pair<int, int>> columnSpans(int rowWidth) const;
    // The full text of a cell (and of the caption under the last cell) that the row of the given
    // width cuts; none when the column shows it whole.
    std::optional<QString> cutText(const QModelIndex &index, int column, int rowWidth) const;
    int horizontalPadding() const { return m_horizontalPadding; }

private:
    QFont rowFont() const;

    QList<HistoryColumn> m_columns;
    int m_horizontalPadding;
    int m_verticalPadding;
    bool m_subheadlineFont;
};
