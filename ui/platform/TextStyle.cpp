#include "platform/TextStyle.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QWidget>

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
    font.setPointSizeF(body * pointsAtBody13 / 13.0);
    font.setWeight(weight);
    return font;
}

QFont font(TextStyle style, std::optional<QFont::Weight> weight)
{
    const QFont::Weight own = style == TextStyle::headline ? QFont::DemiBold : QFont::Normal;
    return scaledFont(relativeSize(style), weight.value_or(own));
}

QColor color(TextColor level, const QPalette &palette)
{
    QColor base = palette.color(QPalette::WindowText);
    switch (level) {
    case TextColor::primary: break;
    case TextColor::secondary: base.setAlphaF(0.55f); break;
    case TextColor::tertiary: base.setAlphaF(0.3f); break;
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
    apply(text, style, level, weight);
    text->setWordWrap(true);
    return text;
}

QFrame *divider()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace TextStyles
