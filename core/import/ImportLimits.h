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
//   most workbookMaximumRows rows, workbookMaximumCells cells and workbookMaximumStreamedNodes XML
//   nodes gone through in all, whether or not anything is kept from them; a shared-string table of
//   at most workbookMaximumSharedStrings items and workbookMaximumSharedStringCharacters; and kept
//   rows whose own texts hold at most maximumKeptCharacters. A cell that names a shared string
//   holds the table's text, not a copy, so naming one string from every row costs nothing more,
//   and the analysis works out what it needs from each distinct text once.
//
// Every bound a real workbook can meet is one a user can act on: rows, cells, columns and
// characters. The XML nodes are bounded as what the rows, cells and shared strings within those
// bounds take when any spreadsheet application writes them, so that they refuse only markup that
// no application writes around what the workbook holds.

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
// package has entries); the rows of the worksheets read, empty ones included (every row of one
// worksheet, so that blank, totals and heading rows around the data never count against it); and
// their cells, empty ones included (the header row and 100,000 data rows of 19 columns, or fewer
// rows of more columns).
inline constexpr qint64 workbookMaximumRelationships = 100000;
inline constexpr qint64 workbookMaximumSheets = 65535;
inline constexpr qint64 workbookMaximumRows = 1048576;
inline constexpr qint64 workbookMaximumCells = 2000000;

// The XML nodes (an element's start and its end, each attribute, each run of text, comment or
// processing instruction) that spreadsheet applications write around what the reader reads, with
// room to spare:
// - a row: its start and end, up to 13 attributes (Excel writes its number, spans, style, height,
//   outline and a descent; LibreOffice Calc its number and six more on every row) and the white
//   space that sets it on a line of its own: 16;
// - a cell: its start and end, its reference, style and type, a value or formula element with its
//   text and end, or an inline string of one text (the salon-entry service's), and white space: 16
//   (LibreOffice Calc and Excel write 8 for a text or a number, a cached formula takes 14);
// - an item of the shared-string table: its start and end, one text element with its text, end and
//   xml:space attribute, and white space: 8;
// - everything else the streamed parts hold before and around their rows: each worksheet's
//   properties, views and column widths (at most 16,384 columns of a few attributes each), and
//   the table's own start: 1,000,000.
inline constexpr qint64 workbookRowMarkupNodes = 16;
inline constexpr qint64 workbookCellMarkupNodes = 16;
inline constexpr qint64 workbookSharedStringMarkupNodes = 8;
inline constexpr qint64 workbookOtherMarkupNodes = 1000000;
// The XML nodes of the worksheets and the shared-string table: what the most rows, cells and
// shared strings take, about 58,000,000. Only the densest nodes, empty elements of four bytes,
// reach it within the 256 MiB the parts may unpack to; elements of the most attributes, the
// costliest nodes to parse, end with those bytes at about 40,000,000, which take a reading 13 s of
// CPU time on a machine at load 26. A workbook of 100,000 rows of the nine headings, every cell
// filled, written by LibreOffice Calc (about 8,000,000 nodes), is read and analysed in 8 s there.
inline constexpr qint64 workbookMaximumStreamedNodes =
    workbookMaximumRows * workbookRowMarkupNodes + workbookMaximumCells * workbookCellMarkupNodes +
    workbookMaximumSharedStrings * workbookSharedStringMarkupNodes + workbookOtherMarkupNodes;

// The workbook reader's bounds, as above.
inline XLSXWorkbookReader::CountLimits workbookCountLimits()
{
    XLSXWorkbookReader::CountLimits limits;
    limits.relationships = workbookMaximumRelationships;
    limits.sheets = workbookMaximumSheets;
    limits.rows = workbookMaximumRows;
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
