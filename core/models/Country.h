#pragma once

// The country of a salon: one of 253 canonical names, or a typed name that matches none of them.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "platform/TextServices.h"

class Country
{
public:
    // Wraps the text as it is, without normalising it.
    explicit Country(QString rawValue) : m_rawValue(std::move(rawValue)) {}

    const QString &rawValue() const { return m_rawValue; }
    const QString &id() const { return m_rawValue; }

    // The 253 canonical countries in their stored order.
    static const QList<Country> &allCases();

    // The five alternative names and their canonical names.
    static const QList<std::pair<QString, QString>> &aliases();

    // The canonical country for a free text: the trimmed text when it equals a canonical name
    // (canonically equivalent Unicode counts as equal), else the first canonical name equal to it
    // ignoring case and accents, else the canonical name of a matching alias; none for an empty
    // text or one that matches nothing.
    static std::optional<Country> normalized(const QString &text);

    // The country normalized() finds for the text, always in the list's own spelling: a
    // decomposed "Curac\u0327ao" gives the list's "Curaçao". None where normalized() finds none.
    static std::optional<Country> canonical(const QString &text);

    // The coded form read back: the normalised country of the trimmed text, or the trimmed text
    // itself when it matches nothing. Never fails.
    static Country decoded(const QString &text);

    // Equal when the names are canonically equivalent (a precomposed and a decomposed accent
    // count as the same name); otherwise exact and case-sensitive.
    friend bool operator==(const Country &a, const Country &b)
    {
        return TextServices::canonicallyEqual(a.m_rawValue, b.m_rawValue);
    }
    friend bool operator!=(const Country &a, const Country &b) { return !(a == b); }

private:
    QString m_rawValue;
};

inline size_t qHash(const Country &country, size_t seed = 0)
{
    return qHash(TextServices::canonicalKey(country.rawValue()), seed);
}
