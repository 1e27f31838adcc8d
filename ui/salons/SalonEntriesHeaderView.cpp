/*
 * Paints each heading of the entries table itself: a base-coloured background, a semibold caption
 * title in the secondary colour elided to fit, a chevron after the title of the sorted column, and
 * a rule along the bottom. Qt's own sort indicator is off. The owner passes the sorted column and
 * its direction through setSortIndicatorColumn, which repaints.
 */
#include "salons/SalonEntriesHeaderView.h"

#include <QPainter>

#include "platform/ElidedText.h"
#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

// Sections stay clickable so sectionClicked reaches the owner; highlighting and Qt's indicator are
// off because paintSection draws its own.
SalonEntriesHeaderView::SalonEntriesHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SalonEntriesHeaderView::setSortIndicatorColumn(int column, bool ascending)
{
    m_column = column;
    m_ascending = ascending;
    // A repaint is enough because paintSection reads these two fields.
    viewport()->update();
}

QSize SalonEntriesHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The height is the semibold caption font's height plus 12 pixels; the width comes from the
    // base class.
    size.setHeight(QFontMetrics(TextStyles::font(TextStyle::caption, QFont::DemiBold)).height() + 12);
    return size;
}

void SalonEntriesHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    painter->save();
    painter->fillRect(rect, palette().color(QPalette::Base));
    const QFont font = TextStyles::font(TextStyle::caption, QFont::DemiBold);
    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    painter->setFont(font);
    painter->setPen(secondary);
    const QString title = model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
    const QFontMetrics metrics(font);
    // The title is inset 8 pixels on the left and 4 on the right.
    const QRect textRect = rect.adjusted(8, 0, -4, 0);
    const int chevronSize = logicalIndex == m_column ? 9 : 0;
    // In the sorted column, 13 pixels (a 9-pixel chevron and a 4-pixel gap) come off the title's
    // width; a 100-pixel text area leaves 87 for the title.
    const QString shown = ElidedText::elide(metrics, title, Qt::ElideRight,
                                            textRect.width() - (chevronSize ? chevronSize + 4 : 0));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (chevronSize) {
        // The chevron follows 4 pixels after the drawn, possibly elided, title rather than sitting
        // at the right edge.
        const int x = textRect.left() + metrics.horizontalAdvance(shown) + 4;
        const QPixmap chevron =
            SymbolIcons::pixmap(m_ascending ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                QSize(chevronSize, chevronSize), secondary, devicePixelRatioF());
        // The chevron is centred vertically in the section.
        painter->drawPixmap(QRect(x, rect.center().y() - chevronSize / 2, chevronSize, chevronSize), chevron);
    }
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
