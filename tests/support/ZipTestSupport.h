#pragma once

// Helpers for tests that look inside ZIP archives below the ZIP layer, with the archive library
// itself: stored compression methods and raw bytes, and archives with deliberately wrong headers.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <zip.h>

namespace ZipTestSupport {

struct RawEntry {
    QString path;
    int compressionMethod = -1;
    QByteArray compressedBytes;
    qint64 modificationTime = 0;
};

// Every entry of the archive in central-directory order, with its stored (compressed) bytes.
inline QList<RawEntry> rawEntries(const QByteArray &archiveData)
{
    QList<RawEntry> entries;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(archiveData.constData(), archiveData.size(), 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source)
            zip_source_free(source);
        return entries;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, index, 0, &stat);
        RawEntry entry{QString::fromUtf8(stat.name), stat.comp_method, {}, qint64(stat.mtime)};
        entry.compressedBytes.resize(qsizetype(stat.comp_size));
        if (zip_file_t *file = zip_fopen_index(archive, index, ZIP_FL_COMPRESSED)) {
            zip_fread(file, entry.compressedBytes.data(), stat.comp_size);
            zip_fclose(file);
        }
        entries.append(entry);
    }
    zip_discard(archive);
    return entries;
}

// An archive with one entry stored without compression, so that its content lies in the file
// as it is.
inline QByteArray storedArchive(const QString &path, const QByteArray &content)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(output);
    zip_t *archive = zip_open_from_source(output, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    zip_source_t *data = zip_source_buffer(archive, content.constData(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, path.toUtf8().constData(), data, 0);
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    zip_close(archive);
    zip_stat_t stat;
    zip_source_open(output);
    zip_source_stat(output, &stat);
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_source_read(output, bytes.data(), stat.size);
    zip_source_close(output);
    zip_source_free(output);
    return bytes;
}

// Overwrites the uncompressed size recorded for every entry, in the local headers and in the
// central directory alike, so that the archive stays consistent but lies about its sizes.
inline QByteArray withDeclaredUncompressedSize(QByteArray archiveData, quint32 size)
{
    const QByteArray local("PK\x03\x04", 4);
    const QByteArray central("PK\x01\x02", 4);
    for (qsizetype at = archiveData.indexOf(local); at >= 0; at = archiveData.indexOf(local, at + 4))
        qToLittleEndian<quint32>(size, archiveData.data() + at + 22);
    for (qsizetype at = archiveData.indexOf(central); at >= 0; at = archiveData.indexOf(central, at + 4))
        qToLittleEndian<quint32>(size, archiveData.data() + at + 24);
    return archiveData;
}

} // namespace ZipTestSupport
