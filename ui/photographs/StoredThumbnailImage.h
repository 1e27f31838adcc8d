#pragma once

// The content of a small stored-photograph thumbnail: a faint rounded fill (radius 5) with the
// drawn photograph fitted inside it, 2 points in from every side, or the "photo" symbol in the
// tertiary colour when there are no bytes or they are not drawn. It takes no size of its own: the
// caller frames it.
//
// The photograph is asked of the shared thumbnail cache when the value is made, at the frame size
// it will be drawn at; until it comes the value is pending and only the fill is drawn. Painting a
// pending value into a widget has the widget painted again when the thumbnail comes (a delegate
// that makes the value as it paints then finds it in the cache); a widget that keeps the value
// makes it again on the cache's drawn signal.

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;
class QPalette;

class StoredThumbnailImage
{
public:
    StoredThumbnailImage() = default;

    // The thumbnail of the bytes, to be drawn in a frame of `frame` points on a screen of the
    // given pixel ratio.
    static StoredThumbnailImage fromData(const std::optional<QByteArray> &data, const QSizeF &frame,
                                         qreal devicePixelRatio);
    // The same for a photograph read on demand under a key that names it for good (a master
    // image's identifier). Only when the cache does not hold the thumbnail is `reading` asked for
    // the photograph's reading (ImageModel::photographReading), which the cache then calls on a
    // thread of its own, so that the window never waits for a photograph's bytes.
    static StoredThumbnailImage fromSource(const QString &key,
                                           const std::function<std::function<std::optional<QByteArray>()>()> &reading,
                                           const QSizeF &frame, qreal devicePixelRatio);

    // The drawn photograph; null when the placeholder is drawn.
    const QImage &picture() const { return m_picture; }
    bool showsPlaceholder() const { return m_picture.isNull() && !m_pending; }
    // A photograph not drawn yet (the decoder draws it, or it is left until after the first
    // paint, see deferDecoding): only the fill is drawn meanwhile.
    bool isPending() const { return m_pending; }
    // The cache's key of the photograph shown (empty without one).
    const QString &key() const { return m_key; }

    // While deferred, a photograph read on demand (fromSource) that the cache does not hold yet
    // is neither read nor asked for but left pending: the application’s first paint shows its
    // window without waiting for the photographs, and paints it again once decoding is allowed.
    static void deferDecoding();
    // Allows decoding again; whether any photograph was left pending meanwhile.
    static bool allowDecoding();

    // Draws the fill and the photograph or placeholder into the frame.
    void paint(QPainter &painter, const QRectF &frame, const QPalette &palette) const;

    static constexpr qreal cornerRadius = 5;
    static constexpr qreal inset = 2;

private:
    QImage m_picture;
    QString m_key;
    bool m_pending = false;
};

// The thumbnail content of optional photograph bytes, drawn for a frame of the given size.
StoredThumbnailImage storedThumbnailImage(const std::optional<QByteArray> &data, const QSizeF &frame,
                                          qreal devicePixelRatio);
