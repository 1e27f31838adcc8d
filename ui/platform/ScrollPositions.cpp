#include "platform/ScrollPositions.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace {

const char *pendingName = "pendingScrollPosition";
const char *pendingValue = "value";

QString placeOf(const QWidget &widget, const QWidget &root)
{
    QStringList steps;
    for (const QWidget *step = &widget; step && step != &root; step = step->parentWidget()) {
        const QString className = QString::fromLatin1(step->metaObject()->className());
        int index = 0;
        if (const QObject *parent = step->parent()) {
            for (const QObject *sibling : parent->children()) {
                if (sibling == step)
                    break;
                if (sibling->isWidgetType() && sibling->objectName() == step->objectName()
                    && QString::fromLatin1(sibling->metaObject()->className()) == className)
                    ++index;
            }
        }
        steps.prepend(className + u'#' + step->objectName() + u':' + QString::number(index));
    }
    return steps.join(u'/');
}

} // namespace

ScrollPositions ScrollPositions::capture(const QWidget &root)
{
    ScrollPositions positions;
    for (const QAbstractScrollArea *area : root.findChildren<QAbstractScrollArea *>()) {
        const Position position{intendedValue(*area->horizontalScrollBar()), intendedValue(*area->verticalScrollBar())};
        if (position.horizontal != 0 || position.vertical != 0)
            positions.m_positions.insert(placeOf(*area, root), position);
    }
    return positions;
}

void ScrollPositions::restore(QWidget &root) const
{
    if (m_positions.isEmpty())
        return;
    for (QAbstractScrollArea *area : root.findChildren<QAbstractScrollArea *>()) {
        const auto found = m_positions.constFind(placeOf(*area, root));
        if (found == m_positions.constEnd())
            continue;
        restoreValue(*area->horizontalScrollBar(), found->horizontal);
        restoreValue(*area->verticalScrollBar(), found->vertical);
    }
}

void ScrollPositions::restoreValue(QScrollBar &bar, int value)
{
    delete bar.findChild<QObject *>(QString::fromLatin1(pendingName), Qt::FindDirectChildrenOnly);
    // The hold is an object owned by the bar: deleting it ends every connection made for it.
    auto *pending = new QObject(&bar);
    pending->setObjectName(QString::fromLatin1(pendingName));
    pending->setProperty(pendingValue, value);
    const auto allows = [&bar, value] { return value >= bar.minimum() && value <= bar.maximum(); };
    const auto end = [&bar, pending] {
        bar.disconnect(pending);
        pending->setObjectName(QString());
        pending->deleteLater();
    };
    // The layouts that follow a rebuild may shorten the range for a moment (clamping the value)
    // and lengthen it again: the value comes back whenever the range allows it.
    QObject::connect(&bar, &QScrollBar::rangeChanged, pending, [&bar, value, allows] {
        if (allows() && bar.value() != value)
            bar.setValue(value);
    });
    // A move to another value the range allows is someone's own (the view bringing a row into
    // view): the hold ends, as it does when the user scrolls.
    QObject::connect(&bar, &QScrollBar::valueChanged, pending, [value, allows, end](int now) {
        if (now != value && allows())
            end();
    });
    QObject::connect(&bar, &QScrollBar::actionTriggered, pending, end);
    QObject::connect(&bar, &QScrollBar::sliderPressed, pending, end);
    if (allows())
        bar.setValue(value);
}

int ScrollPositions::intendedValue(const QScrollBar &bar)
{
    if (const QObject *pending = bar.findChild<QObject *>(QString::fromLatin1(pendingName), Qt::FindDirectChildrenOnly))
        return pending->property(pendingValue).toInt();
    return bar.value();
}
