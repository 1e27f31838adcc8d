#include "salons/SalonListDelegate.h"

#include <QApplication>
#include <QPainter>

#include "platform/ElidedText.h"
#include "platform/ItemBackground.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

void SalonListDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A locked (disabled) list draws its rows faintly over the list's own background.
    painter->save();
    if (!(option.state & QStyle::State_Enabled))
        painter->setOpacity(0.42);
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    drawItemBackground(painter, background);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette &palette = option.palette;
    const QColor primary = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    QColor secondary = primary;
    secondary.setAlphaF(0.6f);

    const QRect area = option.rect.adjusted(8, 3, -8, -3);
    const QFont headline = TextStyles::font(TextStyle::headline);
    const QFont caption = TextStyles::font(TextStyle::caption);
    const QFontMetrics headlineMetrics(headline);
    const QFontMetrics captionMetrics(caption);

    const QColor badge = selected ? primary : index.data(colorRole).value<QColor>();
    const int symbolSize = 13;
    const QPixmap symbol = SymbolIcons::pixmap(index.data(symbolRole).toString(), QSize(symbolSize, symbolSize), badge,
                                               painter->device() ? painter->device()->devicePixelRatioF() : 2.0);
    painter->drawPixmap(QRect(area.left() + (16 - symbolSize) / 2, area.top() + (headlineMetrics.height() - symbolSize) / 2,
                              symbolSize, symbolSize),
                        symbol);

    const int textLeft = area.left() + 16 + 8;
    const int textWidth = area.right() - textLeft;
    painter->setFont(headline);
    painter->setPen(primary);
    painter->drawText(
        QRect(textLeft, area.top(), textWidth, headlineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        ElidedText::elide(headlineMetrics, index.data(nameRole).toString(), Qt::ElideRight, textWidth));
    painter->setFont(caption);
    painter->setPen(secondary);
    painter->drawText(
        QRect(textLeft, area.top() + headlineMetrics.height() + 4, textWidth, captionMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        ElidedText::elide(captionMetrics, index.data(detailRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

QSize SalonListDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QFontMetrics headline(TextStyles::font(TextStyle::headline));
    const QFontMetrics caption(TextStyles::font(TextStyle::caption));
    return QSize(option.rect.width(), 3 + headline.height() + 4 + caption.height() + 3 + 6);
}
