/*
 * Builds the sentences shown to the user when writing a file or creating a folder fails. Each
 * names the path with native separators and keeps the raw path. systemReason turns an errno value
 * into words that can serve as writeFailed's reason.
 */
#include "platform/FileError.h"

#include <QDir>
#include <cerrno>
#include <cstring>

FileError FileError::writeFailed(const QString &path, const QString &reason)
{
    const QString name = QDir::toNativeSeparators(path);
    // An empty reason drops the colon, so the sentence ends right after the quoted name.
    if (reason.isEmpty())
        return FileError(path, QStringLiteral("Velorine could not write \u201C%1\u201D.").arg(name));
    return FileError(path, QStringLiteral("Velorine could not write \u201C%1\u201D: %2.").arg(name, reason));
}

FileError FileError::folderNotCreated(const QString &path)
{
    return FileError(path, QStringLiteral("Velorine could not create the folder \u201C%1\u201D.")
                               .arg(QDir::toNativeSeparators(path)));
}

QString FileError::systemReason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC: return QStringLiteral("There is not enough space on the disk.");
    case EDQUOT: return QStringLiteral("Your share of the space on the disk (its quota) is used up.");
    case EROFS: return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM: return QStringLiteral("You do not have permission to write there.");
    case EIO: return QStringLiteral("The disk could not be read or written (an input/output error).");
    // Any unnamed errno falls back to the C library's text in the local encoding, with a full stop
    // added to match the named cases.
    default: return QString::fromLocal8Bit(std::strerror(errorNumber)) + u'.';
    }
}
