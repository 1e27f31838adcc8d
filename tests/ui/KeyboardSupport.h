#pragma once

// Keys pressed as a keyboard sends them: to the focus widget of the window (or to the list of an
// open picker), so that a test walks a window the way a keyboard user does.

#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QWidget>
#include <string>

namespace Keyboard {

// The widget a key pressed now goes to in the window.
inline QWidget *target(QWidget *window)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget *top = window->window();
    return top->focusWidget() ? top->focusWidget() : top;
}

// The class and object names of a widget and its parents, to say where a key went.
inline std::string describe(const QWidget *widget)
{
    std::string text;
    for (; widget; widget = widget->parentWidget())
        text += std::string(widget->metaObject()->className()) + "(" + widget->objectName().toStdString() + ") < ";
    return text;
}

inline void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target(window), key, modifiers);
}

inline void type(QWidget *window, const char *text)
{
    QTest::keyClicks(target(window), QString::fromLatin1(text));
}

// The Menu key: the platform asks the focus widget for a context menu at its cursor, as from the
// keyboard.
inline void contextMenu(QWidget *window)
{
    QWidget *focus = target(window);
    const QPoint at = focus->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, focus->mapToGlobal(at));
    QApplication::sendEvent(focus, &event);
}

// Makes the window the active one, as when the user brings it to the front.
inline void activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window->window());
    QCoreApplication::processEvents();
}

} // namespace Keyboard
