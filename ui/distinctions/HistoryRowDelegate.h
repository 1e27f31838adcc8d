#pragma once

// Draws one history row: its cells at the column widths (the first takes what is left), each on
// one line cut at the end, and a divider below unless the row says it is the last.

#include <QList>
#include <QStyledItemDelegate>

struct HistoryColumn {
    QString title;
    // 0 for the column that takes the width left.
    int width = 0;
};

class HistoryRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    enum Role { CellsRole = Qt::UserRole + 1, DividedRole };

    HistoryRowDelegate(QList<HistoryColumn> columns, int horizontalPadding, int verticalPadding, bool subheadlineFont,
                       QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The column under an x position of a row of the given width; -1 outside every cell.
    int columnAt(int x, int rowWidth) const;
    // The left edge and width of each column in a row of the given width.
    QList<std::pair<int, int>> columnSpans(int rowWidth) const;

private:
    QFont rowFont() const;

    QList<HistoryColumn> m_columns;
    int m_horizontalPadding;
    int m_verticalPadding;
    bool m_subheadlineFont;
};
