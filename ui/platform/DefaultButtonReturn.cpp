/*
 * Turns Return or Enter into a click on one chosen button for a whole area, as a dialog would.
 * install() creates the filter as a child of the area, so it is deleted with the area, and marks
 * the button as default so it is drawn that way. eventFilter() then handles each unmodified Return
 * or Enter key press on the area.
 */
#include "platform/DefaultButtonReturn.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

DefaultButtonReturn::DefaultButtonReturn(QWidget *area, QPushButton *button)
    : QObject(area), m_area(area), m_button(button)
{
    button->setDefault(true);
    area->installEventFilter(this);
}

void DefaultButtonReturn::install(QWidget *area, QPushButton *button)
{
    new DefaultButtonReturn(area, button);
}

bool DefaultButtonReturn::eventFilter(QObject *watched, QEvent *event)
{
    // The key reaches the area itself, or comes up from a control inside it that left it unused.
    if (watched != m_area || event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // A focused push button inside the area takes the key in place of the default button. A
    // disabled one still swallows it, so Return on it does nothing at all.
    QWidget *focus = m_area->window()->focusWidget();
    auto *focusedButton = qobject_cast<QPushButton *>(focus);
    if (focusedButton && focusedButton != m_button && m_area->isAncestorOf(focusedButton)) {
        if (focusedButton->isEnabled())
            focusedButton->click();
        return true;
    }
    // m_button is a QPointer, so a deleted button reads as null here and the key is swallowed.
    if (m_button && m_button->isEnabled() && m_button->isVisibleTo(m_area))
        m_button->click();
    return true;
}
