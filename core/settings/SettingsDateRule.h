#pragma once

// How a date row over a stored date behaves. A row always shows a day: the stored one, or today
// while nothing is set. Showing today stores nothing; only picking a day stores it, and only an
// explicit clear stores "not set" again.

#include <QDate>
#include <QDateTime>
#include <optional>

namespace SettingsDateRule {

// The day the row shows: the stored instant's local day, or the local day of now when not set.
QDate shownDay(const std::optional<QDateTime> &stored, const QDateTime &now);

// The instant to store when the user picks a day: that day at the local time of day the row was
// holding (the stored instant's, or now's while nothing is set), as a date picker keeps the time
// of its value when only the day changes. A time of day that the local clock skips on that day
// (a daylight-saving gap) becomes midday.
QDateTime pickedInstant(const QDate &day, const std::optional<QDateTime> &stored, const QDateTime &now);

} // namespace SettingsDateRule
