#pragma once

// Draws one row of the salon list: the status badge, the name, and the closing date and country.
// A name or a line too long for the sidebar ends in an ellipsis; the tooltip then shows both lines
// whole above the row's help text.

#include <QStyledItemDelegate>

class SalonListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Item data roles the list fills.
    enum Role {
        nameRole = Qt::DisplayRole,
        detailRole = Qt::UserRole + 1,
        symbolRole,
        colorRole,
        idRole,
    };

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // As high as the two lines; no width of its own, so the rows take the list's width and the list
    // never scrolls sideways.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The row's tooltip at a row width: the help text (the status), below the whole name and line
    // when the row cuts either.
    static QString toolTip(const QModelIndex &index, int rowWidth);
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};
