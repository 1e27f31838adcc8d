#pragma once

// Keeps the user's input away from a window while a sheet is shown over it, as a window-modal
// dialog would, but without Qt's modality: Qt drops the window manager's close request for a
// window behind a modal dialog, and the main window must close (and quit) at any time.
//
// While the sheet is on screen: pointer, wheel, key, drag and context-menu events for the blocked
// window's widgets are dropped; a press there raises and activates the sheet instead; the
// blocked window's menu bar is disabled, which also disables its menu shortcuts, so the keyboard
// reaches only the sheet. Close events are left alone.

#include <QObject>
#include <QPointer>

class QWidget;

class WindowInputBlocker : public QObject
{
    Q_OBJECT

public:
    // Blocks the window of `blocked` while `sheet` exists; the blocker is a child of the sheet.
    WindowInputBlocker(QWidget *blocked, QWidget *sheet);
    ~WindowInputBlocker() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bringSheetForward();
    void setMenuBarBlocked(bool blocked);

    QPointer<QWidget> m_blocked;
    QPointer<QWidget> m_sheet;
    QPointer<QWidget> m_menuBar;
    bool m_menuBarWasEnabled = true;
    bool m_menuBarBlocked = false;
};
