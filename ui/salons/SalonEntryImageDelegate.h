#pragma once

// Draws the Image cell of an entries table: the master image's thumbnail, then the display title.

#include <QStyledItemDelegate>

class SalonEntryImageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
