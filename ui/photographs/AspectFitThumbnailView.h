#pragma once

// The small thumbnail of a master image's stored photograph, exactly the given size: the stored
// thumbnail content (StoredThumbnailImage) clipped to a rounded rectangle of radius 5 and outlined
// 1 point wide in the separator colour at 70 % opacity. The photograph is asked of the shared
// thumbnail cache when the data is set, never while painting, and shown when it comes. paint()
// draws the same for item delegates.

#include <QWidget>
#include <optional>

#include "photographs/StoredThumbnailImage.h"

class AspectFitThumbnailView : public QWidget
{
    Q_OBJECT

public:
    AspectFitThumbnailView(const std::optional<QByteArray> &data, qreal width, qreal height,
                           QWidget *parent = nullptr);

    void setData(const std::optional<QByteArray> &data);
    // Shows a thumbnail made elsewhere (a row that reads its photograph on demand).
    void setThumbnail(const StoredThumbnailImage &thumbnail);
    const StoredThumbnailImage &thumbnail() const { return m_thumbnail; }

    // Draws a thumbnail framed, clipped and outlined as this view does.
    static void paint(QPainter &painter, const QRectF &frame, const StoredThumbnailImage &thumbnail,
                      const QPalette &palette);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QByteArray> m_data;
    StoredThumbnailImage m_thumbnail;
};
