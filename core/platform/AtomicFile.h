#pragma once

// Writing the files the user chose, so that a failure never leaves a half-written file behind.
//
// The bytes go to a temporary file in the target's own folder, are flushed to disk, and the
// temporary file is renamed over the target. Until the rename the target keeps its earlier
// content; after a failure the target is as it was and no temporary file remains.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/FileError.h"

namespace AtomicFile {

// Who may read the written file: a document the user shares (the permissions the user's own
// file-creation mask gives), or a file for the user alone (600: backups).
enum class Visibility { document, privateToUser };

// Replaces (or creates) the file at `path` with `bytes`. Nothing when it succeeded; a failure
// carries the system's own reason ("No space left on device").
std::optional<FileError> write(const QString &path, const QByteArray &bytes,
                               Visibility visibility = Visibility::document);

// Replaces (or creates) the file at `path` with a copy of the file at `sourcePath`, streamed in
// pieces so that a large file is never held in memory.
std::optional<FileError> copy(const QString &sourcePath, const QString &path,
                              Visibility visibility = Visibility::document);

// Creates `folderPath` with any missing intermediate folders when nothing exists there yet.
// Something already at that path (a folder or not) is left alone and is no error here.
std::optional<FileError> createFolderIfMissing(const QString &folderPath);

} // namespace AtomicFile
