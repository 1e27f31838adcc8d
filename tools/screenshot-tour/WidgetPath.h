#pragma once

// Where a widget stands in its window, as the tour's reports name it: the class of each widget
// from the root down to it, with its object name where it has one of its own.

#include <QStringList>
#include <QWidget>

namespace WidgetPath {

inline QStringList parts(const QWidget *widget, const QWidget *root)
{
    QStringList parts;
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        QString part = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")))
            part += QLatin1Char('#') + w->objectName();
        parts.prepend(part);
        if (w == root)
            break;
    }
    return parts;
}

} // namespace WidgetPath
