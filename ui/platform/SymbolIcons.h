#pragma once

// Symbol images by name ("book", "chevron.right"), drawn from the application's own SVG files at
// ":/symbols/<name>.svg". The drawings use "currentColor", which is replaced by the colour asked
// for, so one file serves every foreground style.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace SymbolIcons {

// Whether a drawing of that name is bundled.
bool exists(const QString &name);
// The symbol drawn in the colour at the given size in device-independent pixels; a transparent
// pixmap for an unknown name.
QPixmap pixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio = 2.0);
// An icon for buttons and menu items in the palette's text colour.
QIcon icon(const QString &name, const QColor &color);

} // namespace SymbolIcons
