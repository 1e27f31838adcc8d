// Windows are placed by their frame: the title bar and borders stay inside the screen's available
// area at every scale (the windows placed so are tested with their areas).

#include <gtest/gtest.h>

#include <QRect>
#include <cstdlib>
#include <string>

#include "platform/WindowPlacement.h"

namespace {

// The frame a window manager draws at 1x and, scaled, at 1.5x and 2x.
QMargins frameAtScale(qreal scale)
{
    return QMargins(qRound(1 * scale), qRound(28 * scale), qRound(1 * scale), qRound(1 * scale));
}

} // namespace

TEST(WindowPlacementTest, ACentredFrameLiesInsideTheAvailableAreaWithItsTitleBarOnTheScreen)
{
    struct Area {
        const char *name;
        QRect available;
    };
    // Areas as desktops leave them: a panel on top, on the left, a second screen to the right.
    const QList<Area> areas = {
        {"whole screen", QRect(0, 0, 1280, 800)},
        {"panel on top", QRect(0, 27, 1920, 1053)},
        {"dock on the left", QRect(64, 0, 1216, 800)},
        {"second screen", QRect(1920, 0, 1280, 1024)},
        // 1920 x 1080 device pixels at 1.5x.
        {"scaled screen", QRect(0, 18, 1280, 702)},
    };
    const QList<QSize> inners = {QSize(400, 300), QSize(1180, 720), QSize(1260, 680), QSize(1400, 900),
                                 QSize(3000, 2000)};
    for (const Area &area : areas) {
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            for (const QSize inner : inners) {
                SCOPED_TRACE(std::string(area.name) + " at " + std::to_string(scale) + "x, " +
                             std::to_string(inner.width()) + " x " + std::to_string(inner.height()));
                const QMargins margins = frameAtScale(scale);
                const QSize frame = WindowPlacement::frameSize(inner, margins);
                EXPECT_EQ(frame, inner + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()));
                const QRect placed(WindowPlacement::centredFrameOrigin(frame, area.available), frame);
                // The title bar is always reachable.
                EXPECT_TRUE(area.available.contains(placed.topLeft()));
                for (const bool across : {true, false}) {
                    const int length = across ? frame.width() : frame.height();
                    const int room = across ? area.available.width() : area.available.height();
                    const int start = across ? placed.left() : placed.top();
                    const int areaStart = across ? area.available.left() : area.available.top();
                    if (length <= room) {
                        EXPECT_GE(start, areaStart);
                        EXPECT_LE(start + length, areaStart + room);
                        // Centred: as much room before as after, to a pixel.
                        EXPECT_LE(std::abs((start - areaStart) - (areaStart + room - start - length)), 1);
                    } else {
                        EXPECT_EQ(start, areaStart);
                    }
                }
            }
        }
    }
}

TEST(WindowPlacementTest, AFrameSetOutsideTheAreaIsMovedJustInside)
{
    struct Case {
        const char *name;
        QPoint origin;
        QSize frame;
        QPoint inside;
    };
    const QRect available(0, 27, 1280, 773);
    const QList<Case> cases = {
        {"already inside", QPoint(100, 100), QSize(400, 300), QPoint(100, 100)},
        {"title bar above the screen", QPoint(100, -20), QSize(400, 300), QPoint(100, 27)},
        {"off the right edge", QPoint(1100, 100), QSize(400, 300), QPoint(880, 100)},
        {"off the bottom", QPoint(100, 700), QSize(400, 300), QPoint(100, 500)},
        {"off the left and the top", QPoint(-50, 0), QSize(400, 300), QPoint(0, 27)},
        {"exactly the area", QPoint(0, 27), QSize(1280, 773), QPoint(0, 27)},
        {"larger than the area", QPoint(-100, -100), QSize(1500, 900), QPoint(0, 27)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlacement::frameOriginInside(c.origin, c.frame, available), c.inside);
    }
}
