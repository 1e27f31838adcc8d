#pragma once

// The budget of the two imports: what reading an outside file may cost in memory and work, each
// bound refused as soon as it is passed, with a message of its own, before anything reaches the
// store. Figures are in characters (Unicode code points) unless they say otherwise; a character
// held costs two bytes, or four outside the Basic Multilingual Plane.
//
// What the budget holds an import to, whatever the file:
// - a CSV file: at most 64 MiB read, decoded once (128 MiB of text), of which the rows keep at
//   most maximumKeptCharacters;
// - a workbook: at most 65,535 ZIP entries, counted from the archive's end record before its
//   directory is read, and 256 MiB unpacked in all, streamed (never held whole); each part read
//   once; at most workbookMaximumRelationships relationships and workbookMaximumSheets sheets
//   listed; one row at a time of at most 16,384 cells and workbookMaximumRowCharacters, and at
//   most workbookMaximumCells cells and workbookMaximumStreamedNodes XML nodes gone through in
//   all, whether or not anything is kept from them; a shared-string table of at most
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

// What the workbook reader goes through, all its parts together, each bounding the time a reading
// takes whatever the file holds: the relationships; the sheets the workbooks list (no more than a
// package has entries); the cells of the worksheets read, empty ones included (a worksheet at the
// row limit may hold 20 cells in each row); and the XML nodes of the worksheets and the
// shared-string table (elements, attributes, texts, comments), of which a worksheet at the row
// limit with the nine headings in cells of shared strings takes about 7,000,000. The costliest
// nodes to parse, attributes, take Qt's parser about 3 s for this many; a reading at the row limit
// and every other bound stays within 10 s of CPU time.
inline constexpr qint64 workbookMaximumRelationships = 100000;
inline constexpr qint64 workbookMaximumSheets = 65535;
inline constexpr qint64 workbookMaximumCells = 2000000;
inline constexpr qint64 workbookMaximumStreamedNodes = 8000000;

// The workbook reader's bounds, as above.
inline XLSXWorkbookReader::CountLimits workbookCountLimits()
{
    XLSXWorkbookReader::CountLimits limits;
    limits.relationships = workbookMaximumRelationships;
    limits.sheets = workbookMaximumSheets;
    limits.cells = workbookMaximumCells;
    limits.streamedNodes = workbookMaximumStreamedNodes;
    return limits;
}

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
