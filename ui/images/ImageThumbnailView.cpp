/*
 * Shows one image thumbnail at a fixed size, taken from ThumbnailCache. setData, setSource and
 * setSourceReadApart each ask the cache for a thumbnail at the widget's pixel size and hand the
 * result to display, which records the key and chooses the content to draw. When the cache later
 * emits drawn for the current key, the view re-reads the cached result, so a pending thumbnail
 * appears once it is decoded. paintEvent draws the picture within a rounded clip, or a faint
 * placeholder with nothing on it, a warning triangle, or the empty symbol with its optional
 * caption.
 */
#include "images/ImageThumbnailView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "photographs/ThumbnailCache.h"

ImageThumbnailView::ImageThumbnailView(const std::optional<QByteArray> &data, qreal width, qreal height,
                                       ThumbnailDecoder::Fit contentMode, const QString &emptySymbol,
                                       const std::optional<QString> &emptyText, QWidget *parent)
    : QWidget(parent), m_contentMode(contentMode), m_emptySymbol(emptySymbol), m_emptyText(emptyText)
{
    // The size is rounded to whole pixels, and pixelSize derives from it.
    setFixedSize(int(std::round(width)), int(std::round(height)));
    // drawn signals for other keys are ignored; only the key last passed to display counts.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::drawn, this, [this](const QString &key) {
        // Pending, or shown with a failure that is being tried again.
        if (key != m_key)
            return;
        if (const auto thumbnail = ThumbnailCache::shared().cached(m_key, pixelSize(), m_contentMode))
            display(m_key, *thumbnail);
    });
    setData(data);
}

QSize ImageThumbnailView::pixelSize() const
{
    // The size is in device pixels, rounded up: at a ratio of 1.25, a width of 101 becomes 126.25
    // and then 127.
    return QSize(int(std::ceil(width() * devicePixelRatioF())), int(std::ceil(height() * devicePixelRatioF())));
}

void ImageThumbnailView::display(const QString &key, const ThumbnailCache::Thumbnail &thumbnail)
{
    m_key = key;
    m_picture = thumbnail.picture;
    // Pending takes priority over everything else. A null picture counts as damaged when bytes
    // were present and as empty when there were none.
    m_content = thumbnail.pending              ? Content::pending
                : !m_picture.isNull()          ? Content::picture
                : thumbnail.hadBytes ? Content::damaged
                                               : Content::empty;
    // The damaged-data placeholder tells why when the pointer rests on it.
    setToolTip(m_content == Content::damaged ? thumbnail.problem : QString());
    update();
}

void ImageThumbnailView::setData(const std::optional<QByteArray> &data)
{
    if (!data) {
        display({}, {});
        return;
    }
    setSource(ThumbnailCache::bytesKey(*data), [&data] { return data; });
}

void ImageThumbnailView::setSource(const QString &key, const std::function<std::optional<QByteArray>()> &load)
{
    display(key, ThumbnailCache::shared().thumbnail(key, pixelSize(), m_contentMode, load));
}

void ImageThumbnailView::setSourceReadApart(const QString &key, std::function<std::optional<QByteArray>()> read)
{
    display(key, ThumbnailCache::shared().thumbnailReadApart(key, pixelSize(), m_contentMode, std::move(read)));
}

void ImageThumbnailView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame = rect();
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    painter.setClipPath(shape);

    if (m_content == Content::picture) {
        // With fit, the whole picture stays inside the frame. Otherwise it covers the frame and
        // the rounded clip trims the overflow. Either way it is centred.
        const QSizeF drawn = QSizeF(m_picture.size())
                                 .scaled(frame.size(), m_contentMode == ThumbnailDecoder::Fit::fit
                                                           ? Qt::KeepAspectRatio
                                                           : Qt::KeepAspectRatioByExpanding);
        painter.drawImage(QRectF(frame.center().x() - drawn.width() / 2, frame.center().y() - drawn.height() / 2,
                                 drawn.width(), drawn.height()),
                          m_picture);
        return;
    }

    QColor fill = TextStyles::color(TextColor::secondary, palette());
    // The placeholder fill is the secondary colour at 12% of its own alpha; a pending thumbnail
    // shows only this fill.
    fill.setAlphaF(fill.alphaF() * 0.12f);
    painter.fillPath(shape, fill);
    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    if (m_content == Content::pending)
        return;
    if (m_content == Content::damaged) {
        const QPixmap triangle = SymbolIcons::pixmap(QStringLiteral("exclamationmark.triangle"), QSize(18, 18),
                                                     secondary, devicePixelRatioF());
        painter.drawPixmap(QPointF(frame.center().x() - 9, frame.center().y() - 9), triangle);
        return;
    }
    const QPixmap symbol = SymbolIcons::pixmap(m_emptySymbol, QSize(32, 32), secondary, devicePixelRatioF());
    const QFont caption = TextStyles::font(TextStyle::caption);
    // The symbol and the caption are centred together as one block, with an 8-pixel gap. A caption
    // height of 16 makes the block 56 tall, so top is 28 above the centre.
    const qreal captionHeight = m_emptyText ? QFontMetricsF(caption).height() + 8 : 0;
    const qreal top = frame.center().y() - (32 + captionHeight) / 2;
    painter.drawPixmap(QPointF(frame.center().x() - 16, top), symbol);
    if (m_emptyText) {
        painter.setFont(caption);
        painter.setPen(secondary);
        painter.drawText(QRectF(frame.left() + 4, top + 32 + 8, frame.width() - 8, captionHeight - 8),
                         Qt::AlignHCenter | Qt::AlignTop, *m_emptyText);
    }
}
