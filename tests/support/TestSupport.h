#pragma once

// Small helpers shared by the tests.

#include <QList>
#include <QLocale>
#include <QString>
#include <ostream>

// Lets GoogleTest print QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// Makes a locale the default for the life of the object, then puts the previous default back,
// so that a test can check the C locale of a server as well as the runner's en_GB.
class ScopedDefaultLocale
{
public:
    // The previous default is taken (member initialisation) before the new one is set.
    explicit ScopedDefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(m_previous); }
    ScopedDefaultLocale(const ScopedDefaultLocale &) = delete;
    ScopedDefaultLocale &operator=(const ScopedDefaultLocale &) = delete;

private:
    QLocale m_previous;
};

// The locales the ordering tests run under: the C locale of servers and containers, and
// British English.
inline QList<QLocale> orderingTestLocales()
{
    return {QLocale::c(), QLocale(QLocale::English, QLocale::UnitedKingdom)};
}
