#pragma once

// Strict reading of a backup document, in one pass over its bytes without building a tree, holding
// a bounded window of its text at a time (BackupDocumentReader): what the reading needs beside
// the document it builds grows with the largest photograph and record, never with the file.
// Keys are matched exactly and unknown keys are ignored (their values must still be valid JSON);
// a key given twice in one object is refused; every required key must be present with a value of
// its type; an optional key may be missing or null. Integers must fit 64 bits. `backupID` must be
// a UUID (either letter case); dates must be ISO 8601 internet date-times with "Z" or a numeric
// offset and no fraction of a second; photographs must be standard Base64 no larger than an image
// holds (ImageModel::maximumPhotographBytes, or the limit given). A file of any size is read. A text holding an unpaired UTF-16 surrogate escape is refused as an invalid
// backup. Nothing but white space may follow the document. A failure names the key and the
// record it was met in.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <optional>

#include "backup/BackupDocument.h"
#include "backup/BackupError.h"
#include "models/ImageModel.h"

class Sha256;

class BackupDecoder
{
public:
    enum class Thumbnails {
        keep,
        // The Base64 of every photograph is checked, but its bytes are not kept: for verifying a
        // written backup without holding its photographs a second time.
        checkOnly,
        // The Base64 of every photograph is checked as with checkOnly; a document read from a
        // file then keeps the file open, and each photograph is read from the file again and
        // decoded only when the document's deferredThumbnail asks for it, so that a restore holds
        // a few at a time. A document decoded from bytes in memory keeps its photographs.
        deferred,
    };

    explicit BackupDecoder(Thumbnails thumbnails = Thumbnails::keep,
                           qint64 photographLimit = ImageModel::maximumPhotographBytes)
        : m_thumbnails(thumbnails), m_photographLimit(photographLimit)
    {
    }

    // The document of the JSON bytes, or none with the error set.
    std::optional<BackupDocument> decode(const QByteArray &json, BackupError *error) const;

    // The document of a regular file, read with ordinary reads (never mapped): a file that shrinks
    // or a medium that fails while it is read gives an error. When `hash` is given, every byte of
    // the file is added to it.
    std::optional<BackupDocument> decodeFile(const QString &path, BackupError *error,
                                             Sha256 *hash = nullptr) const;

    // A date as backups write it; none for any other text.
    static std::optional<QDateTime> parseDate(QStringView text);
    static std::optional<QDateTime> parseDate(QByteArrayView text);

    // A photograph limit as the sentences of a refusal give it: "200 MB" for whole megabytes (of
    // 1,048,576 bytes, as the photograph panel counts them), else in bytes.
    static QString photographLimitText(qint64 limit);

    // The deepest nesting of arrays and objects read, the root object counting as one.
    static constexpr int maximumDepth = 1024;

private:
    Thumbnails m_thumbnails;
    qint64 m_photographLimit;
};
