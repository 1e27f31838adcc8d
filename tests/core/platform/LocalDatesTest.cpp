/*
 * Compares LocalDates::localDate with Qt's toLocalTime().date() for a set of instants under four
 * TZ settings. ZoneOverride sets TZ and calls refreshTimeZone on construction, then puts the
 * earlier TZ back and refreshes again on destruction, so every check runs under the zone being
 * tested.
 */
#include <gtest/gtest.h>

#include <QTimeZone>
#include <ctime>

#include "platform/LocalDates.h"

namespace {

// Runs the check under another system time zone, then puts the first one back.
class ZoneOverride
{
public:
    // Whether TZ was set is kept apart from its value, because qgetenv gives an empty array both
    // for an unset TZ and for an empty one.
    explicit ZoneOverride(const QByteArray &zone) : m_saved(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        LocalDates::refreshTimeZone();
    }
    ~ZoneOverride()
    {
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        LocalDates::refreshTimeZone();
    }

private:
    QByteArray m_saved;
    bool m_had;
};

TEST(LocalDates, GiveTheDayQtGivesInEveryZoneAroundMidnightsAndClockChanges)
{
    // The instants cover both sides of the 1970 epoch, a date before 1970, both sides of the
    // largest signed 32-bit time_t, and a last one given at a fixed +10 hours offset.
    const QList<QDateTime> instants = {
        QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59), Qt::UTC),
        QDateTime(QDate(1900, 6, 1), QTime(12, 0), Qt::UTC),
        QDateTime(QDate(2025, 3, 30), QTime(0, 59, 59), Qt::UTC), // London's spring change
        QDateTime(QDate(2025, 3, 30), QTime(1, 0), Qt::UTC),
        QDateTime(QDate(2025, 10, 25), QTime(23, 30), Qt::UTC), // the autumn change, one day before
        QDateTime(QDate(2025, 10, 26), QTime(0, 30), Qt::UTC),
        QDateTime(QDate(2025, 6, 30), QTime(23, 0), Qt::UTC),
        QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7), Qt::UTC),
        QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC),
        QDateTime(QDate(2100, 2, 28), QTime(22, 0), Qt::UTC),
        QDateTime(QDate(2025, 6, 30), QTime(23, 0), QTimeZone(3600 * 10)),
    };
    for (const QByteArray zone : {"Europe/London", "Pacific/Auckland", "America/St_Johns", "UTC"}) {
        const ZoneOverride override(zone);
        for (const QDateTime &instant : instants)
            EXPECT_EQ(LocalDates::localDate(instant), instant.toLocalTime().date())
                << zone.constData() << " " << instant.toString(Qt::ISODateWithMs).toStdString();
    }
    // A default, invalid date-time must give an invalid date.
    EXPECT_FALSE(LocalDates::localDate(QDateTime()).isValid());
}

} // namespace
