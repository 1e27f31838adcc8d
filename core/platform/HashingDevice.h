#pragma once

// A write-only device that passes every byte on to another open device and adds the bytes that
// device accepted to a SHA-256 hash, so that a file's checksum is known the moment it is written.

#include <QIODevice>

#include "platform/Sha256.h"

class HashingDevice : public QIODevice
{
public:
    explicit HashingDevice(QIODevice &target);

    // The hash of every byte written so far.
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice &m_target;
    Sha256 m_hash;
};
