// Feeds arbitrary bytes to the backup decoder and validator. Whatever decodes must encode, and
// its encoding must be stable: decoding and encoding it again gives the same bytes.

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupEncoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    BackupError error = BackupError::invalidBackup();
    const auto document = BackupDecoder().decode(input, &error);
    if (!document) {
        if (error.description().isEmpty())
            std::abort();
        return 0;
    }
    validateBackupDocument(*document);

    const QByteArray first = BackupEncoder().encoded(*document, &error);
    if (first.isEmpty())
        std::abort();
    const auto again = BackupDecoder().decode(first, &error);
    if (!again)
        std::abort();
    if (BackupEncoder().encoded(*again) != first)
        std::abort();
    return 0;
}
