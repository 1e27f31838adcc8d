/*
 * Blocks one window's input with an application-wide event filter that the sheet owns. m_blocked
 * is the top-level window of the widget given, and a menu bar is tracked only when that window is
 * a QMainWindow. The sheet's Show and Hide events switch the menu bar, and the destructor
 * re-enables it.
 */
#include "platform/WindowInputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <QWidget>

namespace {

// Hover and tooltip events count too, so the blocked window shows no hover state or tips; close,
// focus and paint events are not listed and pass.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::ToolTip:
        return true;
    default:
        return false;
    }
}

} // namespace

WindowInputBlocker::WindowInputBlocker(QWidget *blocked, QWidget *sheet)
    : QObject(sheet), m_blocked(blocked ? blocked->window() : nullptr), m_sheet(sheet)
{
    if (auto *mainWindow = qobject_cast<QMainWindow *>(m_blocked.data()))
        m_menuBar = mainWindow->menuBar();
    if (m_sheet && m_sheet->isVisible())
        setMenuBarBlocked(true);
    qApp->installEventFilter(this);
}

WindowInputBlocker::~WindowInputBlocker()
{
    setMenuBarBlocked(false);
}

void WindowInputBlocker::setMenuBarBlocked(bool blocked)
{
    // Repeated calls are no-ops, so the enabled state is saved only on the first block; a menu bar
    // already disabled stays disabled afterwards.
    if (!m_menuBar || blocked == m_menuBarBlocked)
        return;
    if (blocked)
        m_menuBarWasEnabled = m_menuBar->isEnabled();
    m_menuBar->setEnabled(blocked ? false : m_menuBarWasEnabled);
    m_menuBarBlocked = blocked;
}

void WindowInputBlocker::bringSheetForward()
{
    if (m_sheet && m_sheet->isVisible()) {
        m_sheet->raise();
        m_sheet->activateWindow();
    }
}

bool WindowInputBlocker::eventFilter(QObject *watched, QEvent *event)
{
    // The menu bar is blocked exactly while the sheet is on screen.
    if (watched == m_sheet && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        setMenuBarBlocked(event->type() == QEvent::Show);
    if (!m_blocked || !m_sheet || !m_sheet->isVisible() || !watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // Events for any other window, the sheet included, pass untouched.
    if (widget->window() != m_blocked)
        return false;
    if (event->type() == QEvent::WindowActivate && widget == m_blocked) {
        // The blocked window was brought forward (a click on its title bar): the sheet goes on
        // top of it again and keeps the keyboard.
        QTimer::singleShot(0, this, &WindowInputBlocker::bringSheetForward);
        return false;
    }
    if (!isUserInput(event->type()))
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        bringSheetForward();
    event->accept();
    // Returning true stops the event here, so no widget of the blocked window receives it.
    return true;
}
