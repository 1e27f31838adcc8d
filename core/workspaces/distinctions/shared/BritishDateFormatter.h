#pragma once

// The Distinctions section's three British date formats: Gregorian calendar, en_GB month names
// whatever the user's language, and the time zone current when the formatter was made.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

class BritishDateFormatter
{
public:
    BritishDateFormatter(QString format, QTimeZone timeZone);

    // The instant's local calendar date in the format; the empty text for an invalid instant.
    QString string(const QDateTime &instant) const;
    const QString &format() const { return m_format; }

private:
    QString m_format;
    QTimeZone m_timeZone;
    QLocale m_locale;
};

// A new formatter for the format in the system time zone of this moment.
BritishDateFormatter makeBritishDateFormatter(const QString &format);

// The shared formatters, made on first use and kept for the life of the process:
// "dd/MM/yyyy" (tables), "d MMMM yyyy" (sentences), "d MMM yyyy" (the FIAP card's dates).
const BritishDateFormatter &numericDateFormatter();
const BritishDateFormatter &longDateFormatter();
const BritishDateFormatter &abbreviatedDateFormatter();
