#include "platform/HashingDevice.h"

namespace {

// What the caller may run ahead of the target: enough to keep both threads busy, small beside
// the photographs that pass through.
constexpr qsizetype queueLimit = qsizetype(4) << 20;

} // namespace

HashingDevice::HashingDevice(QIODevice &target) : m_target(target)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_worker = std::thread([this] { writeQueued(); });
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
        qint64 written = 0;
        while (written < chunk.size()) {
            const qint64 n = m_target.write(chunk.constData() + written, chunk.size() - written);
            if (n <= 0)
                break;
            m_hash.addData(chunk.constData() + written, n);
            written += n;
        }
        lock.lock();
        m_queuedBytes -= chunk.size();
        if (written < chunk.size() && !m_failed) {
            m_failed = true;
            m_failure = m_target.errorString();
            // Nothing after a refused write is written: the file is already incomplete.
            m_queue.clear();
            m_queuedBytes = 0;
        }
        m_changed.notify_all();
    }
}

bool HashingDevice::finish()
{
    {
        std::lock_guard lock(m_mutex);
        m_closing = true;
    }
    m_changed.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    if (m_failed)
        setErrorString(m_failure);
    return !m_failed;
}
