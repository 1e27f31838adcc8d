#include "platform/FileError.h"

#include <QDir>

FileError FileError::writeFailed(const QString &path, const QString &reason)
{
    const QString name = QDir::toNativeSeparators(path);
    if (reason.isEmpty())
        return FileError(path, QStringLiteral("Velorine could not write \u201C%1\u201D.").arg(name));
    return FileError(path, QStringLiteral("Velorine could not write \u201C%1\u201D: %2.").arg(name, reason));
}

FileError FileError::folderNotCreated(const QString &path)
{
    return FileError(path, QStringLiteral("Velorine could not create the folder \u201C%1\u201D.")
                               .arg(QDir::toNativeSeparators(path)));
}
