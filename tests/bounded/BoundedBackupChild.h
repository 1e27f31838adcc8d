#pragma once

#include <QString>

// The backup modes of the bounded child (see BoundedBackupChild.cpp): runs `mode` on `path`,
// prints what came of it and returns the process's exit status.
int runBoundedBackupMode(const QString &mode, const QString &path);
