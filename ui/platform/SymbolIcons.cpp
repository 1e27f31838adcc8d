#include "platform/SymbolIcons.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace SymbolIcons {

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

} // namespace

bool exists(const QString &name)
{
    return QFile::exists(resourcePath(name));
}

QPixmap pixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio)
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

QIcon icon(const QString &name, const QColor &color)
{
    QIcon icon;
    for (int side : {16, 24, 32})
        icon.addPixmap(pixmap(name, QSize(side, side), color, 1.0));
    return icon;
}

} // namespace SymbolIcons
