#pragma once

// Helpers for tests (and the fuzz targets) that make or look inside ZIP archives below the ZIP
// layer, with the archive library itself: archives of stored entries, stored compression methods
// and raw bytes, and archives with deliberately wrong headers.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <ctime>
#include <utility>
#include <zip.h>

namespace ZipTestSupport {

struct RawEntry {
    QString path;
    int compressionMethod = -1;
    QByteArray compressedBytes;
    // The entry's time fields as a UTC date and time, in seconds since 1970.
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
        // The archive library reads an entry's time fields in the local time zone; Velorine
        // writes them in UTC.
        struct tm fields {};
        const time_t local = stat.mtime;
        localtime_r(&local, &fields);
        RawEntry entry{QString::fromUtf8(stat.name), stat.comp_method, {}, qint64(timegm(&fields))};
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

// An entry to be stored: its path and its content.
using StoredEntry = std::pair<QString, QByteArray>;

// An archive of the entries, in order, each stored without compression, so that its content lies
// in the file as it is (and making it costs no compressor); empty when the archive library fails.
inline QByteArray storedArchive(const QList<StoredEntry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *output = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (!output)
        return {};
    zip_source_keep(output);
    zip_t *archive = zip_open_from_source(output, ZIP_TRUNCATE, nullptr);
    if (!archive) {
        zip_source_free(output);
        return {};
    }
    for (const auto &[path, content] : entries) {
        zip_source_t *data = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        const zip_int64_t index = zip_file_add(archive, path.toUtf8().constData(), data, ZIP_FL_OVERWRITE);
        if (index < 0)
            zip_source_free(data);
        else
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(output);
        return {};
    }
    QByteArray bytes;
    zip_stat_t stat;
    if (zip_source_open(output) == 0) {
        if (zip_source_stat(output, &stat) == 0) {
            bytes.resize(qsizetype(stat.size));
            if (zip_source_read(output, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
        }
        zip_source_close(output);
    }
    zip_source_free(output);
    return bytes;
}

inline QByteArray storedArchive(const QString &path, const QByteArray &content)
{
    return storedArchive(QList<StoredEntry>{{path, content}});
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

// An archive of `count` empty stored entries named "0", "1", "2" …, written byte by byte without
// the archive library (so that archives of millions of entries cost only their bytes), with the
// format's 64-bit end records where the count needs them. Every entry has its local header.
inline QByteArray emptyEntriesArchive(qint64 count)
{
    const auto append16 = [](QByteArray &bytes, quint16 value) {
        bytes.append(char(value & 0xFF)).append(char(value >> 8));
    };
    const auto append32 = [&](QByteArray &bytes, quint32 value) {
        append16(bytes, quint16(value & 0xFFFF));
        append16(bytes, quint16(value >> 16));
    };
    const auto append64 = [&](QByteArray &bytes, quint64 value) {
        append32(bytes, quint32(value & 0xFFFFFFFF));
        append32(bytes, quint32(value >> 32));
    };
    // Version 2.0, no flags, stored, 1 January 1980, CRC-32 and sizes 0.
    const auto commonFields = [&](QByteArray &bytes) {
        append16(bytes, 20);
        append16(bytes, 0);
        append16(bytes, 0);
        append16(bytes, 0);
        append16(bytes, 0x21);
        append32(bytes, 0);
        append32(bytes, 0);
        append32(bytes, 0);
    };
    QByteArray local;
    QByteArray central;
    local.reserve(count * 36);
    central.reserve(count * 52);
    for (qint64 index = 0; index < count; ++index) {
        const QByteArray name = QByteArray::number(index);
        const quint32 offset = quint32(local.size());
        local.append("PK\x03\x04", 4);
        commonFields(local);
        append16(local, quint16(name.size()));
        append16(local, 0);
        local.append(name);
        central.append("PK\x01\x02", 4);
        append16(central, 20);
        commonFields(central);
        append16(central, quint16(name.size()));
        append16(central, 0); // extra field
        append16(central, 0); // comment
        append16(central, 0); // disk
        append16(central, 0); // internal attributes
        append32(central, 0); // external attributes
        append32(central, offset);
        central.append(name);
    }
    QByteArray archive = local + central;
    const quint64 directoryOffset = quint64(local.size());
    const quint64 directorySize = quint64(central.size());
    const bool zip64 = count >= 0xFFFF;
    if (zip64) {
        const quint64 recordOffset = quint64(archive.size());
        archive.append("PK\x06\x06", 4);
        append64(archive, 44);
        append16(archive, 45);
        append16(archive, 45);
        append32(archive, 0);
        append32(archive, 0);
        append64(archive, quint64(count));
        append64(archive, quint64(count));
        append64(archive, directorySize);
        append64(archive, directoryOffset);
        archive.append("PK\x06\x07", 4);
        append32(archive, 0);
        append64(archive, recordOffset);
        append32(archive, 1);
    }
    archive.append("PK\x05\x06", 4);
    append16(archive, 0);
    append16(archive, 0);
    append16(archive, zip64 ? 0xFFFF : quint16(count));
    append16(archive, zip64 ? 0xFFFF : quint16(count));
    append32(archive, quint32(directorySize));
    append32(archive, quint32(directoryOffset));
    append16(archive, 0);
    return archive;
}

} // namespace ZipTestSupport
