#include "app/AppIcon.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace AppIcon {

namespace {

const QString iconPath = QStringLiteral(":/icon/velorine.svg");

} // namespace

QIcon icon()
{
    QIcon result;
    for (int side : {16, 32, 64, 128, 256})
        result.addPixmap(roundedPixmap(side, 0, 1.0));
    return result;
}

QPixmap roundedPixmap(int side, qreal cornerRadius, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (cornerRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(0, 0, side, side), cornerRadius, cornerRadius);
        painter.setClipPath(clip);
    }
    QSvgRenderer renderer(iconPath);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return pixmap;
}

QLabel *shadowedIconLabel(int side, qreal cornerRadius)
{
    auto *icon = new QLabel;
    icon->setPixmap(roundedPixmap(side, cornerRadius));
    icon->setFixedSize(side, side);
    auto *shadow = new QGraphicsDropShadowEffect(icon);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 84));
    icon->setGraphicsEffect(shadow);
    return icon;
}

} // namespace AppIcon
