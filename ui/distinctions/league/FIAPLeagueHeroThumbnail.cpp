/*
 * A fixed-size widget that paints the chosen image's large thumbnail through RecordThumbnails;
 * setImage swaps the image it points to and schedules a repaint.
 */
#include "distinctions/league/FIAPLeagueHeroThumbnail.h"

#include <QPainter>

#include "distinctions/shared/RecordThumbnails.h"

FIAPLeagueHeroThumbnail::FIAPLeagueHeroThumbnail(QWidget *parent) : QWidget(parent)
{
    // Room below for the shadow.
    setFixedSize(RecordThumbnails::heroThumbnailSize + QSize(0, 4));
}

void FIAPLeagueHeroThumbnail::setImage(const ImageModel *image)
{
    // Only the pointer is stored, and null is passed on to the painter as it is.
    m_image = image;
    update();
}

void FIAPLeagueHeroThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The thumbnail fills the top heroThumbnailSize; the 4 extra rows below are left for its
    // shadow.
    RecordThumbnails::paintHeroThumbnail(painter, QRectF(QPointF(0, 0), QSizeF(RecordThumbnails::heroThumbnailSize)),
                                         m_image, palette());
}
