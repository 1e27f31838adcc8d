#include "app/AppIcon.h"

#include <algorithm>

#include <QGraphicsDropShadowEffect>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace AppIcon {

namespace {

const QString iconPath = QStringLiteral(":/icon/velorine.svg");

// The icon in the sizes the desktop asks for, each drawn from the SVG the first time it is
// wanted: starting the application draws nothing until a window is shown that needs it.
class AppIconEngine : public QIconEngine
{
public:
    // The window icon is shown in one mode only; every mode gets the same drawing.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        QPixmap &drawn = m_pixmaps[side];
        if (drawn.isNull())
            drawn = roundedPixmap(side, 0, 1.0);
        return drawn;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(64, 64), QSize(128, 128), QSize(256, 256)};
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new AppIconEngine(*this); }
    QString key() const override { return QStringLiteral("AppIconEngine"); }

private:
    QHash<int, QPixmap> m_pixmaps;
};

} // namespace

QIcon icon()
{
    return QIcon(new AppIconEngine);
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
