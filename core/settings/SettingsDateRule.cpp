/*
 * Maps a stored optional instant to the local day a date row shows, and maps a picked day back to
 * a UTC instant.
 */
#include "settings/SettingsDateRule.h"

namespace SettingsDateRule {

QDate shownDay(const std::optional<QDateTime> &stored, const QDateTime &now)
{
    return (stored ? *stored : now).toLocalTime().date();
}

QDateTime pickedInstant(const QDate &day, const std::optional<QDateTime> &stored, const QDateTime &now)
{
    const QTime timeOfDay = (stored ? *stored : now).toLocalTime().time();
    QDateTime picked(day, timeOfDay, Qt::LocalTime);
    // A skipped clock time yields an invalid value or a shifted date or time, so midday is used
    // instead.
    if (!picked.isValid() || picked.date() != day || picked.time() != timeOfDay)
        picked = QDateTime(day, QTime(12, 0), Qt::LocalTime);
    return picked.toUTC();
}

} // namespace SettingsDateRule
