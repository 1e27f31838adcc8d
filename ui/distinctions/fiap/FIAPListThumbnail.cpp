/*
 * Paints an image's list thumbnail through RecordThumbnails at that module's fixed list size; it
 * ignores the mouse, so clicks reach the row beneath it.
 */
#include "distinctions/fiap/FIAPListThumbnail.h"

#include <QPainter>

#include "distinctions/shared/RecordThumbnails.h"

FIAPListThumbnail::FIAPListThumbnail(const ImageModel *image, QWidget *parent) : QWidget(parent), m_image(image)
{
    setFixedSize(RecordThumbnails::listThumbnailSize);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FIAPListThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Insetting by half a pixel keeps a one-pixel outline fully inside the widget instead of
    // half-clipped at its edges.
    RecordThumbnails::paintListThumbnail(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_image, palette());
}
