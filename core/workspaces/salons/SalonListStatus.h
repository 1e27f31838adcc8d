#pragma once

// Where a salon stands in the photographer's year, as the salon list shows it.

#include <QDate>
#include <QString>
#include <optional>

class SalonModel;

enum class SalonListStatus { open, closingSoon, awaitingResults, resultsEntered, noEntries, closingDateUnknown };

// The status of a salon on the given day (the user's local calendar day). Reads the closing date,
// the entries and their stored status texts; changes nothing.
// - no closing date: closingDateUnknown (even without entries);
// - no entries: noEntries;
// - closing today or within the next seven days: closingSoon; eight days or more ahead: open;
// - closed: awaitingResults when an entry's status text is "Pending" or names no result exactly,
//   else resultsEntered.
SalonListStatus salonListStatus(const SalonModel &salon, const QDate &today);
// The same, given the local calendar day of the salon's closing date (none when it has none), for
// callers that show that day too: converting a date to local time is not free.
SalonListStatus salonListStatus(const SalonModel &salon, const std::optional<QDate> &closingDay, const QDate &today);

// The help text of the row: "Open", "Closing within 7 days", ...
QString salonListStatusLabel(SalonListStatus status);
// The symbol name of the row's badge.
QString salonListStatusSymbol(SalonListStatus status);
