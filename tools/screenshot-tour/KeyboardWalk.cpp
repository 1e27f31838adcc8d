#include "KeyboardWalk.h"
#include "WidgetPath.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

#include "platform/TourMarkers.h"

namespace KeyboardWalk {
namespace {

// Presses of one key in a single widget before the walk calls it a trap: a table of controls
// takes one press for each of its controls.
constexpr int pressesInOneWidget = 400;

QString pathOf(const QWidget *widget, const QWidget *root)
{
    return WidgetPath::parts(widget, root).join(QLatin1String(" > "));
}

// The control a focused widget belongs to: the outermost spin box, picker or list around it, or
// the widget itself. The buttons of an exclusive group are one control, as the platform makes them:
// Tab stops at one of them and the arrow keys choose among them.
QWidget *controlOf(QWidget *widget, const QWidget *window)
{
    QWidget *control = widget;
    for (QWidget *w = widget; w && w != window; w = w->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w))
            control = w;
    }
    if (const auto *button = qobject_cast<QAbstractButton *>(control); button && button->group()
        && button->group()->exclusive() && !button->group()->buttons().isEmpty())
        control = button->group()->buttons().constFirst();
    return control;
}

bool isShown(const QWidget *widget, const QWidget *window)
{
    return widget->isVisibleTo(window) && widget->isEnabled() && widget->window() == window;
}

QList<QWidget *> controlsOf(QWidget *window)
{
    QList<QWidget *> controls;
    QSet<QWidget *> seen;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        QWidget *target = widget;
        while (target->focusProxy())
            target = target->focusProxy();
        if (!(target->focusPolicy() & Qt::TabFocus) || !isShown(widget, window) || !isShown(target, window))
            continue;
        QWidget *control = controlOf(target, window);
        if (!seen.contains(control)) {
            seen.insert(control);
            controls.append(control);
        }
    }
    return controls;
}

// A widget that takes Tab for itself rather than passing the focus on.
bool keepsTab(const QWidget *widget)
{
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly() && !text->tabChangesFocus();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return !text->isReadOnly() && !text->tabChangesFocus();
    if (const auto *view = qobject_cast<const QAbstractItemView *>(widget))
        return view->tabKeyNavigation();
    return false;
}

QWidget *focusIn(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window->focusWidget();
}

void press(QWidget *target, bool forward)
{
    QKeyEvent down(QEvent::KeyPress, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                   forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, forward ? Qt::Key_Tab : Qt::Key_Backtab,
                 forward ? Qt::NoModifier : Qt::ShiftModifier);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
}

struct Walk {
    QSet<QWidget *> reached;
    QList<Finding> findings;
};

void walkOnce(QWidget *window, const QList<QWidget *> &controls, bool forward, Walk &walk)
{
    QWidget *start = controls.first();
    start->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    QApplication::processEvents();
    QWidget *first = focusIn(window) ? controlOf(focusIn(window), window) : nullptr;
    if (!first)
        return;
    QSet<QWidget *> visited;
    QSet<QWidget *> reportedTwice;
    QWidget *previous = nullptr;
    int pressesHere = 0;
    const int limit = int(controls.size()) * 2 + pressesInOneWidget;
    for (int step = 0; step < limit; ++step) {
        QWidget *focused = focusIn(window);
        if (!focused)
            break;
        QWidget *control = controlOf(focused, window);
        if (control != previous) {
            if (control == first && step > 0)
                return; // round the whole cycle
            if (visited.contains(control) && !reportedTwice.contains(control)) {
                reportedTwice.insert(control);
                walk.findings.append({QStringLiteral("twice"), pathOf(control, window)});
            }
            visited.insert(control);
            walk.reached.insert(control);
            pressesHere = 0;
            if (const auto *view = qobject_cast<const QAbstractItemView *>(control)) {
                const QAbstractItemModel *model = view->model();
                if (model && model->rowCount(view->rootIndex()) > 0 && !view->currentIndex().isValid()
                    && !view->property(TourMarkers::firstKeyChooses).toBool())
                    walk.findings.append({QStringLiteral("no current"), pathOf(control, window)});
            }
        }
        previous = control;
        // Alone in its window, a control keeps the focus by going round the whole cycle.
        if (controls.size() == 1 && step > 0)
            return;
        if (keepsTab(focused) || ++pressesHere > pressesInOneWidget) {
            walk.findings.append({QStringLiteral("trap"), pathOf(control, window)});
            return;
        }
        press(focused, forward);
    }
}

} // namespace

QList<Finding> walk(QWidget *window)
{
    // A window under a modal sheet takes no keys; the sheet is walked instead.
    const QWidget *modal = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || (modal && modal != window))
        return {};
    const QList<QWidget *> controls = controlsOf(window);
    if (controls.isEmpty())
        return {};
    // Keys and focus changes reach the active window only.
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    const QPointer<QWidget> before = focusIn(window);
    Walk result;
    walkOnce(window, controls, true, result);
    walkOnce(window, controls, false, result);
    for (QWidget *control : controls) {
        if (!result.reached.contains(control))
            result.findings.append({QStringLiteral("unreachable"), pathOf(control, window)});
    }
    // A finding of both walks is listed once.
    QList<Finding> findings;
    for (const Finding &finding : std::as_const(result.findings)) {
        const bool known = std::any_of(findings.cbegin(), findings.cend(), [&finding](const Finding &seen) {
            return seen.problem == finding.problem && seen.where == finding.where;
        });
        if (!known)
            findings.append(finding);
    }
    if (before)
        before->setFocus(Qt::OtherFocusReason);
    if (wasActive && wasActive != window)
        QApplication::setActiveWindow(wasActive);
    QApplication::processEvents();
    return findings;
}

QString describe(const Finding &finding)
{
    return finding.problem + QStringLiteral("  ") + finding.where;
}

} // namespace KeyboardWalk
