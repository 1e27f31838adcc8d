#include "platform/SymbolIcons.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace SymbolIcons {

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

QPixmap drawnPixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio);

} // namespace

bool exists(const QString &name)
{
    return QFile::exists(resourcePath(name));
}

QPixmap pixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio)
{
    // Windows draw the same few symbols again and again: each drawing is made once and kept in
    // the pixmap cache under everything that shapes it.
    const QRgba64 rgba = color.rgba64();
    const QString key = QStringLiteral("velorine.symbol:%1:%2x%3:%4:%5:%6:%7:%8")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(rgba.red())
                            .arg(rgba.green())
                            .arg(rgba.blue())
                            .arg(rgba.alpha())
                            .arg(devicePixelRatio, 0, 'g', 17);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    QPixmap drawn = drawnPixmap(name, size, color, devicePixelRatio);
    QPixmapCache::insert(key, drawn);
    return drawn;
}

namespace {

QPixmap drawnPixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio)
{
    QPixmap result(size * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);

    QFile file(resourcePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return result;
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return result;

    // The drawing is made opaque first and its opacity applied once to the whole, so that where
    // its strokes and fills overlap no darker patch appears.
    QImage opaque(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    opaque.setDevicePixelRatio(devicePixelRatio);
    opaque.fill(Qt::transparent);
    {
        QPainter painter(&opaque);
        painter.setRenderHint(QPainter::Antialiasing);
        // Keep the drawing's proportions, centred in the requested size.
        const QSizeF drawn = QSizeF(renderer.defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatio);
        const QRectF target((size.width() - drawn.width()) / 2.0, (size.height() - drawn.height()) / 2.0,
                            drawn.width(), drawn.height());
        renderer.render(&painter, target);
    }
    QPainter painter(&result);
    painter.setOpacity(color.alphaF());
    painter.drawImage(QPointF(0, 0), opaque);
    return result;
}

} // namespace

QIcon icon(const QString &name, const QColor &color)
{
    QIcon icon;
    for (int side : {16, 24, 32})
        icon.addPixmap(pixmap(name, QSize(side, side), color, 1.0));
    return icon;
}

} // namespace SymbolIcons
