#pragma once

// One ICU collator that compares texts ignoring case but keeping accents significant (strength
// "secondary", canonical equivalence on). Its sort keys order exactly as its comparison: for any
// two texts, key(a) compared byte by byte with key(b) has the sign of compare(a, b).
//
// A collator is used by one thread at a time; TextServices keeps one per thread and locale.

#include <QByteArray>
#include <QLocale>
#include <QString>

struct UCollator;

class IcuCollator
{
public:
    // The collation of the locale; the C and POSIX locales take the root collation of the
    // Unicode Collation Algorithm (ICU's default rules), not a byte order.
    explicit IcuCollator(const QLocale &locale);
    ~IcuCollator();
    IcuCollator(const IcuCollator &) = delete;
    IcuCollator &operator=(const IcuCollator &) = delete;

    // Negative, zero or positive like strcmp.
    int compare(const QString &a, const QString &b) const;

    // The sort key, without ICU's terminating zero byte. Keys contain no zero byte, so
    // QByteArray's ordering of two keys is the collation order of their texts.
    QByteArray sortKey(const QString &text) const;

    // The ICU locale name the collation was opened for ("" for the root collation).
    static QByteArray icuLocaleName(const QLocale &locale);

private:
    UCollator *m_collator = nullptr;
};
