#include "PointerHandlers.h"

#include <QAbstractItemDelegate>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QListWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>

namespace PointerHandlers {
namespace {

// The function a virtual call of `member` reaches on this object, read from the object's table of
// virtual functions as the Itanium C++ ABI (GCC and Clang on Linux) lays it out: a pointer to a
// virtual member function holds the byte offset of its entry in that table and a flag.
template <typename Class, typename Function>
const void *finalOverrider(const Class *object, Function Class::*member)
{
    struct Representation {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    } representation;
    static_assert(sizeof(member) == sizeof(representation));
    std::memcpy(&representation, &member, sizeof representation);
#if defined(__arm__) || defined(__aarch64__)
    const bool isVirtual = representation.adjustment & 1;
    const std::ptrdiff_t adjustment = representation.adjustment >> 1;
    const std::uintptr_t offset = representation.pointer;
#else
    const bool isVirtual = representation.pointer & 1;
    const std::ptrdiff_t adjustment = representation.adjustment;
    const std::uintptr_t offset = representation.pointer - 1;
#endif
    if (!isVirtual)
        return nullptr;
    const char *self = reinterpret_cast<const char *>(object) + adjustment;
    const char *table = *reinterpret_cast<const char *const *>(self);
    return *reinterpret_cast<const void *const *>(table + offset);
}

// Whether a function lies outside Qt's libraries: in the program, which links Velorine's own.
bool isVelorines(const void *function)
{
    Dl_info info{};
    if (!function || !dladdr(function, &info) || !info.dli_fname)
        return false;
    return !QString::fromLocal8Bit(info.dli_fname).contains(QLatin1String("libQt6"));
}

// Qt's handlers, named from a derived class because they are protected.
struct Handlers : QWidget {
    static constexpr auto press = &Handlers::mousePressEvent;
    static constexpr auto release = &Handlers::mouseReleaseEvent;
    static constexpr auto doubleClick = &Handlers::mouseDoubleClickEvent;
    static constexpr auto contextMenu = &Handlers::contextMenuEvent;

    // How many connections a signal of the object has.
    static int connections(const QObject *object, const char *signal)
    {
        int (QObject::*count)(const char *) const = &Handlers::receivers;
        return (object->*count)(signal);
    }
};

// The connections of an item view's click signals that are not Qt's own: a list, tree or table of
// items connects each signal of an index to one that reports the item, which counts instead.
struct ViewSignals {
    const char *index;
    QList<const char *> items;
};

int connectionsOf(const QAbstractItemView *view, const ViewSignals &signal)
{
    const bool ofItems = qobject_cast<const QListWidget *>(view) || qobject_cast<const QTreeWidget *>(view)
                         || qobject_cast<const QTableWidget *>(view);
    int count = Handlers::connections(view, signal.index) - (ofItems ? 1 : 0);
    if (ofItems) {
        for (const char *item : signal.items) {
            if (view->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(item + 1).constData()) >= 0)
                count += Handlers::connections(view, item);
        }
    }
    return count;
}

// A button that Tab never reaches and whose click does something: only the mouse presses it. The
// side buttons of Qt's own controls (a text field's clear button, a tab bar's arrows) are theirs.
bool isMouseOnlyButton(const QWidget *widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (!button || (button->focusPolicy() & Qt::TabFocus))
        return false;
    for (const QWidget *owner = button->parentWidget(); owner && !owner->isWindow(); owner = owner->parentWidget()) {
        if (qobject_cast<const QLineEdit *>(owner) || qobject_cast<const QAbstractSpinBox *>(owner)
            || qobject_cast<const QComboBox *>(owner) || qobject_cast<const QTabBar *>(owner)
            || qobject_cast<const QCalendarWidget *>(owner))
            return false;
    }
    return Handlers::connections(button, SIGNAL(clicked(bool))) + Handlers::connections(button, SIGNAL(pressed()))
               + Handlers::connections(button, SIGNAL(released())) + Handlers::connections(button, SIGNAL(toggled(bool)))
           > 0;
}

bool delegatesClicks(const QAbstractItemView *view)
{
    QList<const QAbstractItemDelegate *> delegates{view->itemDelegate()};
    if (const QAbstractItemModel *model = view->model()) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
            delegates.append(view->itemDelegateForColumn(column));
    }
    for (const QAbstractItemDelegate *delegate : std::as_const(delegates)) {
        if (delegate && isVelorines(finalOverrider(delegate, &QAbstractItemDelegate::editorEvent)))
            return true;
    }
    return false;
}

} // namespace

QList<TourMarkers::Pointer> of(const QWidget *widget)
{
    using TourMarkers::Pointer;
    const auto *view = qobject_cast<const QAbstractItemView *>(widget);
    QList<Pointer> handled;
    const ViewSignals clicked{SIGNAL(clicked(QModelIndex)),
                              {SIGNAL(itemClicked(QListWidgetItem *)), SIGNAL(itemClicked(QTreeWidgetItem *, int)),
                               SIGNAL(itemClicked(QTableWidgetItem *)), SIGNAL(cellClicked(int, int))}};
    const ViewSignals pressed{SIGNAL(pressed(QModelIndex)),
                              {SIGNAL(itemPressed(QListWidgetItem *)), SIGNAL(itemPressed(QTreeWidgetItem *, int)),
                               SIGNAL(itemPressed(QTableWidgetItem *)), SIGNAL(cellPressed(int, int))}};
    const ViewSignals doubleClicked{
        SIGNAL(doubleClicked(QModelIndex)),
        {SIGNAL(itemDoubleClicked(QListWidgetItem *)), SIGNAL(itemDoubleClicked(QTreeWidgetItem *, int)),
         SIGNAL(itemDoubleClicked(QTableWidgetItem *)), SIGNAL(cellDoubleClicked(int, int))}};
    if (isVelorines(finalOverrider(widget, Handlers::press)) || isVelorines(finalOverrider(widget, Handlers::release))
        || (view && (connectionsOf(view, clicked) > 0 || connectionsOf(view, pressed) > 0 || delegatesClicks(view)))
        || isMouseOnlyButton(widget))
        handled.append(Pointer::click);
    if (isVelorines(finalOverrider(widget, Handlers::doubleClick)) || (view && connectionsOf(view, doubleClicked) > 0))
        handled.append(Pointer::doubleClick);
    if (isVelorines(finalOverrider(widget, Handlers::contextMenu))
        || (widget->contextMenuPolicy() == Qt::CustomContextMenu
            && Handlers::connections(widget, SIGNAL(customContextMenuRequested(QPoint))) > 0))
        handled.append(Pointer::contextMenu);
    return handled;
}

QString name(TourMarkers::Pointer pointer)
{
    switch (pointer) {
    case TourMarkers::Pointer::click: return QStringLiteral("click");
    case TourMarkers::Pointer::doubleClick: return QStringLiteral("double click");
    case TourMarkers::Pointer::contextMenu: return QStringLiteral("context menu");
    }
    return {};
}

} // namespace PointerHandlers
