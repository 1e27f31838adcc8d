#pragma once

// Reads from an open file at a given place with ordinary reads (pread), never through a mapping,
// so that a file that shrinks or a medium that fails gives an error instead of a signal.

#include <QString>

// Reads `length` bytes at `offset` into `buffer`, reading again after an interrupted or a short
// read. The count of bytes read: fewer than `length` only when the file ends first; -1 when a read
// failed, with `failure` set to the system's reason.
qint64 readAt(int descriptor, qint64 offset, char *buffer, qint64 length, QString &failure);
