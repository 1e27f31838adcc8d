/*
 * Wraps pread in a loop that continues until `length` bytes are in, the file ends, or a read fails
 * with anything but an interruption.
 */
#include "platform/ReadAt.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

qint64 readAt(int descriptor, qint64 offset, char *buffer, qint64 length, QString &failure)
{
    qint64 got = 0;
    while (got < length) {
        const ssize_t read = ::pread(descriptor, buffer + got, std::size_t(length - got), offset + got);
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            failure = QString::fromLocal8Bit(std::strerror(errno));
            return -1;
        }
        // A zero-byte read means end of file, and the short count returned tells the caller.
        if (read == 0)
            break;
        got += read;
    }
    return got;
}
