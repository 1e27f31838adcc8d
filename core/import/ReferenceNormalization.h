#pragma once

#include <QString>

// The matching key of a federation reference, shared by the workbook and CSV imports.

// Keeps, in order, every code point of the text that is a letter, a mark or a number (Unicode
// general categories L, M and N, any script) and drops every other one.
QString alphanumericsOnly(const QString &text);

// alphanumericsOnly of the text, upper-cased with the locale-independent full case mapping (so
// "ß" becomes "SS") and canonically composed. Two references match when their keys are equal, so
// canonically equivalent references always match; a text with no letter, mark or number gives "".
QString normalizedReference(const QString &text);
