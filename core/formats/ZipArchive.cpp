#include "formats/ZipArchive.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <zip.h>

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

QString quoted(const QString &text)
{
    return QStringLiteral("\u201C%1\u201D").arg(text);
}

QString reasonOf(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString reasonOfCode(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString reason = reasonOf(&error);
    zip_error_fini(&error);
    return reason;
}

void setError(ZipError *error, const QString &description, ZipError::Kind kind = ZipError::Kind::failed)
{
    if (error)
        *error = ZipError(description, kind);
}

QString tooLargeDescription(const QString &name)
{
    return QStringLiteral("Velorine could not open %1: the file is larger than %2 MiB.")
        .arg(quoted(name))
        .arg(ZipArchive::maximumArchiveSize / mebibyte);
}

// The records at the end of an archive that say how many entries its central directory holds.
constexpr char endRecordSignature[] = "PK\x05\x06";
constexpr qsizetype endRecordLength = 22;
constexpr char zip64LocatorSignature[] = "PK\x06\x07";
constexpr qsizetype zip64LocatorLength = 20;
constexpr char zip64EndRecordSignature[] = "PK\x06\x06";
constexpr qsizetype zip64EndRecordLength = 56;
// The end record follows the central directory and ends the archive, but for a comment of at
// most 65,535 bytes; the 64-bit locator stands right before it. This is the stretch the archive
// library searches.
constexpr qsizetype endSearchLength = 65535 + 1 + endRecordLength + zip64LocatorLength;

// The most entries that any end record in the archive's last bytes declares, its 64-bit
// extension included: what the archive library would take on trust and parse. Every candidate
// counts, not only the one the library settles on, so a decoy record in a comment cannot hide a
// large count behind it. 0 when there is none.
quint64 largestDeclaredEntryCount(const QByteArray &data)
{
    const qsizetype searchFrom = std::max<qsizetype>(0, data.size() - endSearchLength);
    const QByteArrayView tail = QByteArrayView(data).sliced(searchFrom);
    const auto at = [&data](qsizetype offset) { return data.constData() + offset; };
    quint64 largest = 0;
    for (qsizetype found = tail.indexOf(QByteArrayView(endRecordSignature, 4)); found >= 0;
         found = tail.indexOf(QByteArrayView(endRecordSignature, 4), found + 1)) {
        const qsizetype record = searchFrom + found;
        if (record + endRecordLength > data.size())
            break;
        largest = std::max<quint64>({largest, qFromLittleEndian<quint16>(at(record + 8)),
                                     qFromLittleEndian<quint16>(at(record + 10))});
        const qsizetype locator = record - zip64LocatorLength;
        if (locator < 0 || QByteArrayView(at(locator), 4) != QByteArrayView(zip64LocatorSignature, 4))
            continue;
        const quint64 zip64Record = qFromLittleEndian<quint64>(at(locator + 8));
        if (data.size() < zip64EndRecordLength || zip64Record > quint64(data.size() - zip64EndRecordLength) ||
            QByteArrayView(at(qsizetype(zip64Record)), 4) != QByteArrayView(zip64EndRecordSignature, 4))
            continue;
        largest = std::max<quint64>({largest, qFromLittleEndian<quint64>(at(qsizetype(zip64Record) + 24)),
                                     qFromLittleEndian<quint64>(at(qsizetype(zip64Record) + 32))});
    }
    return largest;
}

// An entry's time as the archive records it: the two 16-bit fields of the MS-DOS date and time.
struct DosTime {
    quint16 time = 0;
    quint16 date = (1 << 5) | 1; // 1 January 1980, the earliest the fields hold
};

// The stamp's calendar date and time of day in UTC, in two-second steps, held to the years the
// fields hold (1980 to 2107). The archive library would take them in the time zone of the process,
// so that the same stamp would give other bytes in another zone.
DosTime dosTime(const QDateTime &stamp)
{
    const QDateTime utc = stamp.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    if (!utc.isValid() || date.year() < 1980)
        return {};
    if (date.year() > 2107)
        return {quint16((23 << 11) | (59 << 5) | 29), quint16((127 << 9) | (12 << 5) | 31)};
    return {quint16((time.hour() << 11) | (time.minute() << 5) | (time.second() / 2)),
            quint16(((date.year() - 1980) << 9) | (date.month() << 5) | date.day())};
}

constexpr char centralHeaderSignature[] = "PK\x01\x02";
constexpr char localHeaderSignature[] = "PK\x03\x04";
constexpr qsizetype centralHeaderLength = 46;
constexpr qsizetype localHeaderLength = 30;

// The central directory of an archive the archive library has just written, entry by entry:
// `visit` is given each entry's name and the offsets of its central header and its local header.
// False when the directory is not where its end record says or an entry is cut short.
bool forEachEntryHeader(const QByteArray &data,
                        const std::function<void(QByteArrayView name, qsizetype central, qsizetype local)> &visit)
{
    const qsizetype end = data.lastIndexOf(QByteArrayView(endRecordSignature, 4));
    const auto at = [&data](qsizetype offset) { return data.constData() + offset; };
    if (end < 0 || end + endRecordLength + qFromLittleEndian<quint16>(at(end + 20)) != data.size())
        return false;
    const quint16 count = qFromLittleEndian<quint16>(at(end + 10));
    qsizetype header = qsizetype(qFromLittleEndian<quint32>(at(end + 16)));
    for (quint16 k = 0; k < count; ++k) {
        if (header < 0 || header + centralHeaderLength > end ||
            QByteArrayView(at(header), 4) != QByteArrayView(centralHeaderSignature, 4))
            return false;
        const qsizetype nameLength = qFromLittleEndian<quint16>(at(header + 28));
        const qsizetype length = centralHeaderLength + nameLength + qFromLittleEndian<quint16>(at(header + 30)) +
                                 qFromLittleEndian<quint16>(at(header + 32));
        const qsizetype local = qsizetype(qFromLittleEndian<quint32>(at(header + 42)));
        if (header + length > end || local + localHeaderLength > data.size() ||
            QByteArrayView(at(local), 4) != QByteArrayView(localHeaderSignature, 4))
            return false;
        visit(QByteArrayView(at(header + centralHeaderLength), nameLength), header, local);
        header += length;
    }
    return true;
}

// The time of every entry of an archive, by name; empty when its directory cannot be walked.
QHash<QByteArray, DosTime> entryTimes(const QByteArray &data)
{
    QHash<QByteArray, DosTime> times;
    const bool walked = forEachEntryHeader(data, [&](QByteArrayView name, qsizetype central, qsizetype) {
        times.insert(name.toByteArray(), {qFromLittleEndian<quint16>(data.constData() + central + 12),
                                          qFromLittleEndian<quint16>(data.constData() + central + 14)});
    });
    return walked ? times : QHash<QByteArray, DosTime>();
}

// Writes the times of the named entries into both of their headers.
bool setEntryTimes(QByteArray &data, const QHash<QByteArray, DosTime> &times)
{
    QList<std::pair<qsizetype, DosTime>> fields;
    const bool walked = forEachEntryHeader(data, [&](QByteArrayView name, qsizetype central, qsizetype local) {
        const auto time = times.constFind(name.toByteArray());
        if (time == times.constEnd())
            return;
        fields.append({central + 12, *time});
        fields.append({local + 10, *time});
    });
    if (!walked)
        return false;
    for (const auto &[offset, time] : std::as_const(fields)) {
        qToLittleEndian<quint16>(time.time, data.data() + offset);
        qToLittleEndian<quint16>(time.date, data.data() + offset + 2);
    }
    return true;
}

// Takes the whole content of a buffer source that the archive library has written.
std::optional<QByteArray> contentOfSource(zip_source_t *source, QString *reason)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(source) < 0) {
        *reason = reasonOf(zip_source_error(source));
        return std::nullopt;
    }
    if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        *reason = reasonOf(zip_source_error(source));
        zip_source_close(source);
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    const zip_int64_t count = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (count < 0 || zip_uint64_t(count) != stat.size) {
        *reason = count < 0 ? reasonOf(zip_source_error(source)) : reasonOfCode(ZIP_ER_READ);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

ZipArchive::ZipArchive(QByteArray data, QString name, bool forUpdate)
    : m_data(std::move(data)), m_name(std::move(name)), m_forUpdate(forUpdate)
{
}

ZipArchive::~ZipArchive()
{
    detach();
}

void ZipArchive::detach()
{
    if (m_archive)
        zip_discard(m_archive);
    m_archive = nullptr;
    if (m_source)
        zip_source_free(m_source);
    m_source = nullptr;
    m_pendingContent.clear();
    m_changedContent.clear();
    m_changeStamps.clear();
}

bool ZipArchive::attach(ZipError *error)
{
    if (m_data.isEmpty()) {
        // The archive library would take an empty file for an empty archive.
        setError(error, QStringLiteral("Velorine could not open %1 as a ZIP archive: the file is empty.")
                            .arg(quoted(m_name)));
        return false;
    }
    // The archive library parses every entry of the central directory as it opens an archive, so
    // the count its end record declares is judged first.
    if (largestDeclaredEntryCount(m_data) > quint64(maximumEntryCount)) {
        setError(error, tooManyEntriesDescription(), ZipError::Kind::overBound);
        return false;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    // An archive open for update is written over its source, and where every change follows the
    // entries kept, the archive library keeps the source's first bytes as they are and takes them
    // over, freeing them later: it is given bytes of its own to keep.
    void *bytes = nullptr;
    if (m_forUpdate) {
        bytes = std::malloc(size_t(m_data.size()));
        if (bytes)
            std::memcpy(bytes, m_data.constData(), size_t(m_data.size()));
        else
            zip_error_set(&zipError, ZIP_ER_MEMORY, 0);
    }
    zip_source_t *source =
        m_forUpdate ? (bytes ? zip_source_buffer_create(bytes, zip_uint64_t(m_data.size()), 1, &zipError) : nullptr)
                    : zip_source_buffer_create(m_data.constData(), zip_uint64_t(m_data.size()), 0, &zipError);
    if (!source)
        std::free(bytes);
    zip_t *archive = nullptr;
    if (source) {
        // The archive takes one reference; the kept one lets an update read back its result.
        zip_source_keep(source);
        // No strict consistency check between local and central headers: writers differ in
        // small ways there (time stamps, flags), and every entry read is checked against its
        // CRC-32 and size anyway.
        const int flags = m_forUpdate ? 0 : ZIP_RDONLY;
        archive = zip_open_from_source(source, flags, &zipError);
        if (!archive)
            zip_source_free(source);
    }
    if (!archive) {
        setError(error, QStringLiteral("Velorine could not open %1 as a ZIP archive: %2.")
                            .arg(quoted(m_name), reasonOf(&zipError)));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return false;
    }
    zip_error_fini(&zipError);
    m_archive = archive;
    m_source = source;
    if (zip_get_num_entries(archive, 0) > maximumEntryCount) {
        setError(error, tooManyEntriesDescription(), ZipError::Kind::overBound);
        detach();
        return false;
    }
    return true;
}

QString ZipArchive::tooManyEntriesDescription() const
{
    return QStringLiteral("Velorine could not open %1: it holds more than %2 entries, the most Velorine reads "
                          "from one archive.")
        .arg(quoted(m_name), QLocale(QLocale::English, QLocale::UnitedStates).toString(maximumEntryCount));
}

std::optional<QByteArray> ZipArchive::readFile(const QString &path, ZipError *error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Velorine could not read %1: %2.").arg(quoted(name), file.errorString()));
        return std::nullopt;
    }
    if (file.size() > maximumArchiveSize) {
        setError(error, tooLargeDescription(name), ZipError::Kind::overBound);
        return std::nullopt;
    }
    // The size was checked above; reading one byte more than it catches a file that grew since.
    QByteArray bytes = file.read(file.size() + 1);
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("Velorine could not read %1: %2.").arg(quoted(name), file.errorString()));
        return std::nullopt;
    }
    if (bytes.size() > maximumArchiveSize) {
        setError(error, tooLargeDescription(name), ZipError::Kind::overBound);
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray &archiveData, const QString &name, bool forUpdate,
                                             ZipError *error)
{
    if (archiveData.size() > maximumArchiveSize) {
        setError(error, tooLargeDescription(name), ZipError::Kind::overBound);
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive(archiveData, name, forUpdate));
    if (!archive->attach(error))
        return nullptr;
    return archive;
}

