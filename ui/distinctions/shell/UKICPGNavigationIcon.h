#pragma once

// The UKICPG row's icon: one closed outline through five points of its square, stroked in the
// row's foreground colour (white on the chosen row).

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace UKICPGNavigationIcon {

inline constexpr QSize size{15, 15};

QPixmap pixmap(const QColor &color, qreal devicePixelRatio = 2.0);

} // namespace UKICPGNavigationIcon
