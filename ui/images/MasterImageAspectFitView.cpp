/*
 * Draws the master image editor's photograph box and turns a click, the Space key and dropped URLs
 * into signals for the editor. setData keys the bytes with ThumbnailCache::bytesKey and asks the
 * shared cache for a thumbnail at the inset pixel size. If the cache answers pending, the handler
 * the constructor connects to the cache's drawn signal picks the picture up later by that key.
 * paintEvent reads only m_picture and m_pending, so painting never asks the cache for anything.
 */
#include "images/MasterImageAspectFitView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"
#include "photographs/ThumbnailCache.h"
#include "platform/TourMarkers.h"

MasterImageAspectFitView::MasterImageAspectFitView(const std::optional<QByteArray> &data, qreal width, qreal height,
                                                   const std::optional<QString> &emptyText, QWidget *parent)
    : QWidget(parent), m_emptyText(emptyText)
{
    // Rounded to whole pixels, so 620.4 by 399.6 gives a fixed 620 by 400.
    setFixedSize(int(std::round(width)), int(std::round(height)));
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Choose the Master Image"));
    // Space is declared as the key that stands for a click, the same key keyPressEvent turns into
    // clicked.
    TourMarkers::declareKeys(this, TourMarkers::Pointer::click, QKeySequence(Qt::Key_Space));
    // The cache announces every key it draws, so notices are ignored unless this view is waiting
    // and the key is the current photograph's; a photograph replaced by a later setData no longer
    // matches.
    connect(&ThumbnailCache::shared(), &ThumbnailCache::drawn, this, [this](const QString &key) {
        if (!m_pending || key != m_key)
            return;
        // Asked at the current pixelSize with Fit::fit, as setData asked; if nothing is found at
        // that size, the view stays pending.
        if (const auto thumbnail = ThumbnailCache::shared().cached(m_key, pixelSize(), ThumbnailDecoder::Fit::fit)) {
            m_pending = false;
            m_picture = thumbnail->picture;
            update();
        }
    });
    setData(data);
}

QSize MasterImageAspectFitView::pixelSize() const
{
    // The inner area paintEvent draws into, 4 points in from each side, in device pixels and
    // rounded up: a 620 by 400 box at ratio 2 gives ceil(612 × 2) = 1224 by ceil(392 × 2) = 784.
    return QSize(int(std::ceil((width() - 8) * devicePixelRatioF())), int(std::ceil((height() - 8) * devicePixelRatioF())));
}

void MasterImageAspectFitView::setData(const std::optional<QByteArray> &data)
{
    // Without data the key is empty and the thumbnail is default-constructed, so the placeholder
    // shows.
    m_key = data ? ThumbnailCache::bytesKey(*data) : QString();
    const ThumbnailCache::Thumbnail thumbnail =
        data ? ThumbnailCache::shared().thumbnail(m_key, pixelSize(), ThumbnailDecoder::Fit::fit, [&data] { return data; })
             : ThumbnailCache::Thumbnail{};
    m_picture = thumbnail.picture;
    // paintEvent tests m_pending before m_picture, so while pending only the fill is drawn.
    m_pending = thumbnail.pending;
    update();
}

void MasterImageAspectFitView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The half-pixel inset puts the 1-pixel outline on pixel centres, so it is drawn sharp under
    // antialiasing.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    painter.setClipPath(shape);
    const QColor secondary = TextStyles::color(TextColor::secondary, palette());
    QColor fill = secondary;
    // The fill is the secondary text colour at a tenth of its opacity.
    fill.setAlphaF(fill.alphaF() * 0.1f);
    painter.fillPath(shape, fill);

    if (m_pending) {
        // The photograph follows when drawn.
    } else if (!m_picture.isNull()) {
        const QRectF inner = frame.adjusted(4, 4, -4, -4);
        // Scaled to fit inside the inner area with its aspect ratio kept, then centred: a 3000 by
        // 2000 photograph in a 611 by 391 area is drawn 586.5 by 391.
        const QSizeF drawn = QSizeF(m_picture.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(inner.center().x() - drawn.width() / 2, inner.center().y() - drawn.height() / 2,
                                 drawn.width(), drawn.height()),
                          m_picture);
    } else {
        const QFont text = TextStyles::font(TextStyle::body);
        const qreal textHeight = m_emptyText ? QFontMetricsF(text).height() + 10 : 0;
        // The 34-point symbol and the text block (a line's height plus a 10-point gap) are centred
        // together as one group.
        const qreal top = frame.center().y() - (34 + textHeight) / 2;
        painter.drawPixmap(QPointF(frame.center().x() - 17, top),
                           SymbolIcons::pixmap(QStringLiteral("photo.badge.plus"), QSize(34, 34), secondary,
                                               devicePixelRatioF()));
        if (m_emptyText) {
            painter.setFont(text);
            painter.setPen(secondary);
            painter.drawText(QRectF(frame.left() + 8, top + 34 + 10, frame.width() - 16, textHeight - 10),
                             Qt::AlignHCenter | Qt::AlignTop, *m_emptyText);
        }
    }
    // The outline is drawn unclipped and after the content, so it lies over the photograph's
    // edges.
    painter.setClipping(false);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(shape);
}

void MasterImageAspectFitView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release must fall inside the box, so a press dragged out and released elsewhere is no
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void MasterImageAspectFitView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space) {
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MasterImageAspectFitView::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepting on both enter and move lets the drop arrive; data without URLs is refused.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MasterImageAspectFitView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MasterImageAspectFitView::dropEvent(QDropEvent *event)
{
    // Starts false, so with no receiver, or one that refuses, the drop is ignored.
    bool accepted = false;
    Q_EMIT urlsDropped(event->mimeData()->urls(), &accepted);
    if (accepted)
        event->acceptProposedAction();
    else
        event->ignore();
}