std::unique_ptr<ZipArchive> ZipArchive::openForReading(const QString &path, ZipError *error)
{
    const auto bytes = readFile(path, error);
    if (!bytes)
        return nullptr;
    return open(*bytes, QFileInfo(path).fileName(), false, error);
}

std::unique_ptr<ZipArchive> ZipArchive::openForReading(const QByteArray &archiveData, const QString &name,
                                                       ZipError *error)
{
    return open(archiveData, name, false, error);
}

std::unique_ptr<ZipArchive> ZipArchive::openCopyForUpdate(const QString &path, ZipError *error)
{
    const auto bytes = readFile(path, error);
    if (!bytes)
        return nullptr;
    return open(*bytes, QFileInfo(path).fileName(), true, error);
}

std::unique_ptr<ZipArchive> ZipArchive::openCopyForUpdate(const QByteArray &archiveData, const QString &name,
                                                          ZipError *error)
{
    return open(archiveData, name, true, error);
}

QStringList ZipArchive::entryPaths() const
{
    QStringList paths;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        if (const char *name = zip_get_name(m_archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS))
            paths.append(QString::fromUtf8(name));
    }
    return paths;
}

bool ZipArchive::contains(const QString &path) const
{
    return zip_name_locate(m_archive, path.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

QString ZipArchive::entryError(const QString &path, const QString &reason) const
{
    return QStringLiteral("Velorine could not read %1 from %2: %3.").arg(quoted(path), quoted(m_name), reason);
}

std::optional<QByteArray> ZipArchive::read(const QString &path, ZipError *error) const
{
    QByteArray bytes;
    if (const auto size = entrySize(path); size && *size <= maximumEntrySize)
        bytes.reserve(qsizetype(*size));
    const bool read = readInPieces(
        path,
        [&bytes](QByteArrayView piece) {
            bytes.append(piece);
            return true;
        },
        error);
    if (!read)
        return std::nullopt;
    return bytes;
}

std::optional<qint64> ZipArchive::entrySize(const QString &path) const
{
    if (const auto changed = m_changedContent.constFind(path); changed != m_changedContent.constEnd())
        return changed->size();
    const zip_int64_t index = zip_name_locate(m_archive, path.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(stat.size);
}

bool ZipArchive::readInPieces(const QString &path, const std::function<bool(QByteArrayView)> &consume,
                              ZipError *error) const
{
    const zip_int64_t index = zip_name_locate(m_archive, path.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        setError(error, QStringLiteral("The archive %1 has no entry %2.").arg(quoted(m_name), quoted(path)));
        return false;
    }
    if (const auto changed = m_changedContent.constFind(path); changed != m_changedContent.constEnd()) {
        consume(QByteArrayView(*changed));
        return true;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        setError(error, entryError(path, reasonOf(zip_get_error(m_archive))));
        return false;
    }
    if (stat.size > zip_uint64_t(maximumEntrySize)) {
        setError(error,
                 entryError(path, QStringLiteral("the entry is larger than %1 MiB").arg(maximumEntrySize / mebibyte)),
                 ZipError::Kind::overBound);
        return false;
    }
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        setError(error, entryError(path, reasonOf(zip_get_error(m_archive))));
        return false;
    }
    constexpr zip_uint64_t pieceSize = 1024 * 1024;
    QByteArray piece(qsizetype(qMin(pieceSize, qMax<zip_uint64_t>(stat.size, 1))), Qt::Uninitialized);
    zip_uint64_t done = 0;
    QString failure;
    bool stopped = false;
    while (done < stat.size) {
        const zip_uint64_t wanted = qMin<zip_uint64_t>(zip_uint64_t(piece.size()), stat.size - done);
        const zip_int64_t count = zip_fread(file, piece.data(), wanted);
        if (count < 0) {
            failure = reasonOf(zip_file_get_error(file));
            break;
        }
        if (count == 0) {
            failure = QStringLiteral("the entry is shorter than its recorded size");
            break;
        }
        done += zip_uint64_t(count);
        if (!consume(QByteArrayView(piece.constData(), qsizetype(count)))) {
            stopped = true;
            break;
        }
    }
    if (failure.isEmpty() && !stopped) {
        // The CRC-32 is checked only when the end of the entry is reached; reading past the
        // recorded size also catches an entry that inflates to more than it declares.
        char extra = 0;
        const zip_int64_t count = zip_fread(file, &extra, 1);
        if (count < 0)
            failure = reasonOf(zip_file_get_error(file));
        else if (count > 0)
            failure = QStringLiteral("the entry is longer than its recorded size");
    }
    zip_fclose(file);
    if (!failure.isEmpty()) {
        setError(error, entryError(path, failure));
        return false;
    }
    return true;
}

bool ZipArchive::prepareChange(const QString &path, ZipError *error) const
{
    if (m_forUpdate)
        return true;
    setError(error, QStringLiteral("Velorine could not change %1 in %2: the archive is open for reading only.")
                        .arg(quoted(path), quoted(m_name)));
    return false;
}

bool ZipArchive::compressAndStamp(qint64 index, const QString &path, ZipError *error)
{
    const QDateTime stamp = m_changeStamp.isValid() ? m_changeStamp : QDateTime::currentDateTimeUtc();
    m_changeStamps.insert(path, stamp);
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0
        || zip_file_set_mtime(m_archive, zip_uint64_t(index), time_t(stamp.toSecsSinceEpoch()), 0) < 0) {
        setError(error, QStringLiteral("Velorine could not change %1 in %2: %3.")
                            .arg(quoted(path), quoted(m_name), reasonOf(zip_get_error(m_archive))));
        return false;
    }
    return true;
}

void ZipArchive::stampChangesWith(const QDateTime &stamp)
{
    m_changeStamp = stamp;
}

bool ZipArchive::replaceEntry(const QString &path, const QByteArray &data, ZipError *error)
{
    if (!prepareChange(path, error))
        return false;
    const zip_int64_t index = zip_name_locate(m_archive, path.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        setError(error, QStringLiteral("The archive %1 has no entry %2.").arg(quoted(m_name), quoted(path)));
        return false;
    }
    m_pendingContent.append(data);
    const QByteArray &kept = m_pendingContent.constLast();
    zip_source_t *source = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source || zip_file_replace(m_archive, zip_uint64_t(index), source, 0) < 0) {
        if (source)
            zip_source_free(source);
        setError(error, QStringLiteral("Velorine could not replace %1 in %2: %3.")
                            .arg(quoted(path), quoted(m_name), reasonOf(zip_get_error(m_archive))));
        return false;
    }
    m_changedContent.insert(path, data);
    return compressAndStamp(index, path, error);
}

