#pragma once

// The federation badge images of the progress panels, loaded by name (":/badges/<name>.svg"):
// "GPUCR1" … "GPUCR5", "UKICPG1" … "UKICPG10", and the IAAP alpha templates "IAAPNovice" …
// "IAAPDoyen", which are drawn tinted.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace BadgeImages {

bool exists(const QString &name);
// The image at the size; a transparent pixmap for an unknown name.
QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio = 2.0);
// A template image with its shape filled in the colour (its alpha kept).
QPixmap tinted(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio = 2.0);

} // namespace BadgeImages
