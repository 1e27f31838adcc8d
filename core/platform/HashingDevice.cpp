#include "platform/HashingDevice.h"

HashingDevice::HashingDevice(QIODevice &target) : m_target(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 HashingDevice::readData(char *, qint64)
{
    return -1;
}

qint64 HashingDevice::writeData(const char *data, qint64 size)
{
    const qint64 written = m_target.write(data, size);
    if (written < 0) {
        // The target's own reason ("No space left on device") is what the writer reports.
        setErrorString(m_target.errorString());
        return -1;
    }
    m_hash.addData(data, written);
    return written;
}
