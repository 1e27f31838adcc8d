/*
 * Draws one line of text that first shrinks its font toward a least scale to fit the widget's
 * width, and then elides whatever still does not fit. The size hints report the text's natural
 * width but a minimum width of zero, so a layout can squeeze it and painting absorbs the
 * difference.
 */
#include "distinctions/fiap/FIAPShrinkingLabel.h"

#include <QPainter>
#include <utility>

FIAPShrinkingLabel::FIAPShrinkingLabel(const QString &text, QFont font, qreal minimumScale, Qt::Alignment alignment,
                                       QWidget *parent)
    : QWidget(parent), m_text(text), m_font(std::move(font)), m_minimumScale(minimumScale), m_alignment(alignment)
{
    // Ignored horizontally so the layout may give it less than its natural width.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void FIAPShrinkingLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

QSize FIAPShrinkingLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text) + 2, metrics.height()};
}

QSize FIAPShrinkingLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(m_font).height()};
}

void FIAPShrinkingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QFont font = m_font;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(m_text);
    // Worked case: width 80, natural 100, minimum 0.7 gives scale 0.8, so a 12 pt font draws at
    // 9.6 pt. At width 50 the scale stops at 0.7 and elision cuts the rest.
    if (natural > width() && natural > 0) {
        const qreal scale = std::max(m_minimumScale, width() / natural);
        font.setPointSizeF(m_font.pointSizeF() * scale);
    }
    painter.setFont(font);
    painter.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
    // Elision is measured with the shrunk font, the one actually drawn.
    const QString shown = QFontMetrics(font).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), static_cast<int>(m_alignment | Qt::AlignVCenter), shown);
}
