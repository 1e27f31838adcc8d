#include "help/HelpBoxFrame.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/TextStyle.h"

HelpBoxFrame::HelpBoxFrame(const Style &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_StyledBackground, false);
}

QColor HelpBoxFrame::fillColor() const
{
    QColor color = m_style.fill == Fill::accent ? palette().color(QPalette::Highlight)
                                                : palette().color(QPalette::WindowText);
    color.setAlphaF(float(m_style.fillOpacity));
    return color;
}

QColor HelpBoxFrame::strokeColor() const
{
    if (m_style.strokeOpacity <= 0)
        return Qt::transparent;
    QColor color = TextStyles::color(TextColor::secondary, palette());
    color.setAlphaF(float(color.alphaF() * m_style.strokeOpacity));
    return color;
}

void HelpBoxFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill covers the whole frame (a 1-pixel line is a frame one pixel high); the outline is
    // centred on a rectangle inset by half its width, so that it is not clipped.
    const QRectF frame(rect());
    const auto rounded = [this](const QRectF &box) {
        const qreal radius = m_style.capsule ? box.height() / 2 : m_style.cornerRadius;
        QPainterPath path;
        path.addRoundedRect(box, radius, radius);
        return path;
    };
    painter.fillPath(rounded(frame), fillColor());
    if (m_style.strokeOpacity > 0) {
        painter.setPen(QPen(strokeColor(), 1));
        painter.drawPath(rounded(frame.adjusted(0.5, 0.5, -0.5, -0.5)));
    }
}
