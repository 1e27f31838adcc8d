// Feeds arbitrary bytes to the backup decoder and validator. Checking the photographs only must
// accept and refuse exactly what decoding them accepts and refuses, with the same message.
// Whatever decodes must encode, and its encoding must be stable: decoding and encoding it again
// gives the same bytes.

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
    BackupError checkError = BackupError::invalidBackup();
    const auto checked = BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(input, &checkError);
    if (document.has_value() != checked.has_value())
        std::abort();
    if (!document) {
        if (error.description().isEmpty() || !(checkError == error))
            std::abort();
        return 0;
    }
    if (checked->images.size() != document->images.size() || checked->entries.size() != document->entries.size())
        std::abort();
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
