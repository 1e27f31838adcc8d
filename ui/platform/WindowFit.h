#pragma once

// Keeps every window of the application inside the available area of the screen it is on.
//
// A window whose minimum size (its own, or what its content needs) is larger than that area takes
// the area as its minimum instead, and its content moves into a scroll area that keeps the
// content at its full minimum: below that size the content scrolls, so every control stays
// reachable, and the control that takes the focus (by Tab or otherwise) scrolls into view. A
// window is never opened or left larger than the area, and a window placed by its code is kept
// inside it.
//
// One object, installed on the application, watches every window: when one is shown, when it
// changes size or is moved (the frame is known only once the window manager has framed it), when
// it goes to another screen, and when a screen's available area changes. Qt's own dialogs (alerts,
// file panels, progress) size themselves to their screen and are left to it.

#include <QMargins>
#include <QObject>
#include <QSize>

class QScreen;
class QScrollArea;
class QWidget;

class WindowFit : public QObject
{
    Q_OBJECT

public:
    // Watches every window of the application from now on.
    explicit WindowFit(QObject *parent = nullptr);
    ~WindowFit() override;

    // Fits the window to its screen now; `placing` also moves a window placed by its code back
    // inside the screen's available area.
    static void fit(QWidget *window, bool placing = false);
    // The size a window's frame may take on its screen: the available area less the frame.
    static QSize room(const QWidget *window);
    // The scroll area the window's content was moved into, or nullptr while the content fits.
    static QScrollArea *contentArea(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchScreen(QScreen *screen);
};
