#pragma once

// Strict reading of a backup document. Keys are matched exactly and unknown keys are ignored;
// every required key must be present with a value of its type; an optional key may be missing or
// null. `backupID` must be a UUID (either letter case); dates must be ISO 8601 internet
// date-times with "Z" or a numeric offset and no fraction of a second; photographs must be
// standard Base64. A failure names the key and the record it was met in.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

#include "backup/BackupDocument.h"
#include "backup/BackupError.h"

class BackupDecoder
{
public:
    enum class Thumbnails {
        keep,
        // The Base64 of every photograph is checked, but its bytes are not kept: for verifying a
        // written backup without holding its photographs a second time.
        checkOnly,
    };

    explicit BackupDecoder(Thumbnails thumbnails = Thumbnails::keep) : m_thumbnails(thumbnails) {}

    // The document of the JSON bytes, or none with the error set.
    std::optional<BackupDocument> decode(const QByteArray &json, BackupError *error) const;

    // The document of a file, read through a memory mapping where possible. Files larger than
    // maximumFileSize are refused.
    std::optional<BackupDocument> decodeFile(const QString &path, BackupError *error) const;

    // A date as backups write it; none for any other text.
    static std::optional<QDateTime> parseDate(QStringView text);

    static constexpr qint64 maximumFileSize = qint64(16) << 30;

private:
    Thumbnails m_thumbnails;
};
