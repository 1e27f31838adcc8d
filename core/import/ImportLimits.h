#pragma once

// The budget of the two imports: what reading an outside file may cost in memory and work, each
// bound refused as soon as it is passed, with a message of its own, before anything reaches the
// store. Figures are in characters (Unicode code points) unless they say otherwise; a character
// held costs two bytes, or four outside the Basic Multilingual Plane.
//
// What the budget holds an import to, whatever the file:
// - a CSV file: at most 64 MiB read, decoded once (128 MiB of text), of which the rows keep at
//   most maximumKeptCharacters;
// - a workbook: at most 256 MiB unpacked in all, streamed (never held whole); one row at a time of
//   at most 16,384 cells and workbookMaximumRowCharacters; a shared-string table of at most
//   workbookMaximumSharedStrings items and workbookMaximumSharedStringCharacters; and kept rows
//   whose own texts hold at most maximumKeptCharacters. A cell that names a shared string holds
//   the table's text, not a copy, so naming one string from every row costs nothing more, and
//   the analysis works out what it needs from each distinct text once.

#include <QLocale>
#include <QString>

#include "formats/XLSXWorkbookReader.h"

namespace ImportLimits {

// The most rows one import offers: a file with more data rows than this is refused as a whole.
inline constexpr qint64 maximumRowCount = 100000;

// The longest value of either import: a CSV field, or the text of a workbook cell or shared string.
inline constexpr qint64 maximumCellLength = 10000;
// The characters the kept rows of one import may hold all together: each CSV field, and each
// workbook cell text that is not a shared string (those are counted in the table's own bound).
inline constexpr qint64 maximumKeptCharacters = 32000000;

// A CSV file larger than this (64 MiB) is refused without being read.
inline constexpr qint64 csvMaximumFileSize = 64LL * 1024 * 1024;
// The longest field of a CSV file.
inline constexpr qint64 csvMaximumFieldLength = maximumCellLength;
// The most fields one record of a CSV file may have.
inline constexpr qint64 csvMaximumColumnCount = 1000;

// The most bytes the parts of a workbook unpack to, all together.
inline constexpr qint64 workbookMaximumUnpackedBytes = XLSXWorkbookReader::defaultInflatedByteLimit;
// The most cells one worksheet row may hold: one for each column, A to XFD.
inline constexpr qint64 workbookMaximumCellsPerRow = XLSXWorkbookReader::maximumColumnCount;
// The characters of all the cells of one worksheet row together (the reader holds one row at a
// time).
inline constexpr qint64 workbookMaximumRowCharacters = 1000000;
// The items of the shared-string table, and their characters all together. A Pixoroo/FIAP
// worksheet at the row limit names at most 900,000 distinct texts.
inline constexpr qint64 workbookMaximumSharedStrings = 1000000;
inline constexpr qint64 workbookMaximumSharedStringCharacters = 16000000;
// The characters of XML the reader's parser may hold before it hands a tag or a text over: a
// whole cell of the longest value, written with character references, fits many times over.
inline constexpr qint64 workbookMaximumMarkupCharacters = 1000000;

// The workbook reader's bounds, as above.
inline XLSXWorkbookReader::TextLimits workbookTextLimits()
{
    XLSXWorkbookReader::TextLimits limits;
    limits.cellCharacters = maximumCellLength;
    limits.rowCharacters = workbookMaximumRowCharacters;
    limits.sharedStringCount = workbookMaximumSharedStrings;
    limits.sharedStringCharacters = workbookMaximumSharedStringCharacters;
    limits.markupCharacters = workbookMaximumMarkupCharacters;
    return limits;
}

// A figure as the messages write it, with thousands separated by commas ("100,000").
inline QString figure(qint64 number)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(number);
}

} // namespace ImportLimits
