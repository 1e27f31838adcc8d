// Feeds arbitrary bytes to the backup decoder and validator. Checking the photographs only must
// accept and refuse exactly what decoding them accepts and refuses, with the same message; so must
// reading the same bytes from a file with the photographs deferred, whose photographs must each
// decode to the one kept, and whose hash must be that of the bytes. Whatever decodes must encode,
// and its encoding must be stable: decoding and encoding it again gives the same bytes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupEncoder.h"
#include "platform/Sha256.h"

namespace {

// The input as a file: one file in memory, rewritten for every input.
QString inputFile(const uint8_t *data, size_t size)
{
    static const int descriptor = memfd_create("backup", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, 0) != 0
        || (size > 0 && pwrite(descriptor, data, size, 0) != ssize_t(size)))
        std::abort();
    return QStringLiteral("/proc/self/fd/%1").arg(descriptor);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    BackupError error = BackupError::invalidBackup();
    const auto document = BackupDecoder().decode(input, &error);
    BackupError checkError = BackupError::invalidBackup();
    const auto checked = BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decode(input, &checkError);
    BackupError deferredError = BackupError::invalidBackup();
    Sha256 hash;
    const auto deferred = BackupDecoder(BackupDecoder::Thumbnails::deferred)
                              .decodeFile(inputFile(data, size), &deferredError, &hash);
    if (document.has_value() != checked.has_value() || document.has_value() != deferred.has_value())
        std::abort();
    if (!document) {
        if (error.description().isEmpty() || !(checkError == error) || !(deferredError == error))
            std::abort();
        return 0;
    }
    if (checked->images.size() != document->images.size() || checked->entries.size() != document->entries.size())
        std::abort();
    if (hash.result() != Sha256::hash(input) || deferred->images.size() != document->images.size())
        std::abort();
    for (qsizetype i = 0; i < document->images.size(); ++i) {
        const ImageRecord &image = deferred->images.at(i);
        std::optional<BackupError> failure;
        const std::optional<QByteArray> photograph =
            image.thumbnailDeferred ? deferred->deferredThumbnail(i, failure) : image.thumbnailData;
        if (failure || photograph != document->images.at(i).thumbnailData)
            std::abort();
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
