#pragma once

#include <QString>

namespace XmlText {

// The text without the characters that XML 1.0 does not allow in a document: controls other than
// tab, line feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates. User text goes
// through this before it is escaped into an XML part, so a stray control character cannot make
// the part unreadable.
QString removingForbiddenCharacters(const QString &text);

// The text as a spreadsheet string holds it. Spreadsheet programs read "_xHHHH_" (four
// hexadecimal digits of either case) in a string as the character U+HHHH, so each such run that
// stands in the text literally gets its underscore written as "_x005F_" and reads back as written:
// "a_x000D_b" becomes "a_x005F_x000D_b".
QString escapingCharacterCodes(const QString &text);

// The most characters (UTF-16 code units) a spreadsheet cell may hold.
inline constexpr qsizetype maximumCellTextLength = 32767;

// The text as it is when it has at most `length` characters (UTF-16 code units, at least 1);
// otherwise cut at a character boundary, without the white space before the cut, to end in "…"
// within `length`.
QString cutToLength(const QString &text, qsizetype length);

// The text a spreadsheet cell shows for `text`: without the characters XML forbids and, where it
// is longer than a cell may hold, cut as cutToLength() does to maximumCellTextLength.
QString cellTextAsShown(const QString &text);

// The text of a spreadsheet string cell, ready for XML escaping: cellTextAsShown(), then each
// literal "_xHHHH_" kept literal. Forbidden characters go first, so that one standing inside such
// a run ("_\u0001x000D_") cannot leave a live code behind when it is dropped.
QString spreadsheetString(const QString &text);

} // namespace XmlText
