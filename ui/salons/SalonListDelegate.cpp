/*
 * Paints salon-list rows from the roles declared in the header: a 13-pixel symbol tinted with the
 * row's colour in a 16-pixel column, then the name in the headline font and the detail in a
 * fainter caption font below it. Both lines are elided to the width that textWidth gives. toolTip
 * uses that same rule, so the whole lines are added to the tooltip only when the painted row shows
 * an ellipsis. helpEvent sends tooltip requests to toolTip, and sizeHint fixes the row height from
 * the two fonts.
 */
#include "salons/SalonListDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "platform/ElidedText.h"
#include "platform/ItemBackground.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "platform/TourMarkers.h"

namespace {

// The width the two text lines have in a row of the given width: the row's margins of 8, the
// badge's 16 and the 8 after it are taken off (the right edge is the row's last pixel).
int textWidth(int rowWidth)
{
    // Example: a row 200 px wide leaves 200 - 1 - 8 - 8 - 16 - 8 = 159 px for each line.
    return rowWidth - 1 - 8 - 8 - 16 - 8;
}

} // namespace

QString SalonListDelegate::toolTip(const QModelIndex &index, int rowWidth)
{
    const QString help = index.data(Qt::ToolTipRole).toString();
    const QString name = index.data(nameRole).toString();
    const QString detail = index.data(detailRole).toString();
    const int width = textWidth(rowWidth);
    // The lines are measured with the same fonts that paint uses, so "cut" matches what the row
    // actually shows.
    const bool cut = QFontMetrics(TextStyles::font(TextStyle::headline)).horizontalAdvance(name) > width
                     || QFontMetrics(TextStyles::font(TextStyle::caption)).horizontalAdvance(detail) > width;
    if (!cut)
        return help;
    // Example: with name "A", detail "B" and help "Open" the tip is "A\nB\nOpen"; with no help
    // text the last line is left off.
    return name + u'\n' + detail + (help.isEmpty() ? QString() : QStringLiteral("\n") + help);
}

bool SalonListDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    // Events other than tooltips, and invalid indexes, keep the base class's handling.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = toolTip(index, option.rect.width());
    // An empty tip hides any tooltip still shown. Returning true in either case keeps the base
    // class from showing the model's tooltip unchanged.
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPos(), TextStyles::toolTip(tip), view->viewport(), option.rect);
    return true;
}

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
    // The caption uses the primary colour at 60% opacity, so it follows the selection's
    // highlighted-text colour.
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
    // The symbol is centred in the 16-pixel badge column ((16 - 13) / 2 = 1 px in) and vertically
    // on the headline line.
    painter->drawPixmap(QRect(area.left() + (16 - symbolSize) / 2, area.top() + (headlineMetrics.height() - symbolSize) / 2,
                              symbolSize, symbolSize),
                        symbol);

    const int textLeft = area.left() + 16 + 8;
    const int textWidth = ::textWidth(option.rect.width());
    const ElidedText::Place place(TourMarkers::salonInSidebar());
    painter->setFont(headline);
    painter->setPen(primary);
    painter->drawText(
        QRect(textLeft, area.top(), textWidth, headlineMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        ElidedText::elide(headlineMetrics, index.data(nameRole).toString(), Qt::ElideRight, textWidth));
    painter->setFont(caption);
    painter->setPen(secondary);
    // The caption sits 4 px below the headline, the same gap that sizeHint counts.
    painter->drawText(
        QRect(textLeft, area.top() + headlineMetrics.height() + 4, textWidth, captionMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        ElidedText::elide(captionMetrics, index.data(detailRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

QSize SalonListDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    const QFontMetrics headline(TextStyles::font(TextStyle::headline));
    const QFontMetrics caption(TextStyles::font(TextStyle::caption));
    // Example: with a headline height of 17 and a caption height of 13, the row is 3 + 17 + 4 + 13
    // + 3 + 6 = 46 px high; the width of 0 leaves the width to the list.
    return QSize(0, 3 + headline.height() + 4 + caption.height() + 3 + 6);
}