bool ZipArchive::addEntry(const QString &path, const QByteArray &data, ZipError *error)
{
    if (!prepareChange(path, error))
        return false;
    m_pendingContent.append(data);
    const QByteArray &kept = m_pendingContent.constLast();
    zip_source_t *source = zip_source_buffer(m_archive, kept.constData(), zip_uint64_t(kept.size()), 0);
    const zip_int64_t index =
        source ? zip_file_add(m_archive, path.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (source)
            zip_source_free(source);
        setError(error, QStringLiteral("Velorine could not add %1 to %2: %3.")
                            .arg(quoted(path), quoted(m_name), reasonOf(zip_get_error(m_archive))));
        return false;
    }
    m_changedContent.insert(path, data);
    return compressAndStamp(index, path, error);
}

bool ZipArchive::removeEntry(const QString &path, ZipError *error)
{
    if (!prepareChange(path, error))
        return false;
    const zip_int64_t index = zip_name_locate(m_archive, path.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        setError(error, QStringLiteral("The archive %1 has no entry %2.").arg(quoted(m_name), quoted(path)));
        return false;
    }
    if (zip_delete(m_archive, zip_uint64_t(index)) < 0) {
        setError(error, QStringLiteral("Velorine could not remove %1 from %2: %3.")
                            .arg(quoted(path), quoted(m_name), reasonOf(zip_get_error(m_archive))));
        return false;
    }
    m_changedContent.remove(path);
    return true;
}

