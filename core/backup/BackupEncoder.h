#pragma once

// The JSON coding of every backup: UTF-8, pretty-printed, the keys of every object in ascending
// order, dates as ISO 8601 in UTC to whole seconds ("2026-03-03T14:05:00Z"), photographs as
// standard Base64, absent optional values left out, `/` written as `\/`, integers exact.
// The output is streamed to a device, so the encoded bytes never need to be held whole.

#include <QByteArray>
#include <QDateTime>
#include <QIODevice>
#include <optional>

#include "backup/BackupDocument.h"
#include "backup/BackupError.h"

class BackupEncoder
{
public:
    // Writes the document to an open device. Fails (with nothing further written) on a date
    // that is invalid or outside the years 1 to 9999, on a record with more text, photographs
    // apart, than BackupDocumentReader takes for one, and when the device refuses a write.
    std::optional<BackupError> encode(const BackupDocument &document, QIODevice &device) const;

    // The whole encoding in memory; empty with the error set on failure.
    QByteArray encoded(const BackupDocument &document, BackupError *error = nullptr) const;

    // A date as written in a backup; none when it cannot be written.
    static std::optional<QString> dateText(const QDateTime &date);
};
