#include "KeyboardWalk.h"
#include "PointerHandlers.h"
#include "WidgetPath.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QApplication>
#include <QComboBox>
#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTest>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

#include "platform/AccessLetters.h"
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
    QSet<QWidget *> reportedStops;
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
        // A spin box or a date field is one stop: its sections are the arrows' and digits'.
        if (control == previous && qobject_cast<const QAbstractSpinBox *>(control)
            && !reportedStops.contains(control)) {
            reportedStops.insert(control);
            walk.findings.append({QStringLiteral("several stops"), pathOf(control, window)});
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

// Whether the keys are a shortcut that works in the window: an enabled action of the window, or of
// any window when its shortcut is the application's, or an enabled shortcut of the window.
bool isShortcutIn(QWidget *window, const QKeySequence &keys)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (QAction *action : top->findChildren<QAction *>()) {
            if (action->isEnabled() && action->shortcuts().contains(keys)
                && (top == window || action->shortcutContext() == Qt::ApplicationShortcut))
                return true;
        }
    }
    for (QShortcut *shortcut : window->findChildren<QShortcut *>()) {
        if (shortcut->isEnabled() && shortcut->keys().contains(keys))
            return true;
    }
    return false;
}

// Every mouse action a shown widget of the window handles needs keys that reach the same action,
// taken by a control the walk reached or a shortcut of the window.
void checkPointerKeys(QWidget *window, const QSet<QWidget *> &reached, QList<Finding> &findings)
{
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!isShown(widget, window) || TourMarkers::isDragOnly(widget))
            continue;
        for (const TourMarkers::Pointer pointer : PointerHandlers::of(widget)) {
            const QString where = pathOf(widget, window) + QStringLiteral(" (") + PointerHandlers::name(pointer) + u')';
            const std::optional<TourMarkers::DeclaredKeys> keys = TourMarkers::declaredKeys(widget, pointer);
            if (!keys) {
                findings.append({QStringLiteral("no key"), where});
                continue;
            }
            QWidget *control = keys->control;
            while (control && control->focusProxy())
                control = control->focusProxy();
            const bool taken = control && reached.contains(controlOf(control, window));
            if (!taken && !isShortcutIn(window, keys->keys))
                findings.append({QStringLiteral("key unreached"),
                                 where + QStringLiteral(": ") + keys->keys.toString(QKeySequence::NativeText)});
        }
    }
}

// A window's menu bar opens with F10, and every title in it and item of its menus has an access
// letter of its own within its menu.
void checkMenus(QWidget *window, QList<Finding> &findings)
{
    const auto *main = qobject_cast<QMainWindow *>(window);
    QMenuBar *bar = main ? main->menuBar() : window->findChild<QMenuBar *>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar || !bar->isVisible() || bar->isNativeMenuBar() || bar->actions().isEmpty())
        return;
    const auto checkLetters = [&findings](const QList<QAction *> &items, const QString &menu) {
        QSet<QString> letters;
        for (QAction *item : items) {
            if (item->isSeparator() || !item->isVisible() || item->text().isEmpty())
                continue;
            const AccessLetters::Shown shown = AccessLetters::shown(item->text());
            const QString where = menu.isEmpty() ? shown.title : menu + QStringLiteral(" > ") + shown.title;
            if (shown.letter < 0)
                findings.append({QStringLiteral("no access letter"), where});
            else if (const QString letter = shown.title.at(shown.letter).toCaseFolded(); letters.contains(letter))
                findings.append({QStringLiteral("access letter twice"), where});
            else
                letters.insert(letter);
        }
    };
    checkLetters(bar->actions(), QString());
    for (QAction *title : bar->actions()) {
        if (QMenu *menu = title->menu())
            checkLetters(menu->actions(), AccessLetters::shown(title->text()).title);
    }
    // F10 opens the first menu, as on the desktops of Linux. QTest delivers the key as the
    // platform does, shortcuts first.
    QWidget *focus = focusIn(window);
    QTest::keyClick(focus ? focus : window, Qt::Key_F10);
    QApplication::processEvents();
    auto *opened = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (!opened || opened != bar->actions().constFirst()->menu())
        findings.append({QStringLiteral("no menu key"), QStringLiteral("F10")});
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    QApplication::processEvents();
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
    checkPointerKeys(window, result.reached, result.findings);
    checkMenus(window, result.findings);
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
