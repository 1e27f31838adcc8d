#pragma once

// The small thumbnail of a master image in the Salons tables: the stored photograph fitted into
// the frame on a lightly filled rounded background, or the "photo" symbol when there is none.

#include <QByteArray>
#include <QPalette>
#include <QRect>

class QPainter;

void paintThumbnail(QPainter *painter, const QRect &frame, const QByteArray &data, const QPalette &palette);
