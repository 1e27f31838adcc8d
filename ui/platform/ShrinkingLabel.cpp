/*
 * Paints one line of text whose font shrinks, down to a least scale, to fit the width, and elides
 * the text if it is still too wide. In wrapping mode the text wraps at the least scale instead.
 * oneLineFont and fitsOnOneLine decide which case applies. heightForWidth, paintEvent and
 * shownText all use the same test, so the size and the drawing agree.
 */
#include "platform/ShrinkingLabel.h"
#include "platform/ElidedText.h"

#include <QPainter>
#include <utility>

ShrinkingLabel::ShrinkingLabel(const QString &text, QFont font, qreal minimumScale, Qt::Alignment alignment,
                                       QWidget *parent)
    : QWidget(parent), m_text(text), m_font(std::move(font)), m_minimumScale(minimumScale), m_alignment(alignment)
{
    // An ignored width lets layouts give the label less than its text needs; the height stays one
    // line unless wrapping changes the policy.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ShrinkingLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ShrinkingLabel::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void ShrinkingLabel::setWrapsWhenTooLong(bool wraps)
{
    m_wraps = wraps;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(wraps);
    if (wraps)
        policy.setVerticalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    updateGeometry();
}

QFont ShrinkingLabel::leastFont() const
{
    QFont font = m_font;
    font.setPointSizeF(m_font.pointSizeF() * m_minimumScale);
    return font;
}

QFont ShrinkingLabel::oneLineFont(int width) const
{
    QFont font = m_font;
    const qreal natural = QFontMetricsF(font).horizontalAdvance(m_text);
    // Example: text 200 wide at 12 pt in a width of 150 gives a scale of 0.75 and 9 pt. In a width
    // of 100, the scale 0.5 is raised to a minimumScale of 0.6 (7.2 pt), and the text stays too
    // wide, so it is elided or wrapped.
    if (natural > width && natural > 0) {
        const qreal scale = std::max(m_minimumScale, width / natural);
        font.setPointSizeF(m_font.pointSizeF() * scale);
    }
    return font;
}

bool ShrinkingLabel::fitsOnOneLine(int width) const
{
    // Measured in the font the line is drawn in: a scaled size is rounded to what the font has.
    return QFontMetrics(oneLineFont(width)).horizontalAdvance(m_text) <= width;
}

int ShrinkingLabel::heightForWidth(int width) const
{
    // A line that fits keeps the full font's height even when it is drawn smaller.
    if (!m_wraps || fitsOnOneLine(width))
        return QFontMetrics(m_font).height();
    // The tall rectangle leaves the height unbounded, and the width is kept at least 1.
    return QFontMetrics(leastFont()).boundingRect(QRect(0, 0, qMax(1, width), 100000), Qt::TextWordWrap, m_text).height();
}

QSize ShrinkingLabel::sizeHint() const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(m_text) + 2, metrics.height()};
}

QSize ShrinkingLabel::minimumSizeHint() const
{
    return {0, QFontMetrics(m_font).height()};
}

void ShrinkingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_color.value_or(palette().color(QPalette::WindowText)));
    if (m_wraps && !fitsOnOneLine(width())) {
        painter.setFont(leastFont());
        painter.drawText(rect(), static_cast<int>(m_alignment | Qt::AlignVCenter | Qt::TextWordWrap), m_text);
        return;
    }
    painter.setFont(oneLineFont(width()));
    painter.drawText(rect(), static_cast<int>(m_alignment | Qt::AlignVCenter), shownText(width()));
}

QString ShrinkingLabel::shownText(int width) const
{
    if (m_wraps && !fitsOnOneLine(width))
        return m_text;
    return ElidedText::elide(QFontMetrics(oneLineFont(width)), m_text, Qt::ElideRight, width);
}
