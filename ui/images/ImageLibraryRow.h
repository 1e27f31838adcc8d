#pragma once

// How one row of the image library list is drawn: the library thumbnail (58 × 52), then the title
// in the headline font on at most two lines above the entry count ("1 entry", "3 entries") in the
// secondary caption style; 10 points between thumbnail and texts and 3 above and below.

#include <QStyledItemDelegate>

class ImageLibraryRow : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
