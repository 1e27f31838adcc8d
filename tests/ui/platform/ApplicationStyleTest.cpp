#include <QImage>
#include <gtest/gtest.h>

#include "platform/ApplicationStyle.h"

namespace {

QImage drawn(const QIcon &icon, int side)
{
    return icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The menu bar's overflow icons are read when first drawn, and are then the platform style's
// own; every other standard icon is the platform style's from the start.
TEST(ApplicationStyleTest, StandardIconsAreThoseOfThePlatformStyle)
{
    ApplicationStyle style;
    QStyle *platform = style.baseStyle();
    ASSERT_NE(platform, nullptr);
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton,
          QStyle::SP_DialogOkButton, QStyle::SP_ArrowDown}) {
        const QIcon ours = style.standardIcon(icon);
        const QIcon theirs = platform->standardIcon(icon);
        ASSERT_FALSE(ours.isNull()) << icon;
        for (const int side : {16, 32})
            EXPECT_EQ(drawn(ours, side), drawn(theirs, side)) << icon << " at " << side;
        EXPECT_EQ(ours.availableSizes(), theirs.availableSizes()) << icon;
    }
}

} // namespace
