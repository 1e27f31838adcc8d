#pragma once

// Reads a backup document out of windows of its text (BackupWindow) with simdjson's On-Demand
// parser, one window at a time, so that the parser's buffers grow with the largest window and
// never with the file. The caller cuts the document into windows: the name of each member of the
// document's object, the value of each member, and runs of the records of the three lists; this
// parser gives each its meaning, keeps the first failure, and builds the document as it goes.
// Every rule of reading a backup is applied here (see BackupDecoder.h).

#include <QList>
#include <cstddef>
#include <memory>

#include "backup/BackupDecoder.h"
#include "backup/BackupDocument.h"
#include "backup/BackupError.h"
#include "backup/BackupWindow.h"

class BackupRecordParser
{
public:
    // Where a deferred photograph's text lies in the file: from after its opening quote, up to
    // its closing quote.
    struct PhotographText {
        qsizetype imageIndex = 0;
        qint64 offset = 0;
        qint64 length = 0;
    };

    // The members of the document's object, by the index memberName() gives.
    enum Member { formatVersion, backupID, createdAt, appName, appVersion, appBuild, systemVersion, images, salons, entries };

    BackupRecordParser(BackupDecoder::Thumbnails thumbnails, qint64 photographLimit);
    ~BackupRecordParser();

    // The name of a member of the document's object, from a window that holds its JSON string:
    // the index of a member the document knows, -1 for any other. Fails when it was given before.
    bool memberName(BackupWindow &window, int &member);
    // The value of a member, from a window that holds it.
    bool memberValue(BackupWindow &window, int member);
    // Marks a list member as given: its records come through records().
    void listGiven(int member);
    // A run of the records of the list member `list`, from a window that holds them.
    bool records(BackupWindow &window, int list);
    // Checks that every required member was given; call it once the document's object is closed.
    bool finishDocument();
    // A document that is not a JSON object, from a window that holds it: fails, saying so when it is
    // valid JSON.
    bool otherDocument(BackupWindow &window);

    // Fails with the error of a value too large for a window, or of JSON that the caller found
    // wrong between windows.
    bool fail(const BackupError &error);
    bool failAt(const QString &problem, qint64 offset);

    BackupError failure() const;
    bool failed() const;
    // The document read; call once, after finishDocument().
    BackupDocument takeDocument();
    // The deferred photographs met so far, in the order of the file.
    const QList<PhotographText> &photographTexts() const;
    // The name a failure message gives to the record a value of the list `list` is: "image 3".
    static QString recordName(int list, qsizetype number);

    // The bytes a window must have readable after its text.
    static std::size_t padding();

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};
