#pragma once

// Places windows by their frame: the rectangle the window manager draws around a window (its
// title bar and borders) is what has to stay inside the screen's available area, not the inner
// area Qt's geometry() gives. Every window Velorine places itself is placed here.
//
// A frame is known only once the window manager has framed the window, which on X11 is after it
// is shown: until then another shown window's frame stands in (the same window manager draws
// it), else an estimate from the style's title bar; a window centred before its frame was known
// is centred again, once, when its own frame arrives.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace WindowPlacement {

// The top-left of a frame of `frame` size centred in `available` and kept inside it; a frame
// larger than the area starts at the area's top or left edge, so that the title bar stays on
// the screen.
QPoint centredFrameOrigin(QSize frame, const QRect &available);
// The top-left nearest `origin` at which a frame of `frame` size lies inside `available` (at its
// top or left edge when larger than the area).
QPoint frameOriginInside(QPoint origin, QSize frame, const QRect &available);

// The window's frame margins as far as they are known: its own once it is framed, else those of
// another shown window of the application; null when neither is known.
QMargins knownFrameMargins(const QWidget *window);
// The known frame margins, or an estimate from the style's title bar height and border.
QMargins frameMargins(const QWidget *window);
// The size of the window's frame for its inner size and margins.
QSize frameSize(QSize inner, const QMargins &margins);

// Centres the window's frame on the available area of `screen` (the window's own when null), at
// the size the window opens at, and again once its own frame is known if that differs.
void centre(QWidget *window, const QScreen *screen = nullptr);

} // namespace WindowPlacement
