/*
 * Paints an image's row in a list: a rounded highlight when the row is highlighted, a thumbnail on
 * the left, a title and a caption line beside it, and a count badge at the right end, optionally
 * under a heading. The badge column's width depends on the count, so paint, textWidth and
 * widestRowWidth all take it from badgeColumnSize, and the text gets whatever width the row
 * leaves. The row's data comes from the ImageRowListModel roles, with the image passed as a raw
 * pointer. sizeHint decides only the height; widestRowWidth estimates the width a set of rows
 * needs and can stop early.
 */
#include "distinctions/browsers/ImageRowDelegate.h"

#include <QFontMetrics>
#include <QHash>
#include <algorithm>
#include <QPainter>

#include "distinctions/browsers/ImageRowListModel.h"
#include "distinctions/shared/DistinctionsStyle.h"
#include "distinctions/shared/RecordThumbnails.h"
#include "platform/ElidedText.h"
#include "platform/ItemViewKeys.h"
#include "platform/TextStyle.h"

namespace {

// The inset on both sides of a row's content; paint, textWidth and widestRowWidth all subtract
// twice this.
constexpr int horizontalPadding = 9;
// The gap between the thumbnail and the text.
constexpr int spacing = 10;

} // namespace

ImageRowDelegate::ImageRowDelegate(QString badgeCaption, bool semiboldTitle, int verticalPadding, QString badgeHeading,
                                   QObject *parent)
    : QStyledItemDelegate(parent), m_badgeCaption(std::move(badgeCaption)), m_badgeHeading(std::move(badgeHeading)),
      m_semiboldTitle(semiboldTitle), m_verticalPadding(verticalPadding)
{
}

QSize ImageRowDelegate::badgeColumnSize(qint64 count) const
{
    // Without a heading, the column is just the badge. With one, it is as wide as the wider of
    // badge and heading, and as tall as both plus a 2-pixel gap: a 40×20 badge under a heading 52
    // wide and 14 high gives 52×36.
    const QSize badge = DistinctionsStyle::countBadgeSize(count, m_badgeCaption);
    if (m_badgeHeading.isEmpty())
        return badge;
    const QFontMetrics headingMetrics(DistinctionsStyle::smallCaptionFont());
    return QSize(qMax(badge.width(), headingMetrics.horizontalAdvance(m_badgeHeading)),
                 headingMetrics.height() + 2 + badge.height());
}

void ImageRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &palette = option.palette;
    const bool highlighted = index.data(ImageRowListModel::HighlightedRole).toBool();
    // The 4 pixels taken off the bottom are the gap between rows that sizeHint adds.
    const QRect rect = option.rect.adjusted(0, 0, 0, -4);
    painter->save();
    if (highlighted)
        DistinctionsStyle::paintRoundedPanel(*painter, rect, 7, DistinctionsStyle::accentFill(palette), Qt::transparent);
    // The current-row frame follows the same 7-pixel rounded rect as the highlight.
    drawCurrentRowFrame(painter, option, rect, 7, highlighted);

    const QRect content = rect.adjusted(horizontalPadding, m_verticalPadding, -horizontalPadding, -m_verticalPadding);
    const QSize thumbnailSize = RecordThumbnails::listThumbnailSize;
    const QRectF thumbnail(content.left(), content.center().y() - thumbnailSize.height() / 2.0 + 0.5,
                           thumbnailSize.width(), thumbnailSize.height());
    // ImageRole carries the image as a const void pointer, cast back here; paint only reads it.
    const auto *image = static_cast<const ImageModel *>(index.data(ImageRowListModel::ImageRole).value<const void *>());
    RecordThumbnails::paintListThumbnail(*painter, thumbnail, image, palette);

    const qint64 count = index.data(ImageRowListModel::CountRole).toLongLong();
    const QSize badge = badgeColumnSize(count);
    if (m_badgeHeading.isEmpty()) {
        DistinctionsStyle::paintCountBadge(*painter, content, count, m_badgeCaption, highlighted, palette);
    } else {
        // The heading over the badge, both centred in the column at the row's end.
        const QSize countBadge = DistinctionsStyle::countBadgeSize(count, m_badgeCaption);
        const QFont headingFont = DistinctionsStyle::smallCaptionFont();
        const QFontMetrics headingMetrics(headingFont);
        // The column is aligned to the content's right edge and centred vertically.
        const QRect column(content.right() - badge.width() + 1, content.center().y() - badge.height() / 2, badge.width(),
                           badge.height());
        QColor headingColor = highlighted ? QColor(Qt::white) : TextStyles::color(TextColor::secondary, palette);
        // On the accent fill, highlighted text is white at 82% opacity.
        if (highlighted)
            headingColor.setAlphaF(0.82f);
        painter->setFont(headingFont);
        painter->setPen(headingColor);
        painter->drawText(QRect(column.left(), column.top(), column.width(), headingMetrics.height()), Qt::AlignCenter,
                          m_badgeHeading);
        // The badge rect runs from the column's left edge to half a badge width past the column's
        // centre. With left 300, width 52 and a 40-pixel badge, the right edge is 300+46-1 = 345,
        // six pixels, or (52-40)/2, short of the column's right edge at 351.
        const int badgeRight = column.left() + (column.width() + countBadge.width()) / 2 - 1;
        const int badgeTop = column.top() + headingMetrics.height() + 2;
        DistinctionsStyle::paintCountBadge(*painter,
                                           QRect(QPoint(column.left(), badgeTop),
                                                 QPoint(badgeRight, badgeTop + countBadge.height() - 1)),
                                           count, m_badgeCaption, highlighted, palette);
    }

    const QFont titleFont = TextStyles::font(TextStyle::subheadline, m_semiboldTitle ? QFont::DemiBold : QFont::Medium);
    const QFont captionFont = TextStyles::font(TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const int textLeft = int(thumbnail.right()) + spacing;
    // Taken from textWidth, so it matches what widestRowWidth assumes a row takes.
    const int textWidth = this->textWidth(option.rect.width(), count);
    const int textHeight = titleMetrics.height() + 3 + captionMetrics.height();
    // The title, a 3-pixel gap and the caption are centred together as one block.
    const int top = content.center().y() - textHeight / 2;
    painter->setFont(titleFont);
    painter->setPen(highlighted ? QColor(Qt::white) : palette.color(QPalette::WindowText));
    painter->drawText(QRect(textLeft, top, textWidth, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      ElidedText::elide(titleMetrics, index.data(ImageRowListModel::TitleRole).toString(),
                                        Qt::ElideRight, textWidth));
    painter->setFont(captionFont);
    QColor captionColor = highlighted ? QColor(Qt::white) : TextStyles::color(TextColor::secondary, palette);
    if (highlighted)
        captionColor.setAlphaF(0.82f);
    painter->setPen(captionColor);
    painter->drawText(QRect(textLeft, top + titleMetrics.height() + 3, textWidth, captionMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      ElidedText::elide(captionMetrics, index.data(ImageRowListModel::CaptionRole).toString(),
                                        Qt::ElideRight, textWidth));
    painter->restore();
}

int ImageRowDelegate::textWidth(int rowWidth, qint64 count) const
{
    // The row's content inside its padding: thumbnail, spacing, text, at least 8, badge.
    const int content = rowWidth - 2 * horizontalPadding;
    // Never negative. A 300-pixel row with a 40-pixel thumbnail and a 50-pixel badge column gives
    // 282-40-10-8-50 = 174.
    return qMax(0, content - RecordThumbnails::listThumbnailSize.width() - spacing - 8 - badgeColumnSize(count).width());
}

// With enough, the loop stops at the first row that reaches that width and returns that row's
// width rather than the maximum.
int ImageRowDelegate::widestRowWidth(const QList<ImageRow> &rows, int enough) const
{
    const QFontMetrics titleMetrics(
        TextStyles::font(TextStyle::subheadline, m_semiboldTitle ? QFont::DemiBold : QFont::Medium));
    const QFontMetrics captionMetrics(TextStyles::font(TextStyle::caption));
    // What textWidth takes off a row besides the badge.
    const int around = 1 + 2 * horizontalPadding + RecordThumbnails::listThumbnailSize.width() + spacing + 8;
    // Captions and counts repeat from row to row: each is measured once.
    QHash<QString, int> captionWidths;
    QHash<qint64, int> badgeWidths;
    int widest = 0;
    for (const ImageRow &row : rows) {
        auto caption = captionWidths.constFind(row.caption);
        if (caption == captionWidths.constEnd())
            caption = captionWidths.insert(row.caption, captionMetrics.horizontalAdvance(row.caption));
        auto badge = badgeWidths.constFind(row.count);
        if (badge == badgeWidths.constEnd())
            badge = badgeWidths.insert(row.count, badgeColumnSize(row.count).width());
        // The text needs the wider of the title and the caption, since both lines share one width.
        const int text = std::max(titleMetrics.horizontalAdvance(row.title), *caption);
        const int width = text + around + *badge;
        if (width >= enough)
            return width;
        widest = std::max(widest, width);
    }
    return widest;
}

QSize ImageRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The content height is the tallest of the thumbnail, the title-and-caption block and the
    // badge column, such as max(40, 18+3+14, 36) = 40.
    const QFontMetrics titleMetrics(TextStyles::font(TextStyle::subheadline, QFont::DemiBold));
    const QFontMetrics captionMetrics(TextStyles::font(TextStyle::caption));
    const QSize badge = badgeColumnSize(index.data(ImageRowListModel::CountRole).toLongLong());
    const int content = std::max({RecordThumbnails::listThumbnailSize.height(),
                              titleMetrics.height() + 3 + captionMetrics.height(), badge.height()});
    // 4 points between rows.
    return QSize(200, content + 2 * m_verticalPadding + 4);
}
