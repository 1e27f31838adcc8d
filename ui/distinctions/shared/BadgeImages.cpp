/*
 * Renders the SVG badges from the resources into transparent pixmaps at a device pixel ratio;
 * tinted draws the plain image first and then recolours it.
 */
#include "distinctions/shared/BadgeImages.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace BadgeImages {

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/badges/") + name + QStringLiteral(".svg");
}

} // namespace

bool exists(const QString &name)
{
    return QFile::exists(resourcePath(name));
}

QPixmap pixmap(const QString &name, const QSize &size, qreal devicePixelRatio)
{
    // The pixel size is the logical size times the ratio; with the ratio set on the pixmap, the
    // painter's coordinates below stay logical.
    QPixmap result(size * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(name));
    // A missing or unreadable resource returns the blank transparent pixmap rather than failing.
    if (!renderer.isValid())
        return result;
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return result;
}

QPixmap tinted(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio)
{
    QPixmap result = pixmap(name, size, devicePixelRatio);
    QPainter painter(&result);
    // SourceIn keeps the artwork's alpha and replaces its colour, so only the shape is filled.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace BadgeImages
