#pragma once

// A write-only device that passes every byte on to another open device and adds the bytes that
// device accepted to a hash, so that a file's checksum is known the moment it is written.

#include <QCryptographicHash>
#include <QIODevice>

class HashingDevice : public QIODevice
{
public:
    HashingDevice(QIODevice &target, QCryptographicHash::Algorithm algorithm);

    // The hash of every byte written so far.
    QByteArray result() const { return m_hash.result(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    QIODevice &m_target;
    QCryptographicHash m_hash;
};
