#pragma once

// Every window and sheet the application opens, each opened over the editing application as a user
// opens it: the table the tests over every window go through.

#include <QApplication>
#include <QList>
#include <QWidget>
#include <functional>
#include <ostream>

#include "ui/app/EditSessionFixture.h"

namespace EveryWindow {

// The visible top-level window of the class, the newest one when there are several.
template <typename Window> Window *shown()
{
    Window *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            found = window;
    }
    return found;
}

struct WindowCase {
    const char *name;
    // Opens the window over the application and returns it.
    std::function<QWidget *(EditSessionFixture::EditingApplication &)> open;
};

inline void PrintTo(const WindowCase &windowCase, std::ostream *os)
{
    *os << windowCase.name;
}

QList<WindowCase> windowCases();

} // namespace EveryWindow
