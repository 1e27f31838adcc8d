#include "platform/LocalDates.h"

#include <ctime>
#include <limits>

namespace LocalDates {

void refreshTimeZone()
{
    ::tzset();
}

QDate localDate(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    // Qt converts through the C library's localtime_r as well, but reads the time zone again for
    // every conversion. Instants the C library cannot take go through Qt.
    const qint64 milliseconds = instant.toMSecsSinceEpoch();
    const qint64 seconds = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
    if (seconds >= 0 && seconds <= qint64(std::numeric_limits<std::int32_t>::max())) {
        const std::time_t time = std::time_t(seconds);
        std::tm local{};
        if (::localtime_r(&time, &local))
            return QDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    }
    return instant.toLocalTime().date();
}

} // namespace LocalDates
