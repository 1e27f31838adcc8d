/*
 * Checks the text style helpers against fixed palettes and application fonts. Each faint colour
 * level, blended over its window colour, must keep a contrast of at least 4.5 and be no more
 * opaque than the level above it. Small styles must stay at eight points, or at the body size when
 * that is smaller. A label made from stored text must show it as plain text.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <memory>
#include <QPalette>

#include "platform/TextStyle.h"
#include "support/TestSupport.h"

TEST(TextStyleReadability, FaintLevelsKeepAContrastOfFourAndAHalfInLightAndDarkThemes)
{
    // Three palettes: dark text on white, light text on a dark window, and near-black text on a
    // mid grey window between the two.
    const struct {
        const char *theme;
        QColor text;
        QColor window;
    } themes[] = {
        {"light", Qt::black, Qt::white},
        {"dark", QColor(0xEE, 0xEE, 0xEE), QColor(0x2B, 0x2B, 0x2B)},
        {"grey", QColor(0x20, 0x20, 0x20), QColor(0xC8, 0xC8, 0xC8)},
    };
    for (const auto &theme : themes) {
        QPalette palette;
        palette.setColor(QPalette::WindowText, theme.text);
        palette.setColor(QPalette::Window, theme.window);
        // Starts at full opacity so the primary level may be opaque; each later level is compared
        // with the alpha of the one before it.
        double previousAlpha = 1.0;
        for (TextColor level : {TextColor::primary, TextColor::secondary, TextColor::tertiary}) {
            const QColor colour = TextStyles::color(level, palette);
            // Contrast is measured on the colour as drawn over the window, because a translucent
            // colour's contrast depends on what shows through it.
            const QColor shown = TextStyles::blended(colour, theme.window);
            EXPECT_GE(TextStyles::contrastRatio(shown, theme.window), 4.5) << theme.theme << " " << int(level);
            // Each level is at most as strong as the one above it.
            EXPECT_LE(colour.alphaF(), previousAlpha + 1e-6) << theme.theme << " " << int(level);
            previousAlpha = colour.alphaF();
        }
        // Secondary must really be translucent, or the ordering check above would pass with every
        // level opaque.
        EXPECT_LT(TextStyles::color(TextColor::secondary, palette).alphaF(), 1.0) << theme.theme;
    }
}

TEST(TextStyleReadability, SmallStylesNeverGoBelowEightPoints)
{
    const QFont saved = QApplication::font();
    // At a 7-point body the floor is min(7, 8) = 7, so small styles may sit at 7; at 9, 10 and 13
    // they must reach 8.
    for (qreal body : {7.0, 9.0, 10.0, 13.0}) {
        QFont font = saved;
        font.setPointSizeF(body);
        QApplication::setFont(font);
        for (TextStyle style : {TextStyle::footnote, TextStyle::caption, TextStyle::subheadline})
            EXPECT_GE(TextStyles::font(style).pointSizeF(), std::min(body, 8.0) - 1e-9) << body;
        EXPECT_DOUBLE_EQ(TextStyles::font(TextStyle::body).pointSizeF(), body);
    }
    // Puts back the application font so later tests see the one they started with.
    QApplication::setFont(saved);
}

// A stored name that looks like markup is shown as typed, tags and all: the label draws the
// whole text, so it needs the width of the tags too.
TEST(TextStyleLabel, StoredTextThatLooksLikeMarkupIsShownAsTyped)
{
    const QString name = QStringLiteral("<i>Nordic</i> Light");
    std::unique_ptr<QLabel> label(TextStyles::label(name, TextStyle::body));
    label->setWordWrap(false);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(name));
}
