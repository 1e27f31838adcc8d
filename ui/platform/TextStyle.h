#pragma once

// The text styles and hierarchical colours the windows use, derived from the application font so
// that they follow the desktop's font size.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <optional>

class QFrame;
class QLabel;
class QString;
class QWidget;

enum class TextStyle { body, headline, subheadline, callout, footnote, caption, title2, title3 };

enum class TextColor { primary, secondary, tertiary };

namespace TextStyles {

// The font of a style; weight overrides the style's own (headline is semibold).
QFont font(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// A font of the given point size relative to the body size of 13 (27 for the Welcome title).
QFont scaledFont(qreal pointsAtBody13, QFont::Weight weight = QFont::Normal);
// The colour of a hierarchical level over the given palette.
QColor color(TextColor level, const QPalette &palette);

// Sets a widget's font and foreground colour.
void apply(QWidget *widget, TextStyle style, TextColor level = TextColor::primary,
           std::optional<QFont::Weight> weight = std::nullopt);

// A word-wrapping label in a style.
QLabel *label(const QString &content, TextStyle style, TextColor level = TextColor::primary,
              std::optional<QFont::Weight> weight = std::nullopt);

// A thin horizontal divider line.
QFrame *divider();

} // namespace TextStyles
