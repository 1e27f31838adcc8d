#pragma once

// The small framed thumbnail of a library row: a light rounded fill (radius 8) with the photograph
// fitted 4 points inside it, or the "photo" symbol (and an optional caption) when there are no
// bytes or they do not decode, clipped and outlined in the separator colour. The widget shows a
// picture decoded elsewhere; paint() draws the same for the library list's rows.

#include <QImage>
#include <QWidget>
#include <optional>

class ImageLibraryAspectFitThumbnail : public QWidget
{
    Q_OBJECT

public:
    ImageLibraryAspectFitThumbnail(qreal width, qreal height, const std::optional<QString> &emptyText = std::nullopt,
                                   QWidget *parent = nullptr);

    // The pixel size a picture is decoded at for a thumbnail of that size on that screen.
    static QSize pictureTarget(const QSizeF &size, qreal devicePixelRatio);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    bool showsPlaceholder() const { return m_picture.isNull(); }

    static void paint(QPainter &painter, const QRectF &frame, const QImage &picture,
                      const std::optional<QString> &emptyText, const QPalette &palette);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> m_emptyText;
    QImage m_picture;
};
