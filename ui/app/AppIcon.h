#pragma once

// The application's icon, drawn from its bundled SVG.

#include <QIcon>
#include <QPixmap>

class QLabel;

namespace AppIcon {

QIcon icon();
// The icon at the given side, clipped to a rounded square of the given corner radius.
QPixmap roundedPixmap(int side, qreal cornerRadius, qreal devicePixelRatio = 2.0);
// A label showing the rounded icon at a fixed side, with a soft drop shadow (About and Welcome).
QLabel *shadowedIconLabel(int side, qreal cornerRadius);

} // namespace AppIcon
