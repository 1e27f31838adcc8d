#pragma once

// Reads a backup document from its bytes in file order, a piece at a time, holding a bounded
// window of its text: the document's object is followed member by member, and the records of
// its three lists are handed to the JSON parser in runs of about windowSize bytes
// (BackupRecordParser). A photograph's Base64 text is decoded, or only checked, as it streams
// by, and is never held as text. What the reading holds besides the document it builds is one
// window, one photograph (when photographs are kept, every photograph is kept anyway) and the
// pieces of the source.
//
// Budget: one record, member name or other value of the document may take at most
// maximumValueSize bytes of text, photographs apart; a larger one is refused.

#include <QString>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <optional>

#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupError.h"
#include "backup/BackupRecordParser.h"

class BackupDocumentReader
{
public:
    // The next piece of the bytes: true with `size` 0 at their end; false with `error` set when
    // they could not be read.
    using Source = std::function<bool(const char *&data, std::size_t &size, QString &error)>;
    // Reads `length` bytes at `offset` into `buffer`: the bytes read, or -1 with `error` set.
    using ReadAt = std::function<qint64(qint64 offset, char *buffer, qint64 length, QString &error)>;

    static constexpr std::size_t windowSize = std::size_t(256) << 10;
    static constexpr std::size_t maximumValueSize = std::size_t(16) << 20;

    BackupDocumentReader(BackupDecoder::Thumbnails thumbnails, qint64 photographLimit);

    // A document is one object followed by nothing but white space: checked at both ends of the
    // `size` bytes before anything is parsed, reading only as far in from each end as white space
    // goes, so that a large file of other bytes (one padded with zeros, say) is refused at once.
    // None when the ends are sound.
    static std::optional<BackupError> checkEnds(qint64 size, const ReadAt &readAt);

    // The document, or none: failure() or sourceError() then says why.
    std::optional<BackupDocument> read(const Source &source);

    BackupError failure() const { return m_parser.failure(); }
    // Why the source could not be read; empty when it could.
    QString sourceError() const { return m_sourceError; }
    // The deferred photographs of the document read.
    const QList<BackupRecordParser::PhotographText> &photographTexts() const { return m_parser.photographTexts(); }

private:
    class Cursor;

    bool readObject(Cursor &cursor);
    bool readList(Cursor &cursor, int list);
    // What a value copied into the window is, for a failure that names it: a record of a list
    // when `number` is not 0, else `text`.
    struct ValueName {
        QStringView text;
        int list = -1;
        qsizetype number = 0;

        QString toString() const;
    };

    bool copyValue(Cursor &cursor, bool photographs, const ValueName &name);
    bool copyPhotograph(Cursor &cursor);
    // True when nothing but white space is left; else fails.
    bool atEnd(Cursor &cursor);
    bool syntaxFailure(Cursor &cursor, const QString &problem);

    BackupDecoder::Thumbnails m_thumbnails;
    qint64 m_photographLimit;
    BackupRecordParser m_parser;
    BackupWindow m_window;
    QString m_sourceError;
};
