#include "platform/TextStyle.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTextDocument>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace TextStyles {

namespace {

// Sizes of the styles relative to a body size of 13 points.
qreal relativeSize(TextStyle style)
{
    switch (style) {
    case TextStyle::body: return 13;
    case TextStyle::headline: return 13;
    case TextStyle::subheadline: return 11;
    case TextStyle::callout: return 12;
    case TextStyle::footnote: return 10;
    case TextStyle::caption: return 10;
    case TextStyle::title2: return 17;
    case TextStyle::title3: return 15;
    }
    return 13;
}

} // namespace

QFont scaledFont(qreal pointsAtBody13, QFont::Weight weight)
{
    QFont font = QApplication::font();
    const qreal body = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    // Small styles never go below 8 points, the least that stays readable at 96 dpi.
    font.setPointSizeF(std::max(body * pointsAtBody13 / 13.0, std::min(body, minimumReadablePointSize)));
    font.setWeight(weight);
    return font;
}

QFont font(TextStyle style, std::optional<QFont::Weight> weight)
{
    const QFont::Weight own = style == TextStyle::headline ? QFont::DemiBold : QFont::Normal;
    return scaledFont(relativeSize(style), weight.value_or(own));
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor blended(const QColor &foreground, const QColor &background)
{
    const double alpha = foreground.alphaF();
    return QColor::fromRgbF(float(foreground.redF() * alpha + background.redF() * (1 - alpha)),
                            float(foreground.greenF() * alpha + background.greenF() * (1 - alpha)),
                            float(foreground.blueF() * alpha + background.blueF() * (1 - alpha)));
}

QColor color(TextColor level, const QPalette &palette)
{
    QColor base = palette.color(QPalette::WindowText);
    qreal alpha = 1.0;
    switch (level) {
    case TextColor::primary: return base;
    case TextColor::secondary: alpha = 0.62; break;
    case TextColor::tertiary: alpha = 0.45; break;
    }
    // Fainter levels stay readable: over the window's background each keeps a contrast of at
    // least 4.5 to 1, raising its opacity where the theme's colours would fall short.
    const QColor background = palette.color(QPalette::Window);
    base.setAlphaF(float(alpha));
    while (alpha < 1.0 && contrastRatio(blended(base, background), background) < minimumTextContrast) {
        alpha = std::min(1.0, alpha + 0.01);
        base.setAlphaF(float(alpha));
    }
    return base;
}

void apply(QWidget *widget, TextStyle style, TextColor level, std::optional<QFont::Weight> weight)
{
    widget->setFont(font(style, weight));
    QPalette palette = widget->palette();
    const QColor foreground = color(level, QApplication::palette());
    palette.setColor(QPalette::WindowText, foreground);
    palette.setColor(QPalette::Text, foreground);
    palette.setColor(QPalette::ButtonText, foreground);
    widget->setPalette(palette);
}

QLabel *label(const QString &content, TextStyle style, TextColor level, std::optional<QFont::Weight> weight)
{
    auto *text = new QLabel(content);
    // Stored and typed texts are shown as they are: a salon named "<i>Nordic</i> Light" is never
    // taken for markup. A label that shows a link sets rich text itself.
    text->setTextFormat(Qt::PlainText);
    apply(text, style, level, weight);
    text->setWordWrap(true);
    return text;
}

QString toolTip(const QString &text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

QString windowTitle(const QString &text)
{
    QString title = text;
    return title.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace TextStyles
