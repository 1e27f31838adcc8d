#pragma once

// The content of a small stored-photograph thumbnail: a faint rounded fill (radius 5) with the
// decoded photograph fitted inside it, 2 points in from every side, or the "photo" symbol in the
// tertiary colour when there are no bytes or they do not decode. It takes no size of its own: the
// caller frames it.
//
// The photograph is decoded (through the shared thumbnail cache) when the value is made, at the
// frame size it will be drawn at; painting only draws. Make it when the data or the size changes,
// never while painting.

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
    // image's identifier); the bytes are read only when the cache does not hold the thumbnail.
    static StoredThumbnailImage fromSource(const QString &key, const std::function<std::optional<QByteArray>()> &load,
                                           const QSizeF &frame, qreal devicePixelRatio);

    // The decoded photograph; null when the placeholder is drawn.
    const QImage &picture() const { return m_picture; }
    bool showsPlaceholder() const { return m_picture.isNull() && !m_pending; }
    // A photograph left to be decoded after the first paint (see deferDecoding): only the fill
    // is drawn until the window is painted again.
    bool isPending() const { return m_pending; }

    // While deferred, a photograph read on demand (fromSource) that the cache does not hold yet
    // is neither read nor decoded but left pending: the application's first paint shows its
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
    bool m_pending = false;
};

// The thumbnail content of optional photograph bytes, decoded for a frame of the given size.
StoredThumbnailImage storedThumbnailImage(const std::optional<QByteArray> &data, const QSizeF &frame,
                                          qreal devicePixelRatio);
