#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace AtomicFile {

std::optional<FileError> write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure would then destroy it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return FileError::writeFailed(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return FileError::writeFailed(path, reason);
    }
    if (!file.commit())
        return FileError::writeFailed(path, file.errorString());
    return std::nullopt;
}

std::optional<FileError> copy(const QString &sourcePath, const QString &path)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return FileError::writeFailed(path, source.errorString());
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return FileError::writeFailed(path, file.errorString());
    QByteArray piece(1 << 20, Qt::Uninitialized);
    while (true) {
        const qint64 read = source.read(piece.data(), piece.size());
        if (read < 0) {
            const QString reason = source.errorString();
            file.cancelWriting();
            return FileError::writeFailed(path, reason);
        }
        if (read == 0)
            break;
        if (file.write(piece.constData(), read) != read) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return FileError::writeFailed(path, reason);
        }
    }
    if (!file.commit())
        return FileError::writeFailed(path, file.errorString());
    return std::nullopt;
}

std::optional<FileError> createFolderIfMissing(const QString &folderPath)
{
    const QFileInfo info(folderPath);
    if (info.exists() || info.isSymLink())
        return std::nullopt;
    if (!QDir().mkpath(folderPath))
        return FileError::folderNotCreated(folderPath);
    return std::nullopt;
}

} // namespace AtomicFile
