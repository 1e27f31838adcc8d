#include "platform/HashingDevice.h"

namespace {

// What the caller may run ahead of the target: enough to keep both threads busy, small beside
// the photographs that pass through.
constexpr qsizetype queueLimit = qsizetype(4) << 20;

} // namespace

HashingDevice::HashingDevice(QIODevice &target) : m_target(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // A failure the thread did not foresee fails the writes, as a refused one does: the caller
    // hears of it instead of waiting for room that never comes.
    m_worker.emplace(
        "hashing-write",
        [this] {
            try {
                writeQueued();
            } catch (...) {
                fail(failureDescription(std::current_exception()));
            }
        },
        [this] { m_here = true; });
}

HashingDevice::~HashingDevice()
{
    finish();
}

qint64 HashingDevice::readData(char *, qint64)
{
    return -1;
}

qint64 HashingDevice::writeData(const char *data, qint64 size)
{
    if (m_here) {
        if (!m_failed && !m_closing && !writeThrough(data, size)) {
            m_failed = true;
            m_failure = m_target.errorString();
        }
        if (m_failed || m_closing) {
            setErrorString(m_closing && !m_failed ? QStringLiteral("The device is closed.") : m_failure);
            return -1;
        }
        return size;
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_failed || m_closing || m_queuedBytes < queueLimit; });
    if (m_failed || m_closing) {
        // The target's own reason ("No space left on device") is what the writer reports.
        setErrorString(m_closing && !m_failed ? QStringLiteral("The device is closed.") : m_failure);
        return -1;
    }
    m_queue.emplace_back(data, size);
    m_queuedBytes += size;
    m_changed.notify_all();
    return size;
}

void HashingDevice::writeQueued()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_closing; });
        if (m_queue.empty())
            return;
        const QByteArray chunk = std::move(m_queue.front());
        m_queue.pop_front();
        lock.unlock();
        const bool written = writeThrough(chunk.constData(), chunk.size());
        lock.lock();
        m_queuedBytes -= chunk.size();
        if (!written && !m_failed) {
            m_failed = true;
            m_failure = m_target.errorString();
            // Nothing after a refused write is written: the file is already incomplete.
            m_queue.clear();
            m_queuedBytes = 0;
        }
        m_changed.notify_all();
    }
}

bool HashingDevice::writeThrough(const char *data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 n = m_target.write(data + written, size - written);
        if (n <= 0)
            return false;
        m_hash.addData(data + written, n);
        written += n;
    }
    return true;
}

void HashingDevice::fail(const QString &reason)
{
    std::lock_guard lock(m_mutex);
    if (!m_failed) {
        m_failed = true;
        m_failure = reason;
    }
    m_queue.clear();
    m_queuedBytes = 0;
    m_changed.notify_all();
}

bool HashingDevice::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    m_worker.reset();
    if (m_failed)
        setErrorString(m_failure);
    return !m_failed;
}
