#pragma once

// SHA-256 over OpenSSL's libcrypto, which uses the processor's SHA instructions where it has them
// (about twenty times the speed of QCryptographicHash's portable code). Results are the same
// 32 raw bytes QCryptographicHash gives.

#include <QByteArray>
#include <QByteArrayView>

struct evp_md_ctx_st;

class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(const char *data, qsizetype length);
    void addData(QByteArrayView data) { addData(data.data(), data.size()); }

    // The 32-byte digest of every byte added so far. More bytes may still be added afterwards.
    QByteArray result() const;

    // The 32-byte digest of `data`.
    static QByteArray hash(QByteArrayView data);

private:
    evp_md_ctx_st *m_context;
};
