/*
 * Colours are palette roles with alpha applied, so they follow the theme; only the status colours
 * are fixed. paintRoundedPanel is the one drawing routine: separatorBorder calls it with a
 * transparent fill, and paintCountBadge uses it for the count box. paintCountBadge measures with
 * countBadgeSize, whose caption and count fonts it shares, so the size reported and the layout
 * painted agree.
 */
#include "distinctions/shared/DistinctionsStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "platform/TextStyle.h"

namespace DistinctionsStyle {

namespace {

QColor withAlpha(QColor color, qreal alpha)
{
    // The alpha is replaced rather than multiplied, so a palette colour that was partly
    // transparent gets exactly the given alpha.
    color.setAlphaF(float(alpha));
    return color;
}

QFont countFont()
{
    QFont font = TextStyles::font(TextStyle::subheadline, QFont::DemiBold);
    return font;
}

QFont captionFont()
{
    return smallCaptionFont();
}

} // namespace

QFont smallCaptionFont()
{
    QFont font = TextStyles::font(TextStyle::caption);
    // Example: a 10-point caption gives 9 points, unless the least readable size is larger.
    font.setPointSizeF(qMax(TextStyles::minimumReadablePointSize, font.pointSizeF() * 0.9));
    return font;
}

QColor accentFill(const QPalette &palette)
{
    return withAlpha(palette.color(QPalette::Highlight), 0.78);
}

QColor separator(const QPalette &palette, qreal opacity)
{
    return withAlpha(palette.color(QPalette::Mid), opacity);
}

QColor quaternaryFill(const QPalette &palette, qreal opacity)
{
    // The faint fill is the text colour at a quarter of the given opacity: 0.22 gives an alpha of
    // 0.055.
    return withAlpha(palette.color(QPalette::WindowText), 0.25 * opacity);
}

QColor secondaryFill(const QPalette &palette, qreal opacity)
{
    return withAlpha(TextStyles::color(TextColor::secondary, palette), opacity);
}

QColor green()
{
    return QColor(52, 168, 83);
}

QColor orange()
{
    return QColor(242, 140, 40);
}

QColor red()
{
    return QColor(215, 58, 49);
}

void paintRoundedPanel(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill, const QColor &outline)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The rect is inset by half a point so the 1-point outline falls inside the rect rather than
    // being cut at its edges.
    const QRectF shape = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // A zero alpha drops the pen or brush instead of drawing invisibly.
    painter.setPen(outline.alpha() > 0 ? QPen(outline, 1.0) : QPen(Qt::NoPen));
    painter.setBrush(fill.alpha() > 0 ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(shape, radius, radius);
    painter.restore();
}

void separatorBorder(QPainter &painter, const QRectF &rect, qreal radius, const QPalette &palette)
{
    paintRoundedPanel(painter, rect, radius, Qt::transparent, separator(palette));
}

QSize countBadgeSize(qint64 count, const QString &caption)
{
    const QFontMetrics captionMetrics(captionFont());
    const QFontMetrics countMetrics(countFont());
    // The box is the digits' width plus 9 points on each side. The badge is as wide as the wider
    // of box and caption, and as tall as the caption, a 3-point gap and the box, which is 8 points
    // taller than the count's line.
    const int boxWidth = countMetrics.horizontalAdvance(QString::number(count)) + 18;
    const int boxHeight = countMetrics.height() + 8;
    return QSize(qMax(boxWidth, captionMetrics.horizontalAdvance(caption)), captionMetrics.height() + 3 + boxHeight);
}

void paintCountBadge(QPainter &painter, const QRect &rect, qint64 count, const QString &caption, bool isSelected,
                     const QPalette &palette)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics captionMetrics(captionFont());
    const QFontMetrics countMetrics(countFont());
    const QSize size = countBadgeSize(count, caption);
    // The badge is right-aligned in rect and centred vertically; the +1 is needed because
    // QRect::right() is left + width − 1.
    const QRect badge(rect.right() - size.width() + 1, rect.center().y() - size.height() / 2, size.width(), size.height());

    painter.setFont(captionFont());
    painter.setPen(isSelected ? withAlpha(Qt::white, 0.82) : TextStyles::color(TextColor::secondary, palette));
    painter.drawText(QRect(badge.left(), badge.top(), badge.width(), captionMetrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, caption);

    const QString digits = QString::number(count);
    const int boxWidth = countMetrics.horizontalAdvance(digits) + 18;
    // The box repeats countBadgeSize's arithmetic, placed at the badge's right edge under the
    // caption and the 3-point gap.
    const QRectF box(badge.right() - boxWidth + 1, badge.top() + captionMetrics.height() + 3, boxWidth,
                     countMetrics.height() + 8);
    // The application's palette: a list drawn over a transparent background hands in a palette
    // whose base is transparent.
    const QPalette application = QGuiApplication::palette();
    paintRoundedPanel(painter, box, 6, isSelected ? withAlpha(Qt::white, 0.18) : application.color(QPalette::Base),
                      isSelected ? withAlpha(Qt::white, 0.45) : secondaryFill(palette, 0.28));
    painter.setFont(countFont());
    // Unselected digits also use the application palette, so they pair with the box fill taken
    // from it.
    painter.setPen(isSelected ? QColor(Qt::white) : application.color(QPalette::WindowText));
    painter.drawText(box, Qt::AlignCenter, digits);
    painter.restore();
}

} // namespace DistinctionsStyle
