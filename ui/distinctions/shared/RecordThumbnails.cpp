/*
 * Paints a record's stored photograph into a rounded, tinted tile for the Distinctions lists, in a
 * list size and a hero size. Both public painters go through paintThumbnail. It clips to a rounded
 * rectangle, fills it, and asks decoded for the photograph at twice the inner size. decoded keys
 * the shared thumbnail cache by the image's id and hands it a reader for the bytes. A pending
 * result leaves the fill alone and asks for the painted widget to be updated when the photograph
 * arrives. A null photograph draws the "photo" symbol instead. Each painter then draws its outline
 * after the tile, outside the tile's clip.
 */
#include "distinctions/shared/RecordThumbnails.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>

#include "distinctions/shared/DistinctionsStyle.h"
#include "models/ImageModel.h"
#include "platform/SymbolIcons.h"
#include "photographs/ThumbnailArrivals.h"
#include "platform/TextStyle.h"

namespace RecordThumbnails {

namespace {

// radius rounds the clip, inset is the margin between the tile's edge and the photograph, and
// symbolSide is the side of the fallback symbol.
void paintThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette,
                    qreal radius, qreal inset, int symbolSide)
{
    // The save here and the restore at the end keep the clip and render hints from reaching the
    // caller's later drawing, such as the border drawn right after.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect, radius, radius);
    painter.setClipPath(clip);
    painter.fillRect(rect, DistinctionsStyle::quaternaryFill(palette, 0.35));
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    // Twice the inner size keeps the photograph sharp on 2× screens. For example, a 48 × 38 list
    // tile with inset 2 has an inner 44 × 34, so 88 × 68 is asked for.
    const ThumbnailCache::Thumbnail thumbnail = decoded(image, (inner.size() * 2).toSize());
    const QImage &photograph = thumbnail.picture;
    if (thumbnail.pending) {
        // Only a widget can be repainted later; when painting into any other device, a pending
        // photograph just leaves the tinted fill.
        if (auto *widget = dynamic_cast<QWidget *>(painter.device()))
            ThumbnailArrivals::updateWhenDrawn(widget, image->id());
    } else if (!photograph.isNull()) {
        // Worked example: a 400 × 300 photograph into 44 × 34 is limited by width (44/400 = 0.11 <
        // 34/300), giving 44 × 33, which is centred half a point from the top and bottom.
        const QSizeF fitted = QSizeF(photograph.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center().x() - fitted.width() / 2, inner.center().y() - fitted.height() / 2,
                            fitted.width(), fitted.height());
        painter.drawImage(target, photograph);
    } else {
        const QSize side(symbolSide, symbolSide);
        const QPixmap symbol = SymbolIcons::pixmap(QStringLiteral("photo"), side,
                                                   TextStyles::color(TextColor::tertiary, palette));
        // The symbol keeps its fixed side and is centred on the whole tile rather than on the
        // inset area.
        painter.drawPixmap(QPointF(rect.center().x() - side.width() / 2.0, rect.center().y() - side.height() / 2.0), symbol);
    }
    painter.restore();
}

} // namespace

ThumbnailCache::Thumbnail decoded(const ImageModel *image, const QSize &size)
{
    // A null image gives a default-constructed Thumbnail without touching the cache.
    if (!image)
        return {};
    // A master image's photograph is never replaced, so its id names its bytes for good. They
    // are read from the store on the cache's own thread, and not kept in the record.
    return ThumbnailCache::shared().thumbnailReadApartWhenNeeded(ThumbnailCache::storedPhotographKey(image->id()), size, ThumbnailDecoder::Fit::fit,
                                                                 [image] { return image->photographReading(); });
}

void paintListThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette)
{
    // The border uses the same radius 5 as the clip, so it traces the tile's rounded edge.
    paintThumbnail(painter, rect, image, palette, 5, 2, 18);
    DistinctionsStyle::separatorBorder(painter, rect, 5, palette);
}

void paintHeroThumbnail(QPainter &painter, const QRectF &rect, const ImageModel *image, const QPalette &palette)
{
    // The shadow is black at 26/255 alpha, offset 2 points down and drawn before the tile, so only
    // a strip along the bottom stays visible.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 26));
    painter.drawRoundedRect(rect.translated(0, 2), 8, 8);
    painter.restore();
    paintThumbnail(painter, rect, image, palette, 8, 4, 34);
    // The transparent fill leaves the tile as drawn and adds only the separator outline at 0.8
    // opacity.
    DistinctionsStyle::paintRoundedPanel(painter, rect, 8, Qt::transparent, DistinctionsStyle::separator(palette, 0.8));
}

} // namespace RecordThumbnails
