/*
 * Draws one menu item through MenuCheckMarkStyle into an image for each check type and state, then
 * compares pixels. Unchecked checkable items must match a non-checkable item exactly. A checked
 * item may differ only in its leading 30 pixels.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include "platform/MenuCheckMarkStyle.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each call builds a fresh style, menu and option, so two images differ only by checkType and
// checked. The rect matches the 200x24 image and the image starts white, so QImage equality
// compares every pixel.
QImage drawnItem(QStyleOptionMenuItem::CheckType checkType, bool checked)
{
    MenuCheckMarkStyle style;
    QMenu menu;
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    option.rect = QRect(0, 0, 200, 24);
    // The tab separates the title from the shortcut text, which menus pass in one string.
    option.text = u"Images\tCtrl+2"_s;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    // Set even for NotCheckable, so all three items reserve the same leading column and any
    // difference comes from the mark alone.
    option.menuHasCheckableItems = true;
    option.checkType = checkType;
    option.checked = checked;
    option.maxIconWidth = 16;
    option.state |= QStyle::State_Enabled;
    QImage image(200, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
    return image;
}

} // namespace

TEST(MenuCheckMarkStyle, OnlyTheCheckedItemShowsAMarkAndTheOthersNoBox)
{
    const QImage plain = drawnItem(QStyleOptionMenuItem::NotCheckable, false);
    // Equal images mean an unchecked item draws no empty box, for both the non-exclusive and the
    // exclusive kind.
    EXPECT_EQ(drawnItem(QStyleOptionMenuItem::NonExclusive, false), plain);
    EXPECT_EQ(drawnItem(QStyleOptionMenuItem::Exclusive, false), plain);

    const QImage checked = drawnItem(QStyleOptionMenuItem::NonExclusive, true);
    EXPECT_NE(checked, plain);
    // The mark stands in the leading column only; the title is drawn where it was.
    EXPECT_EQ(checked.copy(30, 0, 170, 24), plain.copy(30, 0, 170, 24));
}
