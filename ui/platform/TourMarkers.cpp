/*
 * Keeps each widget's pointer-key marks in a hidden child object found by its object name, so the
 * marks are deleted with the widget and need no registry of their own. declareKeys and
 * declareDragOnly create that child on first use. declaredKeys and isDragOnly only look for it,
 * and report nothing when it is absent.
 */
#include "platform/TourMarkers.h"

#include <QPointer>
#include <QWidget>
#include <array>

namespace {

// The declarations of one widget, a child of it so that they go with it.
class PointerKeys : public QObject
{
public:
    explicit PointerKeys(QWidget *widget) : QObject(widget) { setObjectName(QString::fromLatin1(name)); }

    static constexpr char name[] = "velorinePointerKeys";

    struct Declared {
        QKeySequence keys;
        // A guarded pointer becomes null if the control is deleted, so declaredKeys then reports a
        // null control.
        QPointer<QWidget> control;
        // Tells a declared slot from one never touched, whatever its key sequence holds.
        bool given = false;
    };
    // One slot per Pointer value, indexed by the enum's value.
    std::array<Declared, 3> declared;
    bool dragOnly = false;

    static PointerKeys *of(const QWidget *widget)
    {
        // Only direct children are searched, so a parent's marks never answer for its child
        // widgets.
        return widget->findChild<PointerKeys *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    static PointerKeys *made(QWidget *widget)
    {
        PointerKeys *keys = of(widget);
        return keys ? keys : new PointerKeys(widget);
    }
};

} // namespace

namespace TourMarkers {

void declareKeys(QWidget *widget, Pointer pointer, const QKeySequence &keys, QWidget *control)
{
    // The control defaults to the widget itself; a second declaration for the same pointer
    // replaces the first.
    PointerKeys::made(widget)->declared.at(std::size_t(pointer)) = {keys, control ? control : widget, true};
}

void declareDragOnly(QWidget *widget)
{
    PointerKeys::made(widget)->dragOnly = true;
}

std::optional<DeclaredKeys> declaredKeys(const QWidget *widget, Pointer pointer)
{
    const PointerKeys *keys = PointerKeys::of(widget);
    if (!keys || !keys->declared.at(std::size_t(pointer)).given)
        return std::nullopt;
    const auto &declared = keys->declared.at(std::size_t(pointer));
    return DeclaredKeys{declared.keys, declared.control.data()};
}

bool isDragOnly(const QWidget *widget)
{
    const PointerKeys *keys = PointerKeys::of(widget);
    return keys && keys->dragOnly;
}

} // namespace TourMarkers
