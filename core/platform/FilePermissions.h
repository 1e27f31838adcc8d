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

// Takes group and other access away from an existing file or folder, keeping the owner's as the
// owner set them: a file of 644 becomes 600, one its owner made 444 becomes 400 (never writable),
// a folder of 755 becomes 700. A missing path, a link, or one that already has no group or other
// access is left untouched (nothing is written). False when the permissions could not be changed.
bool makePrivate(const QString &path);

} // namespace FilePermissions
