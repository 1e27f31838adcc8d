/*
 * Paints an entries-table cell in two passes: the style first draws the item's background with its
 * text removed, then the delegate draws the thumbnail of the image pointer stored under imageRole
 * at the left, and the title, elided to the space left, in the text or highlighted-text colour.
 */
#include "salons/SalonEntryImageDelegate.h"

#include <QApplication>
#include <QPainter>

#include "models/ImageModel.h"
#include "platform/ElidedText.h"
#include "salons/SalonEntriesTableModel.h"
#include "salons/ThumbnailPainting.h"

void SalonEntryImageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // The display text is kept here and cleared from the option so the style's pass draws no text
    // under the thumbnail; the title is drawn later in its own rectangle.
    const QString title = background.text;
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRect cell = option.rect.adjusted(8, 0, -4, 0);
    // The 36×32 thumbnail is centred vertically: its top is the cell's centre minus 16, half its
    // height.
    const QRect thumbnail(cell.left(), cell.center().y() - 16, 36, 32);
    paintThumbnail(painter, thumbnail,
                   reinterpret_cast<const ImageModel *>(index.data(SalonEntriesTableModel::imageRole).value<quintptr>()),
                   option.palette);

    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The text starts 9 px right of the thumbnail and runs to the cell's right edge, which is 4 px
    // in from the row.
    const QRect textRect(thumbnail.right() + 9, cell.top(), cell.right() - thumbnail.right() - 9, cell.height());
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      ElidedText::elide(option.fontMetrics, title, Qt::ElideRight, textRect.width()));
    painter->restore();
}
