#include "platform/KeptFileMove.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileError.h"
#include "platform/Sha256.h"

namespace KeptFileMove {

namespace {

constexpr qsizetype pieceBytes = 1 << 20;

// Reads the whole of `fd` from its start, hashing it; false (errno set) on a failed read.
bool hashWhole(int fd, QByteArray &digest)
{
    Sha256 hash;
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(fd, piece.data(), size_t(piece.size()), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        hash.addData(piece.constData(), got);
        offset += got;
    }
    digest = hash.result();
    return true;
}

// Copies every byte of `source` into `target`, hashing them; false (errno set) on a failure.
bool copyWhole(int source, int target, QByteArray &digest)
{
    Sha256 hash;
    QByteArray piece(pieceBytes, Qt::Uninitialized);
    for (;;) {
        const ssize_t got = ::read(source, piece.data(), size_t(piece.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        hash.addData(piece.constData(), got);
        for (ssize_t written = 0; written < got;) {
            const ssize_t result = ::write(target, piece.constData() + written, size_t(got - written));
            if (result < 0 && errno == EINTR)
                continue;
            if (result <= 0) {
                if (result == 0)
                    errno = ENOSPC;
                return false;
            }
            written += result;
        }
    }
    digest = hash.result();
    return true;
}

void syncFolderOf(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

QString reasonFor(int error)
{
    return FileError::systemReason(error);
}

// The move across file systems (see move()).
std::optional<QString> copyAcross(const QByteArray &from, const QByteArray &to)
{
    const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return reasonFor(errno);
    const auto closeSource = qScopeGuard([source] { ::close(source); });
    struct stat status {};
    if (::fstat(source, &status) != 0)
        return reasonFor(errno);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("It is not a plain file.");

    // A file without a name until it is whole: an interruption leaves nothing in the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(to)).absolutePath());
    const int target = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (target < 0)
        return reasonFor(errno);
    const auto closeTarget = qScopeGuard([target] { ::close(target); });

    QByteArray copied;
    if (!copyWhole(source, target, copied) || ::fsync(target) != 0)
        return reasonFor(errno);
    QByteArray readBack;
    if (!hashWhole(target, readBack))
        return reasonFor(errno);
    QByteArray original;
    if (!hashWhole(source, original))
        return reasonFor(errno);
    if (readBack != copied || original != copied)
        return QStringLiteral("The copy did not match the file byte for byte.");

    // The name is given without replacing anything: a file that appeared at `to` meanwhile stays.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(target);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) != 0)
        return reasonFor(errno);
    syncFolderOf(QFile::decodeName(to));
    if (::unlink(from.constData()) != 0) {
        // Both would be kept, and the file would be taken again for what it was where it was:
        // the copy goes, and the file stays as the only one, where it was.
        const int error = errno;
        ::unlink(to.constData());
        syncFolderOf(QFile::decodeName(to));
        return reasonFor(error);
    }
    syncFolderOf(QFile::decodeName(from));
    return std::nullopt;
}

} // namespace

std::optional<QString> move(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        syncFolderOf(to);
        return std::nullopt;
    }
    if (errno == EXDEV)
        return copyAcross(source, target);
    if (errno != EINVAL)
        return reasonFor(errno);
    // A file system that cannot promise not to replace: a link fails on an existing name.
    if (::link(source.constData(), target.constData()) != 0)
        return errno == EXDEV ? copyAcross(source, target) : reasonFor(errno);
    if (::unlink(source.constData()) != 0) {
        const int error = errno;
        ::unlink(target.constData());
        return reasonFor(error);
    }
    syncFolderOf(to);
    return std::nullopt;
}

} // namespace KeptFileMove