std::optional<QByteArray> ZipArchive::archiveData(ZipError *error)
{
    if (!m_forUpdate)
        return m_data;
    if (entryPaths().isEmpty()) {
        setError(error, QStringLiteral("Velorine could not write %1: an archive needs at least one entry.")
                            .arg(quoted(m_name)));
        return std::nullopt;
    }
    // Closing writes the changed archive into the buffer source (unchanged entries are copied
    // with their stored bytes); on failure the archive stays open and unchanged.
    if (zip_close(m_archive) < 0) {
        setError(error, QStringLiteral("Velorine could not write %1: %2.")
                            .arg(quoted(m_name), reasonOf(zip_get_error(m_archive))));
        return std::nullopt;
    }
    m_archive = nullptr;
    QString reason;
    auto bytes = contentOfSource(m_source, &reason);
    // The archive library writes every entry's time anew, through the process's time zone: the
    // entries left as they were keep the fields they had, the changed ones take their stamps'.
    QHash<QByteArray, DosTime> times = entryTimes(m_data);
    for (auto stamp = m_changeStamps.cbegin(); stamp != m_changeStamps.cend(); ++stamp)
        times.insert(stamp.key().toUtf8(), dosTime(stamp.value()));
    if (bytes && !setEntryTimes(*bytes, times)) {
        reason = reasonOfCode(ZIP_ER_INCONS);
        bytes.reset();
    }
    detach();
    if (bytes)
        m_data = *bytes;
    // Reopened on the result (or, when it could not be taken, on the content before the update)
    // so that the archive stays usable either way.
    if (!attach(error))
        return std::nullopt;
    if (!bytes) {
        setError(error, QStringLiteral("Velorine could not write %1: %2.").arg(quoted(m_name), reason));
        return std::nullopt;
    }
    return m_data;
}

