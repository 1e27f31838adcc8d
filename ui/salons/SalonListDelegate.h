#pragma once

// Draws one row of the salon list: the status badge, the name, and the closing date and country.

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
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
