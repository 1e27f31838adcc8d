/*
 * Registers unsaved work while a dialog is open through a Holder, a child of the dialog that owns
 * the registration.
 */
#include "platform/SheetUnsavedWork.h"

#include <QDialog>

#include "workspaces/UnsavedWork.h"

namespace {

// The registration, owned by the sheet.
class Holder : public QObject
{
public:
    Holder(QDialog &sheet, UnsavedWork &work, UnsavedWorkRegistry *registry, UnsavedWorkScope scope)
        : QObject(&sheet), m_registration(registry, work, scope)
    {
        // An empty registration replaces the held one on finish; the holder lives until the dialog
        // is deleted.
        connect(&sheet, &QDialog::finished, this, [this] { m_registration = {}; });
    }

private:
    UnsavedWorkRegistry::Registration m_registration;
};

} // namespace

namespace SheetUnsavedWork {

void registerWhileOpen(QDialog &sheet, UnsavedWork &work, UnsavedWorkRegistry *registry,
                       UnsavedWorkScope scope)
{
    if (registry)
        new Holder(sheet, work, registry, scope);
}

} // namespace SheetUnsavedWork
