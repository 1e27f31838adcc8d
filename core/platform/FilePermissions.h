#pragma once

// Who may read the files Velorine writes. The store, the settings (a date of birth, an e-mail
// address) and the backups are the photographer's alone: Velorine creates its files 600 and its
// folders 700. A document the user saves for others (an application form, an example CSV) gets
// what the user's own file-creation mask gives, as any other program's document would.

#include <QFileDevice>
#include <QString>

namespace FilePermissions {

// From now on, every file and folder this process creates is private to the user (the process
// mask becomes 077). The mask in force before is remembered for documents. Idempotent.
void makeNewFilesPrivate();

// 0666 less the user's own mask (as it was before makeNewFilesPrivate): 644 under the usual 022.
QFileDevice::Permissions documentPermissions();

// Read and write for the owner only (600).
QFileDevice::Permissions privateFilePermissions();

// Makes an existing file 600, or an existing folder 700; a missing path is no failure. False when
// the permissions could not be changed.
bool makePrivate(const QString &path);

} // namespace FilePermissions
