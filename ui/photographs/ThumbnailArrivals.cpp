/*
 * Keeps, per thumbnail key, the widgets that painted that thumbnail while pending, and repaints
 * them once when the shared cache reports the key drawn. The hash and its single connection to the
 * cache are made on first use; each arrival removes the key's entries, so a widget painting a
 * pending value again registers anew.
 */
#include "photographs/ThumbnailArrivals.h"

#include <QCoreApplication>
#include <QMultiHash>
#include <QPointer>
#include <QWidget>

#include "photographs/ThumbnailCache.h"

namespace ThumbnailArrivals {

namespace {

// The widgets waiting, by the key they wait for. They and the cache live on the main thread.
QMultiHash<QString, QPointer<QWidget>> &waiting()
{
    static QMultiHash<QString, QPointer<QWidget>> widgets;
    static const QMetaObject::Connection connection =
        QObject::connect(&ThumbnailCache::shared(), &ThumbnailCache::drawn, QCoreApplication::instance(),
                         [](const QString &key) {
                             const QList<QPointer<QWidget>> painted = widgets.values(key);
                             widgets.remove(key);
                             for (const QPointer<QWidget> &widget : painted) {
                                 if (widget)
                                     widget->update();
                             }
                         });
    return widgets;
}

} // namespace

void updateWhenDrawn(QWidget *widget, const QString &key)
{
    QMultiHash<QString, QPointer<QWidget>> &widgets = waiting();
    // A widget painted repeatedly before the arrival is listed once per key; a destroyed widget's
    // QPointer turns null and is skipped on arrival.
    if (!widgets.contains(key, QPointer<QWidget>(widget)))
        widgets.insert(key, widget);
}

} // namespace ThumbnailArrivals
