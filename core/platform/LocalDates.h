#pragma once

// The calendar day of an instant in the system's time zone, as QDateTime::toLocalTime().date()
// gives it, at a fraction of its cost: lists of thousands of dated rows convert every date each
// time they are filled.

#include <QDate>
#include <QDateTime>

namespace LocalDates {

// Reads the system's time zone again, as Qt does before each of its own conversions; call it
// once before a run of localDate() calls.
void refreshTimeZone();

// The local day of `instant`; an invalid date for an invalid instant.
QDate localDate(const QDateTime &instant);

} // namespace LocalDates
