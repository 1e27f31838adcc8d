/*
 * Draws a plain text wrapped to the widget's width and reports a height that depends on that
 * width. layOut is the one place where lines are broken and stacked. heightForWidth and paintEvent
 * each run it on a fresh QTextLayout, so the height the layout grants and the lines that are drawn
 * come from the same computation.
 */
#include "platform/WrappingText.h"

#include <QEvent>
#include <QPainter>
#include <QTextOption>
#include <cmath>

namespace {

// The width a text asks for before its layout gives it one: about a line of body text.
constexpr int preferredWidth = 480;

} // namespace

WrappingText::WrappingText(const QString &text, qreal lineSpacing, QWidget *parent)
    : QWidget(parent), m_text(text), m_lineSpacing(lineSpacing)
{
    // Height-for-width in the size policy makes the parent layout ask heightForWidth for the real
    // height once it has chosen a width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal WrappingText::layOut(QTextLayout &layout, qreal width) const
{
    layout.setText(m_text);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // Spacing goes only between lines, never above the first. Three lines of height 16 with
    // spacing 4 give 16 + 4 + 16 + 4 + 16 = 56.
    qreal y = 0;
    bool first = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (!first)
            y += m_lineSpacing;
        first = false;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

int WrappingText::heightForWidth(int width) const
{
    QTextLayout layout;
    // qMax keeps the line width at least 1 when the layout offers zero or less. ceil rounds a
    // fractional height up, so the last line is never cut.
    return int(std::ceil(layOut(layout, qMax(1, width))));
}

QSize WrappingText::sizeHint() const
{
    return QSize(preferredWidth, heightForWidth(preferredWidth));
}

QSize WrappingText::minimumSizeHint() const
{
    // The real height comes from heightForWidth once the layout knows the width.
    return QSize(60, fontMetrics().height());
}

void WrappingText::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout;
    // Lays the text out again at the current width on every paint, so a resize needs no cached
    // state.
    layOut(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}

void WrappingText::changeEvent(QEvent *event)
{
    // A new font changes every line height, so the layout is told to ask for the size again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QWidget::changeEvent(event);
}
