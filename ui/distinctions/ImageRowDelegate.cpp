/*
 * Paints one image row from ImageRowListModel roles: an optional accent fill, the thumbnail at the
 * left, the count badge, and the title above the caption in the space between them. sizeHint takes
 * the tallest of thumbnail, text block and badge, plus padding and the gap between rows.
 */
#include "distinctions/ImageRowDelegate.h"

#include <QFontMetrics>
#include <algorithm>
#include <QPainter>

#include "distinctions/DistinctionsStyle.h"
#include "distinctions/ImageRowListModel.h"
#include "distinctions/RecordThumbnails.h"
#include "platform/TextStyle.h"

namespace {

constexpr int horizontalPadding = 9;
constexpr int spacing = 10;

} // namespace

ImageRowDelegate::ImageRowDelegate(QString badgeCaption, bool semiboldTitle, int verticalPadding, QObject *parent)
    : QStyledItemDelegate(parent), m_badgeCaption(std::move(badgeCaption)), m_semiboldTitle(semiboldTitle),
      m_verticalPadding(verticalPadding)
{
}

void ImageRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QPalette &palette = option.palette;
    const bool highlighted = index.data(ImageRowListModel::HighlightedRole).toBool();
    // The bottom 4 points stay unpainted as the gap between rows, matching the 4 added in
    // sizeHint.
    const QRect rect = option.rect.adjusted(0, 0, 0, -4);
    painter->save();
    if (highlighted)
        DistinctionsStyle::paintRoundedPanel(*painter, rect, 7, DistinctionsStyle::accentFill(palette), Qt::transparent);

    const QRect content = rect.adjusted(horizontalPadding, m_verticalPadding, -horizontalPadding, -m_verticalPadding);
    const QSize thumbnailSize = RecordThumbnails::listThumbnailSize;
    const QRectF thumbnail(content.left(), content.center().y() - thumbnailSize.height() / 2.0 + 0.5,
                           thumbnailSize.width(), thumbnailSize.height());
    // The model stores the ImageModel's address as a const void *, which is cast back here and
    // passed on; the delegate does not keep it.
    const auto *image = static_cast<const ImageModel *>(index.data(ImageRowListModel::ImageRole).value<const void *>());
    RecordThumbnails::paintListThumbnail(*painter, thumbnail, image, palette);

    const qint64 count = index.data(ImageRowListModel::CountRole).toLongLong();
    // The badge size is taken here only to reserve room for the text; paintCountBadge places the
    // badge inside content itself.
    const QSize badge = DistinctionsStyle::countBadgeSize(count, m_badgeCaption);
    DistinctionsStyle::paintCountBadge(*painter, content, count, m_badgeCaption, highlighted, palette);

    const QFont titleFont = TextStyles::font(TextStyle::subheadline, m_semiboldTitle ? QFont::DemiBold : QFont::Medium);
    const QFont captionFont = TextStyles::font(TextStyle::caption);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(captionFont);
    const int textLeft = int(thumbnail.right()) + spacing;
    // The text runs from just right of the thumbnail to 8 points before the badge, clamped at 0.
    // Example: content.right() 400, badge width 60, textLeft 60 gives 400 - 60 - 8 - 60 = 272.
    const int textWidth = qMax(0, content.right() - badge.width() - 8 - textLeft);
    const int textHeight = titleMetrics.height() + 3 + captionMetrics.height();
    // Title, a 3-point gap and the caption form one block centred vertically in the content.
    const int top = content.center().y() - textHeight / 2;
    painter->setFont(titleFont);
    painter->setPen(highlighted ? QColor(Qt::white) : palette.color(QPalette::WindowText));
    painter->drawText(QRect(textLeft, top, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(ImageRowListModel::TitleRole).toString(), Qt::ElideRight, textWidth));
    painter->setFont(captionFont);
    // On the accent fill both lines are white, the caption at 82% opacity so it stays below the
    // title.
    QColor captionColor = highlighted ? QColor(Qt::white) : TextStyles::color(TextColor::secondary, palette);
    if (highlighted)
        captionColor.setAlphaF(0.82f);
    painter->setPen(captionColor);
    painter->drawText(QRect(textLeft, top + titleMetrics.height() + 3, textWidth, captionMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      captionMetrics.elidedText(index.data(ImageRowListModel::CaptionRole).toString(), Qt::ElideRight, textWidth));
    painter->restore();
}

QSize ImageRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // The title is always measured in DemiBold, so a row's height does not depend on
    // semiboldTitle.
    const QFontMetrics titleMetrics(TextStyles::font(TextStyle::subheadline, QFont::DemiBold));
    const QFontMetrics captionMetrics(TextStyles::font(TextStyle::caption));
    const QSize badge = DistinctionsStyle::countBadgeSize(index.data(ImageRowListModel::CountRole).toLongLong(), m_badgeCaption);
    // Example: thumbnail height 40, text block 17 + 3 + 14 = 34, badge 30 gives 40; with vertical
    // padding 6 the row is 40 + 12 + 4 = 56 high.
    const int content = std::max({RecordThumbnails::listThumbnailSize.height(),
                              titleMetrics.height() + 3 + captionMetrics.height(), badge.height()});
    // 4 points between rows.
    return QSize(200, content + 2 * m_verticalPadding + 4);
}
