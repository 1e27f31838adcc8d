#pragma once

// The reading of a date written as text, pasted or typed: a text is a date only when the whole of
// it reads as one date in a form known for the locale, never a date made of whatever digits it
// holds.
//
// The forms: the field's own (its order of day, month and year with the separators of the
// locale's short date, a day and a month of one or two digits, a year of four, or of two for a
// year from 1950 to 2049; or its sections run together at their full widths, "05032025" or
// "050325"); the locale's short and long dates as it writes them (month and weekday names
// included, in every locale, those Qt cannot read back itself among them); and ISO 8601 (2025-03-05). Digits of any script count; spaces around the text do not.
// A text that two forms read as different dates is no date.

#include <QDate>
#include <QLocale>
#include <QString>
#include <optional>

namespace DateReading {

// The date the text names, or none. `fieldFormat` is the field's format ("dd/MM/yyyy").
std::optional<QDate> read(const QString &text, const QLocale &locale, const QString &fieldFormat);

// Why a text written in the field's own form or in ISO 8601 names no date ("There is no
// 31 February 2025.", "A month is a number from 1 to 12."), in the locale's digits and month
// names; empty when the text has neither form's shape (or names a date).
QString whyNot(const QString &text, const QLocale &locale, const QString &fieldFormat);

// A day, a month and a year as the locale writes them in words: "31 February 2025".
QString describe(int day, int month, int year, const QLocale &locale);

} // namespace DateReading
