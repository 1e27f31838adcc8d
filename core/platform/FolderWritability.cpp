#include "platform/FolderWritability.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/FileError.h"

namespace FolderWritability {

std::optional<QString> problem(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    const int fd = ::open(path.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        if (error != EOPNOTSUPP && error != EISDIR && error != EINVAL)
            return FileError::systemReason(error);
        // A file system without unnamed files: its permissions (and whether it is mounted
        // read-only) are all that can be asked without leaving a name behind.
        if (::access(path.constData(), W_OK | X_OK) != 0)
            return FileError::systemReason(errno);
        return std::nullopt;
    }
    // As much as a small file (a lock, a marker) needs: one block of the disk.
    const QByteArray bytes(512, '\n');
    qint64 written = 0;
    int error = 0;
    while (written < bytes.size()) {
        const ssize_t result = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result <= 0) {
            error = result < 0 ? errno : ENOSPC;
            break;
        }
        written += result;
    }
    ::close(fd);
    if (error != 0)
        return FileError::systemReason(error);
    return std::nullopt;
}

} // namespace FolderWritability
