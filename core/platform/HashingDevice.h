#pragma once

// A write-only device that passes every byte on to another open device and adds the bytes that
// device accepted to a SHA-256 hash, so that a file's checksum is known the moment it is written.
//
// The writing and the hashing are done on a thread of their own, a few megabytes behind the
// caller, so that producing the bytes overlaps with storing them. The target device is used by
// that thread alone until finish() returns; a write it refuses fails the writes that follow, and
// finish(). Without a thread to spare, each write is stored and hashed before it returns.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/Sha256.h"
#include "platform/WorkerThread.h"

class HashingDevice : public QIODevice
{
public:
    explicit HashingDevice(QIODevice &target);
    ~HashingDevice() override;

    // Waits until every byte written so far is in the target and hashed. False when the target
    // refused a write; errorString() then gives the target's reason.
    bool finish();

    // The hash of every byte the target accepted; call finish() first.
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    void writeQueued();
    // Writes `size` bytes to the target and hashes those it accepted: false when it refused some.
    bool writeThrough(const char *data, qint64 size);
    // Ends the writing with `reason`: nothing more is written.
    void fail(const QString &reason);

    QIODevice &m_target;
    Sha256 m_hash;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    qsizetype m_queuedBytes = 0;
    bool m_closing = false;
    bool m_failed = false;
    QString m_failure;
    // The writes go to the target on the caller's thread (no thread could start).
    bool m_here = false;
    std::optional<WorkerThread> m_worker;
};
