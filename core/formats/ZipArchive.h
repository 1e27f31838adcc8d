#pragma once

// ZIP archives (the container of .xlsx workbooks), held in memory.
//
// An archive is opened for reading from a file or from bytes, or opened as a copy for update:
// entries are then replaced, added or removed in memory and the changed archive is taken as
// bytes, which the caller writes where it wants (see AtomicFile). Entries that are not changed
// keep their stored (compressed) bytes exactly. New archives are made from entries in memory,
// each compressed with Deflate and stamped with the time given, in the order given: the same
// entries and time make the same bytes, in every time zone (an entry's time fields hold the
// stamp's date and time of day in UTC).
//
// Reading is bounded: an archive file larger than maximumArchiveSize, or an entry whose
// uncompressed size exceeds maximumEntrySize, is refused before anything is allocated for it, an
// archive whose end records declare more than maximumEntryCount entries before its central
// directory is parsed, and nothing is ever extracted to disk. A refusal by a bound is an error of
// the kind ZipError::Kind::overBound. Every entry read is read to its end, so that its CRC-32
// and its recorded size are checked, unless the reader of a large entry read in pieces stops
// early because it has what it needs.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "formats/ZipError.h"

struct zip;
struct zip_source;

// One entry of an archive to be made: its path inside the archive and its uncompressed bytes.
struct ZipEntryData {
    QString path;
    QByteArray data;
};

class ZipArchive
{
public:
    static constexpr qint64 maximumArchiveSize = 256LL * 1024 * 1024;
    static constexpr qint64 maximumEntrySize = 256LL * 1024 * 1024;
    // The most entries an archive may hold: as many as one without the format's 64-bit extension
    // can. Each entry costs the archive library, and its reader, time and memory as it is opened.
    static constexpr qint64 maximumEntryCount = 65535;

    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // A new archive holding `entries` in the given order, every one Deflate-compressed and
    // stamped with `stamp` (the time of the call by default). Two entries with the same path are
    // an error.
    static std::optional<QByteArray> createArchiveData(const QList<ZipEntryData> &entries, ZipError *error,
                                                       const QDateTime &stamp = QDateTime::currentDateTimeUtc());

    // Opens the archive in the file at `path` (a Qt resource path works too) for reading.
    static std::unique_ptr<ZipArchive> openForReading(const QString &path, ZipError *error);
    // Opens archive bytes for reading; `name` names the archive in error descriptions.
    static std::unique_ptr<ZipArchive> openForReading(const QByteArray &archiveData, const QString &name,
                                                      ZipError *error);

    // Opens a copy of the archive in the file at `path` for update; the file itself is never
    // changed.
    static std::unique_ptr<ZipArchive> openCopyForUpdate(const QString &path, ZipError *error);
    static std::unique_ptr<ZipArchive> openCopyForUpdate(const QByteArray &archiveData, const QString &name,
                                                         ZipError *error);

    // The name used in error descriptions (the file name for archives opened from a file).
    const QString &name() const { return m_name; }

    // The paths of the entries, in the order of the archive's central directory (entries
    // removed by an update are left out).
    QStringList entryPaths() const;
    // Whether an entry has exactly this path (letter case counts).
    bool contains(const QString &path) const;

    // The uncompressed content of the entry at `path`, with its CRC-32 and size checked. The
    // content of an entry replaced by an update is its new content.
    std::optional<QByteArray> read(const QString &path, ZipError *error) const;
    // The uncompressed size the archive records for the entry at `path`; none when there is no
    // such entry or its size is not recorded. Reading checks the entry against it.
    std::optional<qint64> entrySize(const QString &path) const;
    // Reads the entry at `path` piece by piece, in order, handing each piece to `consume`, so
    // that a large entry is never held whole. The same bounds and checks as read() apply; when
    // `consume` returns false the reading stops there and succeeds, without the checks that only
    // the entry's end allows. False, with a description, when the entry cannot be read.
    bool readInPieces(const QString &path, const std::function<bool(QByteArrayView)> &consume,
                      ZipError *error) const;

    // Updates; they fail on an archive opened for reading. Replacing needs an existing entry,
    // adding needs a path not yet present. New content is Deflate-compressed and stamped with
    // the time of the change, or with the time set by stampChangesWith().
    bool replaceEntry(const QString &path, const QByteArray &data, ZipError *error);
    bool addEntry(const QString &path, const QByteArray &data, ZipError *error);
    bool removeEntry(const QString &path, ZipError *error);
    // Stamps the entries replaced or added from now on with `stamp` rather than with the time of
    // each change.
    void stampChangesWith(const QDateTime &stamp);

    // The whole archive with every update so far applied. The archive stays open: later reads
    // and updates work on the result.
    std::optional<QByteArray> archiveData(ZipError *error);

private:
    ZipArchive(QByteArray data, QString name, bool forUpdate);
    static std::unique_ptr<ZipArchive> open(const QByteArray &archiveData, const QString &name, bool forUpdate,
                                            ZipError *error);
    static std::optional<QByteArray> readFile(const QString &path, ZipError *error);
    bool attach(ZipError *error);
    void detach();
    bool prepareChange(const QString &path, ZipError *error) const;
    bool compressAndStamp(qint64 index, const QString &path, ZipError *error);
    QString entryError(const QString &path, const QString &reason) const;
    QString tooManyEntriesDescription() const;

    QByteArray m_data;
    QString m_name;
    bool m_forUpdate = false;
    // The time changed entries are stamped with; the time of each change when it is not set.
    QDateTime m_changeStamp;
    zip *m_archive = nullptr;
    zip_source *m_source = nullptr;
    // Content given to replaceEntry and addEntry: the archive library reads it only when the
    // changed archive is written, so it is kept until then.
    QList<QByteArray> m_pendingContent;
    // The content of entries replaced or added since the archive was opened, by path: the
    // archive library cannot read back content it has not written yet.
    QHash<QString, QByteArray> m_changedContent;
    // The stamp of each entry replaced or added since the archive was opened, by path.
    QHash<QString, QDateTime> m_changeStamps;
};
