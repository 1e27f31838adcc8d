#pragma once

// The field parsers: each turns one cell text of a row into a typed value, or gives the issue
// that says why it cannot. Every parser trims its input first (white space and line breaks) and
// quotes the trimmed text in its issue. "Equal ignoring case" means equal after lower-casing with
// the locale-independent Unicode mapping; no accent folding.

#include <QDateTime>
#include <QString>
#include <optional>

#include "import/CSVImportRecords.h"

template <typename T>
struct CSVParseResult {
    std::optional<T> value;
    std::optional<CSVImportIssue> issue;
};

namespace VelorineCSVImport {

// Blank: none. "yyyy-MM-dd", "dd/MM/yyyy" or "d/M/yyyy" in ASCII digits naming a real day: that
// day, held at 12:00 local time. Else "Closing Date not recognised: " + text.
CSVParseResult<QDateTime> parseClosingDate(const QString &text);
// The calendar day of a text in one of the three forms, or none.
std::optional<QDate> parseClosingDay(const QString &trimmedText);

// Blank: none. A text Country::normalized resolves: that country. Else "Country not recognised: ".
CSVParseResult<Country> parseCountry(const QString &text);

// Blank: "Entry Class is required". The raw value of a class ignoring case. Else
// "Entry Class not recognised: " + text.
CSVParseResult<EntryClass> parseEntryClass(const QString &text);

// Blank: projected image. "PI" or "Pr" ignoring case. Else "Image Type not recognised: " + text.
CSVParseResult<ImageType> parseImageType(const QString &text);

// Blank: pending. The raw value of a status ignoring case. Else "Status not recognised: " + text.
CSVParseResult<EntryStatus> parseStatus(const QString &text);

// Blank: none. An optional sign and ASCII digits within the signed 64-bit range. Else
// "Score is not a valid integer: " + text.
CSVParseResult<qint64> parseScore(const QString &text);
// The integer of a trimmed text of that form, or none.
std::optional<qint64> parseScoreInteger(const QString &trimmedText);

// Blank: none. The code or display name of a star path ignoring case; "N/A" and its display name
// give none without an issue. Else "PSA Path not recognised: " + text.
CSVParseResult<PSAStarPath> parsePSAPath(const QString &text);

} // namespace VelorineCSVImport