std::optional<QByteArray> ZipArchive::createArchiveData(const QList<ZipEntryData> &entries, ZipError *error,
                                                        const QDateTime &stamp)
{
    const QString failurePrefix = QStringLiteral("Velorine could not create the archive: %1.");
    if (entries.isEmpty()) {
        setError(error, failurePrefix.arg(QStringLiteral("an archive needs at least one entry")));
        return std::nullopt;
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    zip_t *archive = nullptr;
    if (source) {
        zip_source_keep(source);
        archive = zip_open_from_source(source, ZIP_TRUNCATE, &zipError);
        if (!archive)
            zip_source_free(source);
    }
    if (!archive) {
        setError(error, failurePrefix.arg(reasonOf(&zipError)));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return std::nullopt;
    }
    zip_error_fini(&zipError);

    auto fail = [&](const QString &description) -> std::optional<QByteArray> {
        setError(error, description);
        zip_discard(archive);
        zip_source_free(source);
        return std::nullopt;
    };

    for (const ZipEntryData &entry : entries) {
        zip_source_t *content =
            zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
        const zip_int64_t index =
            content ? zip_file_add(archive, entry.path.toUtf8().constData(), content, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (content)
                zip_source_free(content);
            return fail(QStringLiteral("Velorine could not add %1 to the archive: %2.")
                            .arg(quoted(entry.path), reasonOf(zip_get_error(archive))));
        }
        if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) < 0
            || zip_file_set_mtime(archive, zip_uint64_t(index), time_t(stamp.toSecsSinceEpoch()), 0) < 0)
            return fail(QStringLiteral("Velorine could not add %1 to the archive: %2.")
                            .arg(quoted(entry.path), reasonOf(zip_get_error(archive))));
    }
    if (zip_close(archive) < 0)
        return fail(failurePrefix.arg(reasonOf(zip_get_error(archive))));
    QString reason;
    auto bytes = contentOfSource(source, &reason);
    zip_source_free(source);
    // The archive library takes the stamp in the process's time zone; the entries are given the
    // fields of its UTC date and time instead.
    QHash<QByteArray, DosTime> times;
    for (const ZipEntryData &entry : entries)
        times.insert(entry.path.toUtf8(), dosTime(stamp));
    if (bytes && !setEntryTimes(*bytes, times)) {
        reason = reasonOfCode(ZIP_ER_INCONS);
        bytes.reset();
    }
    if (!bytes)
        setError(error, failurePrefix.arg(reason));
    return bytes;
}
