#pragma once

// The application's icon, drawn from its bundled SVG.

#include <QIcon>
#include <QPixmap>

namespace AppIcon {

QIcon icon();
// The icon at the given side, clipped to a rounded square of the given corner radius.
QPixmap roundedPixmap(int side, qreal cornerRadius, qreal devicePixelRatio = 2.0);

} // namespace AppIcon
