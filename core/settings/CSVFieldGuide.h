#pragma once

// The guide to the CSV files the CSV import reads: the sixteen column headings with their
// requirement, an example value and a mapping note, the heading line, and a small example file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

#include "platform/FileError.h"

// One row of the guide; the heading is also the row's identity.
struct CSVGuideField {
    QString velorineField;
    QString requirement;
    QString example;
    QString notes;

    bool operator==(const CSVGuideField &) const = default;
};

namespace CSVFieldGuide {

// The sixteen rows, in the order the example file's columns follow.
const QList<CSVGuideField> &fields();

// The headings joined by single commas: no spaces, no quotes, no line end.
QString exampleHeaderLine();

// The example file: the heading line and two example rows, joined by single line feeds, with no
// final line feed, in UTF-8 without a byte-order mark.
QByteArray exampleCSV();

// The name the save panel suggests.
QString suggestedFileName();

// Writes the example file to the path atomically, replacing any file there whole. Returns the
// failure, or none when the file was written; a failure leaves whatever was at the path before
// untouched and no partial file behind.
std::optional<FileError> writeExampleCSV(const QString &path);

} // namespace CSVFieldGuide
