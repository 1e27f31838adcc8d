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

// The least point size of a text style, and the least contrast of text against the window's
// background (the WCAG AA level for body text).
inline constexpr qreal minimumReadablePointSize = 8.0;
inline constexpr double minimumTextContrast = 4.5;

// The contrast ratio of two opaque colours (1 to 21), and a translucent colour laid over an
// opaque one.
double contrastRatio(const QColor &a, const QColor &b);
QColor blended(const QColor &foreground, const QColor &background);

// The font of a style; weight overrides the style's own (headline is semibold).
QFont font(TextStyle style, std::optional<QFont::Weight> weight = std::nullopt);
// A font of the given point size relative to the body size of 13 (27 for the Welcome title).
QFont scaledFont(qreal pointsAtBody13, QFont::Weight weight = QFont::Normal);
// The colour of a hierarchical level over the given palette: the text colour, fainter for the
// secondary and tertiary levels but never below the least contrast over the window's background.
QColor color(TextColor level, const QPalette &palette);

// Sets a widget's font and foreground colour.
void apply(QWidget *widget, TextStyle style, TextColor level = TextColor::primary,
           std::optional<QFont::Weight> weight = std::nullopt);

// A word-wrapping label in a style, showing its text as plain text.
QLabel *label(const QString &content, TextStyle style, TextColor level = TextColor::primary,
              std::optional<QFont::Weight> weight = std::nullopt);

// A text as a tooltip that shows it as typed. Qt takes a tooltip that looks like markup for rich
// text: such a text is escaped and kept on its own lines, every other text is returned as it is.
QString toolTip(const QString &text);

// A text as a window title that shows it as typed: Qt takes "[*]" in a title for the mark of
// unsaved changes and drops it; it is doubled so that it shows.
QString windowTitle(const QString &text);

// A thin horizontal divider line.
QFrame *divider();

} // namespace TextStyles
