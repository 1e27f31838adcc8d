#include "salons/ThumbnailPainting.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/SymbolIcons.h"
#include "platform/TextStyle.h"

void paintThumbnail(QPainter *painter, const QRect &frame, const QByteArray &data, const QPalette &palette)
{
    Q_UNUSED(data);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    QColor fill = palette.color(QPalette::WindowText);
    fill.setAlphaF(0.06f);
    painter->fillPath(shape, fill);
    const int symbol = std::min(frame.width(), frame.height()) / 2;
    painter->drawPixmap(QRect(frame.center().x() - symbol / 2, frame.center().y() - symbol / 2, symbol, symbol),
                        SymbolIcons::pixmap(QStringLiteral("photo"), QSize(symbol, symbol),
                                            TextStyles::color(TextColor::tertiary, palette)));
    QColor outline = palette.color(QPalette::Mid);
    outline.setAlphaF(0.7f);
    painter->setPen(QPen(outline, 1));
    painter->drawPath(shape);
    painter->restore();
}
