#pragma once

// Whether a file can be written in a folder now, found the way the system answers it: by writing
// one. A full disk, a read-only disk or a missing permission is then named as what it is, rather
// than guessed from the folder's mode (which says nothing of a full disk, nor of the superuser).

#include <QString>
#include <optional>

namespace FolderWritability {

// None when a small file can be written in `folder`; otherwise the system's reason in words
// (FileError::systemReason). The file written has no name (it never appears in the folder) and is
// gone when the call returns: nothing in the folder changes.
std::optional<QString> problem(const QString &folder);

} // namespace FolderWritability
