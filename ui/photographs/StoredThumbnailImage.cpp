/*
 * Makes thumbnail values from the shared ThumbnailCache and paints them. fromData keys the cache
 * by the bytes and hands it those bytes; fromSource uses the caller's key and, unless decoding is
 * deferred, lets the cache read the photograph apart when it lacks it. deferDecoding and
 * allowDecoding switch a file-wide flag under which fromSource uses only what the cache already
 * holds and records whether anything was left pending. paint draws a faint rounded fill, then the
 * fitted picture, nothing while pending, or a photo symbol.
 */
#include "photographs/StoredThumbnailImage.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/SymbolIcons.h"
#include "photographs/ThumbnailArrivals.h"
#include "platform/TextStyle.h"
#include "photographs/ThumbnailCache.h"

namespace {

// Whether photographs read on demand wait (see deferDecoding), and whether one did. The windows
// that draw them live on the main thread.
bool decodingDeferred = false;
// Set by fromSource when it leaves a thumbnail pending while deferred; cleared by deferDecoding
// and reported and cleared by allowDecoding.
bool decodingLeftPending = false;

QSize pixelTarget(const QSizeF &frame, qreal devicePixelRatio)
{
    // A ratio of zero or less is taken as 1.
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // The picture fills the frame less the inset on each side: a 40×30 frame at ratio 2 gives
    // 36×26 points, so 72×52 pixels; ceil rounds partial pixels up and each side is at least 1.
    const QSizeF inner = frame - QSizeF(2 * StoredThumbnailImage::inset, 2 * StoredThumbnailImage::inset);
    return QSize(std::max(1, int(std::ceil(inner.width() * ratio))), std::max(1, int(std::ceil(inner.height() * ratio))));
}

} // namespace

StoredThumbnailImage StoredThumbnailImage::fromData(const std::optional<QByteArray> &data, const QSizeF &frame,
                                                    qreal devicePixelRatio)
{
    StoredThumbnailImage result;
    // Without bytes the value has no key, no picture and is not pending, so it paints the
    // placeholder.
    if (!data)
        return result;
    result.m_key = ThumbnailCache::bytesKey(*data);
    const ThumbnailCache::Thumbnail thumbnail = ThumbnailCache::shared().thumbnail(
        result.m_key, pixelTarget(frame, devicePixelRatio), ThumbnailDecoder::Fit::fit, [&data] { return data; });
    result.m_picture = thumbnail.picture;
    result.m_pending = thumbnail.pending;
    return result;
}

StoredThumbnailImage StoredThumbnailImage::fromSource(
    const QString &key, const std::function<std::function<std::optional<QByteArray>()>()> &reading,
    const QSizeF &frame, qreal devicePixelRatio)
{
    StoredThumbnailImage result;
    result.m_key = key;
    const QSize pixels = pixelTarget(frame, devicePixelRatio);
    // While deferred only a thumbnail the cache already holds is used and nothing is read, so the
    // first paint does not wait for photographs.
    if (decodingDeferred) {
        if (std::optional<ThumbnailCache::Thumbnail> cached =
                ThumbnailCache::shared().cached(key, pixels, ThumbnailDecoder::Fit::fit)) {
            result.m_picture = cached->picture;
        } else {
            result.m_pending = true;
            // Recorded so that allowDecoding can tell its caller to paint again.
            decodingLeftPending = true;
        }
        return result;
    }
    const ThumbnailCache::Thumbnail thumbnail =
        ThumbnailCache::shared().thumbnailReadApartWhenNeeded(key, pixels, ThumbnailDecoder::Fit::fit, reading);
    result.m_picture = thumbnail.picture;
    result.m_pending = thumbnail.pending;
    return result;
}

void StoredThumbnailImage::deferDecoding()
{
    decodingDeferred = true;
    decodingLeftPending = false;
}

bool StoredThumbnailImage::allowDecoding()
{
    decodingDeferred = false;
    // Returns whether anything was left pending since deferDecoding and clears that record, so a
    // second call returns false.
    return std::exchange(decodingLeftPending, false);
}

void StoredThumbnailImage::paint(QPainter &painter, const QRectF &frame, const QPalette &palette) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QColor fill = palette.color(QPalette::WindowText);
    // The fill is the text colour at 0.056 opacity (0.16 × 0.35), so it follows a light or dark
    // palette.
    fill.setAlphaF(0.16f * 0.35f);
    QPainterPath background;
    background.addRoundedRect(frame, cornerRadius, cornerRadius);
    painter.fillPath(background, fill);

    const QRectF inner = frame.adjusted(inset, inset, -inset, -inset);
    if (m_pending) {
        // Only a widget device can be painted again; painting a pending value into an image or
        // other device draws the fill alone with no later repaint.
        if (auto *widget = dynamic_cast<QWidget *>(painter.device()))
            ThumbnailArrivals::updateWhenDrawn(widget, m_key);
    } else if (!m_picture.isNull()) {
        // The picture keeps its aspect ratio and is centred: a 200×100 picture in a 36×36 inner
        // rectangle is drawn 36×18, 9 points down from its top.
        QSizeF drawn = QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center().x() - drawn.width() / 2, inner.center().y() - drawn.height() / 2,
                            drawn.width(), drawn.height());
        painter.drawImage(target, m_picture);
    } else {
        // The symbol side is 55 % of the inner rectangle's shorter side, held between 8 and 18: a
        // 36-point inner side gives 19.8, held at 18.
        const qreal side = std::max<qreal>(8, std::min<qreal>(18, std::min(inner.width(), inner.height()) * 0.55));
        const QPixmap symbol = SymbolIcons::pixmap(QStringLiteral("photo"), QSize(int(side), int(side)),
                                                   TextStyles::color(TextColor::tertiary, palette),
                                                   painter.device() ? painter.device()->devicePixelRatioF() : 2.0);
        painter.drawPixmap(QPointF(frame.center().x() - side / 2, frame.center().y() - side / 2), symbol);
    }
    painter.restore();
}

StoredThumbnailImage storedThumbnailImage(const std::optional<QByteArray> &data, const QSizeF &frame,
                                          qreal devicePixelRatio)
{
    return StoredThumbnailImage::fromData(data, frame, devicePixelRatio);
}
