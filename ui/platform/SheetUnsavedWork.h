#pragma once

// Keeps a sheet's unsaved work registered, in the scope it belongs to, while the sheet is open:
// from now until it finishes (accepted, rejected or closed), so that a closed sheet waiting to be
// deleted holds nothing.

#include "workspaces/UnsavedWork.h"

class QDialog;

namespace SheetUnsavedWork {

// Nothing happens without a registry.
void registerWhileOpen(QDialog &sheet, UnsavedWork &work, UnsavedWorkRegistry *registry,
                       UnsavedWorkScope scope);

} // namespace SheetUnsavedWork
