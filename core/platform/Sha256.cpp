#include "platform/Sha256.h"

#include <openssl/evp.h>

#include <cstdlib>
#include <cstdio>

namespace {

// libcrypto fails these calls only when it is out of memory or broken; a wrong checksum would be
// worse than stopping.
void require(bool succeeded, const char *call)
{
    if (!succeeded) {
        std::fprintf(stderr, "Velorine: SHA-256 failed in %s\n", call);
        std::abort();
    }
}

} // namespace

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    require(m_context != nullptr, "EVP_MD_CTX_new");
    require(EVP_DigestInit_ex(m_context, EVP_sha256(), nullptr) == 1, "EVP_DigestInit_ex");
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256::addData(const char *data, qsizetype length)
{
    if (length > 0)
        require(EVP_DigestUpdate(m_context, data, std::size_t(length)) == 1, "EVP_DigestUpdate");
}

QByteArray Sha256::result() const
{
    // The digest is finished on a copy, so that the running state stays open for more bytes.
    EVP_MD_CTX *copy = EVP_MD_CTX_new();
    require(copy != nullptr, "EVP_MD_CTX_new");
    require(EVP_MD_CTX_copy_ex(copy, m_context) == 1, "EVP_MD_CTX_copy_ex");
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    const bool finished = EVP_DigestFinal_ex(copy, reinterpret_cast<unsigned char *>(digest.data()), &length) == 1;
    EVP_MD_CTX_free(copy);
    require(finished && length == 32, "EVP_DigestFinal_ex");
    return digest;
}

QByteArray Sha256::hash(QByteArrayView data)
{
    QByteArray digest(32, Qt::Uninitialized);
    unsigned int length = 0;
    require(EVP_Digest(data.data(), std::size_t(data.size()), reinterpret_cast<unsigned char *>(digest.data()), &length,
                       EVP_sha256(), nullptr) == 1
                && length == 32,
            "EVP_Digest");
    return digest;
}
