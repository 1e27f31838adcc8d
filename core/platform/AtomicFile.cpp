#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>

#include "platform/FilePermissions.h"

namespace AtomicFile {

namespace {

// The system's reason for the last failure of the device. Qt reports a short write (a full disk)
// as "Unknown error"; the error number then still says why.
QString failureReason(const QFileDevice &device, int systemError)
{
    if (device.error() != QFileDevice::NoError && device.errorString() != QLatin1String("Unknown error"))
        return device.errorString();
    if (systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return device.errorString();
}

// Writes every byte, asking again after a short write so that the real failure surfaces.
// Nothing when all was written, else the reason.
std::optional<QString> writeAll(QFileDevice &device, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        errno = 0;
        const qint64 written = device.write(data + done, size - done);
        if (written <= 0)
            return failureReason(device, errno);
        done += written;
    }
    return std::nullopt;
}

QFileDevice::Permissions permissionsFor(Visibility visibility)
{
    return visibility == Visibility::privateToUser ? FilePermissions::privateFilePermissions()
                                                   : FilePermissions::documentPermissions();
}

// Commits the save file; the reason when that failed.
std::optional<QString> commit(QSaveFile &file)
{
    errno = 0;
    if (file.commit())
        return std::nullopt;
    return failureReason(file, errno);
}

} // namespace

std::optional<FileError> write(const QString &path, const QByteArray &bytes, Visibility visibility)
{
    QSaveFile file(path);
    // Never fall back to writing the target in place: a failure would then destroy it.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return FileError::writeFailed(path, file.errorString());
    file.setPermissions(permissionsFor(visibility));
    if (const auto reason = writeAll(file, bytes.constData(), bytes.size())) {
        file.cancelWriting();
        return FileError::writeFailed(path, *reason);
    }
    if (const auto reason = commit(file))
        return FileError::writeFailed(path, *reason);
    return std::nullopt;
}

std::optional<FileError> copy(const QString &sourcePath, const QString &path, Visibility visibility)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return FileError::writeFailed(path, source.errorString());
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return FileError::writeFailed(path, file.errorString());
    file.setPermissions(permissionsFor(visibility));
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
        if (const auto reason = writeAll(file, piece.constData(), read)) {
            file.cancelWriting();
            return FileError::writeFailed(path, *reason);
        }
    }
    if (const auto reason = commit(file))
        return FileError::writeFailed(path, *reason);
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
