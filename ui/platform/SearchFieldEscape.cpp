/*
 * Clears a search field on a bare Escape by filtering the field's own key events; the filter is
 * the field's child.
 */
#include "platform/SearchFieldEscape.h"

#include <QKeyEvent>
#include <QLineEdit>

SearchFieldEscape::SearchFieldEscape(QLineEdit *field) : QObject(field), m_field(field)
{
    field->installEventFilter(this);
}

void SearchFieldEscape::install(QLineEdit *field)
{
    new SearchFieldEscape(field);
}

bool SearchFieldEscape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_field || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Escape with modifiers, on an empty field or on a read-only one passes on, so the sheet's own
    // Escape still gets it.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier || m_field->text().isEmpty()
        || m_field->isReadOnly())
        return false;
    // Asked first whether a shortcut may have the key: the field keeps it.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    m_field->selectAll();
    m_field->del();
    return true;
}
