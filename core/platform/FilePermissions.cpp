/*
 * Manages the process file-creation mask. makeNewFilesPrivate first captures the user's own mask
 * through originalMask, then sets 077. documentPermissions derives document permissions from that
 * captured mask, and makePrivate strips group and other access from an existing path.
 */
#include "platform/FilePermissions.h"

#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace FilePermissions {

namespace {

// The user's own mask, read once before it is changed; -1 while unknown.
mode_t &originalMask()
{
    static mode_t mask = [] {
        // umask can only be read by setting it, so it is set to 0 and restored at once; the static
        // initializer does this on the first call only.
        const mode_t current = ::umask(0);
        ::umask(current);
        return current;
    }();
    return mask;
}

QFileDevice::Permissions permissionsFromMode(mode_t mode)
{
    QFileDevice::Permissions permissions;
    // Each owner bit sets both the Owner and the User flag; execute bits are never carried over.
    if (mode & S_IRUSR)
        permissions |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR)
        permissions |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP)
        permissions |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP)
        permissions |= QFileDevice::WriteGroup;
    if (mode & S_IROTH)
        permissions |= QFileDevice::ReadOther;
    if (mode & S_IWOTH)
        permissions |= QFileDevice::WriteOther;
    return permissions;
}

} // namespace

void makeNewFilesPrivate()
{
    originalMask(); // remembered before the change
    ::umask(S_IRWXG | S_IRWXO);
}

QFileDevice::Permissions documentPermissions()
{
    // Under a mask of 027: 0666 & ~027 = 0640, owner read and write, group read.
    return permissionsFromMode(0666 & ~originalMask());
}

QFileDevice::Permissions privateFilePermissions()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
}

bool makePrivate(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return true;
    // 0755 keeps 0700; 0600 already equals its owner bits, so it returns true without calling
    // chmod.
    const mode_t kept = status.st_mode & 0700;
    if ((status.st_mode & 07777) == kept)
        return true;
    return ::chmod(QFile::encodeName(path).constData(), kept) == 0;
}

} // namespace FilePermissions
