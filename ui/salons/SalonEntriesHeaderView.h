#pragma once

// The entries table's heading row: each heading in semibold, the sort chevron beside the current
// column's heading; a click on a heading asks to sort by it.

#include <QHeaderView>

class SalonEntriesHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    explicit SalonEntriesHeaderView(QWidget *parent = nullptr);

    // The column the chevron is drawn beside and its direction.
    void setSortIndicatorColumn(int column, bool ascending);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    QSize sizeHint() const override;

private:
    int m_column = 0;
    bool m_ascending = true;
};
