#pragma once

// A stored photograph drawn at a fixed size, fitted or filling the frame with its aspect ratio
// kept, clipped to a rounded rectangle (radius 8). Without bytes it shows a placeholder with a
// symbol (size 32) and an optional caption; bytes that are not drawn show the damaged-data
// placeholder, a warning triangle, whose tool tip says why they were not. The photograph is asked
// of the shared thumbnail cache (at the drawn size) when the data is set, never while painting;
// until it comes the view shows the placeholder's fill alone, and never waits for it.

#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "photographs/ThumbnailCache.h"

class ImageThumbnailView : public QWidget
{
    Q_OBJECT

public:
    enum class Content { picture, empty, damaged, pending };

    ImageThumbnailView(const std::optional<QByteArray> &data, qreal width, qreal height,
                       ThumbnailDecoder::Fit contentMode, const QString &emptySymbol,
                       const std::optional<QString> &emptyText = std::nullopt, QWidget *parent = nullptr);

    void setData(const std::optional<QByteArray> &data);
    // Shows a photograph read on demand under a key that names it for good (a master image's
    // identifier): the bytes are read only when the cache does not hold the picture.
    void setSource(const QString &key, const std::function<std::optional<QByteArray>()> &load);
    // The photograph under `key`, its bytes read apart from the records by `read` (see
    // ThumbnailCache::thumbnailReadApart).
    void setSourceReadApart(const QString &key, std::function<std::optional<QByteArray>()> read);
    Content content() const { return m_content; }
    const QImage &picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize pixelSize() const;
    void display(const QString &key, const ThumbnailCache::Thumbnail &thumbnail);

    ThumbnailDecoder::Fit m_contentMode;
    QString m_emptySymbol;
    std::optional<QString> m_emptyText;
    QImage m_picture;
    QString m_key;
    Content m_content = Content::empty;
};
