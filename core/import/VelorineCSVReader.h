#pragma once

// Reading a CSV file into source rows: UTF-8 decoding, the tokenizer, the heading line and the
// rows that are kept. Every function is pure apart from readCSV reading its file.
//
// The format: fields separated by commas, records ended by CR, LF or CR LF; a field may be quoted,
// and inside quotes commas and line breaks are text and a doubled quote is one quote. The first
// record holds the headings, matched ignoring letter case and surrounding white space.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "import/CSVImportRecords.h"
#include "import/ImportLimits.h"
#include "import/VelorineCSVImportError.h"

// One record of the tokenizer: the line on which it begins (from 1) and its fields.
struct CSVRecord {
    qint64 rowNumber = 0;
    QStringList values;
};

// For each heading, the column it was found in (the first, when it stands in several), or -1.
using CSVHeadingColumns = std::array<qsizetype, csvHeadingCount>;

struct CSVReadingResult {
    qint64 rowsRead = 0;
    qint64 rowsIgnored = 0;
    QList<CSVSourceRow> sourceRows;
    QStringList ignoredColumnHeadings;
};

namespace VelorineCSVImport {

// Files above this size are refused without being read.
inline constexpr qint64 maximumFileSize = ImportLimits::csvMaximumFileSize;

// Reads the file at path: size check, UTF-8 decoding, then readCSVData.
std::optional<CSVReadingResult> readCSV(const QString &path, VelorineCSVImportError *error);

// The bytes decoded as UTF-8 with exactly one leading byte-order mark dropped, the encoding's
// signature; nothing when any sequence is invalid. The bytes are let go once decoded, so a caller
// that moves them in holds the file once, not twice.
std::optional<QString> decodeCSVText(QByteArray bytes);

// Decodes the bytes with decodeCSVText (invalid UTF-8 makes the file unreadable) and reads the text.
std::optional<CSVReadingResult> readCSVData(QByteArray bytes, VelorineCSVImportError *error);

// Splits the text into headings and source rows. Refused with fieldTooLong, tooManyColumns,
// tooManyRows or tooMuchText when a field, a record, the rows read or their values pass the
// bounds of ImportLimits.
std::optional<CSVReadingResult> readCSVText(const QString &text, VelorineCSVImportError *error);

// The tokenizer: the records of the text in order. NUL and U+FEFF are dropped wherever they
// stand, inside quotes or not. Fails with malformedCSV or emptyFile, or with fieldTooLong or
// tooManyColumns at a field or a record beyond its bound.
std::optional<QList<CSVRecord>> parseRecords(const QString &text, VelorineCSVImportError *error);

// The sixteen values of a record: the field of each mapped column (unchanged), "" otherwise.
CSVRowValues rowValues(const QStringList &values, const CSVHeadingColumns &headingColumns);

} // namespace VelorineCSVImport
