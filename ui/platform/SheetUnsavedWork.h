#pragma once

// Keeps a sheet's unsaved work registered while the sheet is open: from now until it finishes
// (accepted, rejected or closed), so that a closed sheet waiting to be deleted holds nothing.

class QDialog;
class UnsavedWork;
class UnsavedWorkRegistry;

namespace SheetUnsavedWork {

// Nothing happens without a registry.
void registerWhileOpen(QDialog &sheet, UnsavedWork &work, UnsavedWorkRegistry *registry);

} // namespace SheetUnsavedWork
