/*
 * Formats instants as British English dates: each formatter holds a format, a time zone and an
 * en_GB locale, moves the instant into that zone and formats only its calendar date. The three
 * shared formatters are function-local statics, so each keeps the system time zone of its first
 * use.
 */
#include "workspaces/distinctions/shared/BritishDateFormatter.h"

#include <utility>

BritishDateFormatter::BritishDateFormatter(QString format, QTimeZone timeZone)
    : m_format(std::move(format)), m_timeZone(std::move(timeZone)),
      m_locale(QLocale::English, QLocale::UnitedKingdom)
{
}

QString BritishDateFormatter::string(const QDateTime &instant) const
{
    if (!instant.isValid())
        return {};
    // QLocale formats dates in the proleptic Gregorian calendar.
    return m_locale.toString(instant.toTimeZone(m_timeZone).date(), m_format);
}

BritishDateFormatter makeBritishDateFormatter(const QString &format)
{
    return BritishDateFormatter(format, QTimeZone::systemTimeZone());
}

const BritishDateFormatter &numericDateFormatter()
{
    // Made once, on first call; the C++ rules for local statics make that first initialisation
    // thread-safe, and a later change of the system zone does not reach it.
    static const BritishDateFormatter formatter = makeBritishDateFormatter(QStringLiteral("dd/MM/yyyy"));
    return formatter;
}

const BritishDateFormatter &longDateFormatter()
{
    static const BritishDateFormatter formatter = makeBritishDateFormatter(QStringLiteral("d MMMM yyyy"));
    return formatter;
}

const BritishDateFormatter &abbreviatedDateFormatter()
{
    static const BritishDateFormatter formatter = makeBritishDateFormatter(QStringLiteral("d MMM yyyy"));
    return formatter;
}
