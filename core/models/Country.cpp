/*
 * Resolves free text to a country against a fixed list of canonical names, with lookup tables
 * built from that list on first use. normalized tries three steps in order: a canonically
 * equivalent match of the trimmed text, then a folding-key match against the names, then a
 * folding-key match against the aliases. canonical runs normalized and swaps its result for the
 * list's own spelling, and decoded falls back to the trimmed text when nothing matches. Each table
 * is a function-local static whose initialisation C++ runs once, even under concurrent first
 * calls. foldedAliases also reads Country::aliases.
 */
#include "models/Country.h"

#include <QHash>
#include <QSet>

#include "platform/TextServices.h"

namespace {

// The one source list. Its order matters: allCases follows it, and foldedCanonicalNames keeps the
// earlier of any two names sharing a folding key. Reordering can therefore change which name a
// case- or accent-insensitive lookup returns.
const QStringList &canonicalNames()
{
    // Built once on first call and returned by reference, so callers read the same list without
    // rebuilding it.
    static const QStringList names = {
        QStringLiteral("Afghanistan"),
        QStringLiteral("Aland Islands"),
        QStringLiteral("Albania"),
        QStringLiteral("Algeria"),
        QStringLiteral("American Samoa"),
        QStringLiteral("Andorra"),
        QStringLiteral("Angola"),
        QStringLiteral("Anguilla"),
        QStringLiteral("Antarctica"),
        QStringLiteral("Antigua and Barbuda"),
        QStringLiteral("Argentina"),
        QStringLiteral("Armenia"),
        QStringLiteral("Aruba"),
        QStringLiteral("Australia"),
        QStringLiteral("Austria"),
        QStringLiteral("Azerbaijan"),
        QStringLiteral("Bahamas"),
        QStringLiteral("Bahrain"),
        QStringLiteral("Bangladesh"),
        QStringLiteral("Barbados"),
        QStringLiteral("Belarus"),
        QStringLiteral("Belgium"),
        QStringLiteral("Belize"),
        QStringLiteral("Benin"),
        QStringLiteral("Bermuda"),
        QStringLiteral("Bhutan"),
        QStringLiteral("Bolivia"),
        QStringLiteral("Bosnia and Herzegovina"),
        QStringLiteral("Botswana"),
        QStringLiteral("Bouvet Island"),
        QStringLiteral("Brazil"),
        QStringLiteral("British Indian Ocean Territory"),
        QStringLiteral("British Virgin Islands"),
        QStringLiteral("Brunei"),
        QStringLiteral("Bulgaria"),
        QStringLiteral("Burkina Faso"),
        QStringLiteral("Burundi"),
        QStringLiteral("Cambodia"),
        QStringLiteral("Cameroon"),
        QStringLiteral("Canada"),
        QStringLiteral("Cape Verde"),
        QStringLiteral("Caribbean Netherlands"),
        QStringLiteral("Cayman Islands"),
        QStringLiteral("Central African Republic"),
        QStringLiteral("Chad"),
        QStringLiteral("Chile"),
        QStringLiteral("China"),
        QStringLiteral("Chinese Taipei"),
        QStringLiteral("Christmas Island"),
        QStringLiteral("Cocos (Keeling) Islands"),
        QStringLiteral("Colombia"),
        QStringLiteral("Comoros"),
        QStringLiteral("Congo (Brazzaville)"),
        QStringLiteral("Congo (Kinshasa)"),
        QStringLiteral("Cook Islands"),
        QStringLiteral("Costa Rica"),
        QStringLiteral("Croatia"),
        QStringLiteral("Cuba"),
        QStringLiteral("Curaçao"),
        QStringLiteral("Cyprus"),
        QStringLiteral("Czech Republic"),
        QStringLiteral("Denmark"),
        QStringLiteral("Djibouti"),
        QStringLiteral("Dominica"),
        QStringLiteral("Dominican Republic"),
        QStringLiteral("Ecuador"),
        QStringLiteral("Egypt"),
        QStringLiteral("El Salvador"),
        QStringLiteral("England"),
        QStringLiteral("Equatorial Guinea"),
        QStringLiteral("Eritrea"),
        QStringLiteral("Estonia"),
        QStringLiteral("Ethiopia"),
        QStringLiteral("Falkland Islands"),
        QStringLiteral("Faroe Islands"),
        QStringLiteral("Fiji"),
        QStringLiteral("Finland"),
        QStringLiteral("France"),
        QStringLiteral("French Guiana"),
        QStringLiteral("French Polynesia"),
        QStringLiteral("French Southern Territories"),
        QStringLiteral("Gabon"),
        QStringLiteral("Gambia"),
        QStringLiteral("Georgia"),
        QStringLiteral("Germany"),
        QStringLiteral("Ghana"),
        QStringLiteral("Gibraltar"),
        QStringLiteral("Greece"),
        QStringLiteral("Greenland"),
        QStringLiteral("Grenada"),
        QStringLiteral("Guadalupe"),
        QStringLiteral("Guam"),
        QStringLiteral("Guatemala"),
        QStringLiteral("Guernsey"),
        QStringLiteral("Guinea"),
        QStringLiteral("Guinea Bissau"),
        QStringLiteral("Guyana"),
        QStringLiteral("Haiti"),
        QStringLiteral("Heard Island and Mc Donald Islands"),
        QStringLiteral("Honduras"),
        QStringLiteral("Hong Kong"),
        QStringLiteral("Hungary"),
        QStringLiteral("Iceland"),
        QStringLiteral("India"),
        QStringLiteral("Indonesia"),
        QStringLiteral("Iran"),
        QStringLiteral("Iraq"),
        QStringLiteral("Ireland"),
        QStringLiteral("Isle of Man"),
        QStringLiteral("Israel"),
        QStringLiteral("Italy"),
        QStringLiteral("Ivory Coast"),
        QStringLiteral("Jamaica"),
        QStringLiteral("Japan"),
        QStringLiteral("Jersey"),
        QStringLiteral("Jordan"),
        QStringLiteral("Kazakhstan"),
        QStringLiteral("Kenya"),
        QStringLiteral("Kiribati"),
        QStringLiteral("Kosovo"),
        QStringLiteral("Kuwait"),
        QStringLiteral("Kyrgyzstan"),
        QStringLiteral("Laos"),
        QStringLiteral("Latvia"),
        QStringLiteral("Lebanon"),
        QStringLiteral("Lesotho"),
        QStringLiteral("Liberia"),
        QStringLiteral("Libya"),
        QStringLiteral("Liechtenstein"),
        QStringLiteral("Lithuania"),
        QStringLiteral("Luxembourg"),
        QStringLiteral("Macao S.A.R., China"),
        QStringLiteral("Madagascar"),
        QStringLiteral("Malawi"),
        QStringLiteral("Malaysia"),
        QStringLiteral("Maldives"),
        QStringLiteral("Mali"),
        QStringLiteral("Malta"),
        QStringLiteral("Marshall Islands"),
        QStringLiteral("Martinique"),
        QStringLiteral("Mauritania"),
        QStringLiteral("Mauritius"),
        QStringLiteral("Mayotte"),
        QStringLiteral("Mexico"),
        QStringLiteral("Micronesia"),
        QStringLiteral("Moldova"),
        QStringLiteral("Monaco"),
        QStringLiteral("Mongolia"),
        QStringLiteral("Montenegro"),
        QStringLiteral("Montserrat"),
        QStringLiteral("Morocco"),
        QStringLiteral("Mozambique"),
        QStringLiteral("Myanmar"),
        QStringLiteral("Namibia"),
        QStringLiteral("Nauru"),
        QStringLiteral("Nepal"),
        QStringLiteral("Netherlands"),
        QStringLiteral("Netherlands Antilles"),
        QStringLiteral("New Caledonia"),
        QStringLiteral("New Zealand"),
        QStringLiteral("Nicaragua"),
        QStringLiteral("Niger"),
        QStringLiteral("Nigeria"),
        QStringLiteral("Niue"),
        QStringLiteral("Norfolk Island"),
        QStringLiteral("North Korea"),
        QStringLiteral("North Macedonia"),
        QStringLiteral("Northern Ireland"),
        QStringLiteral("Northern Mariana Islands"),
        QStringLiteral("Norway"),
        QStringLiteral("Oman"),
        QStringLiteral("Pakistan"),
        QStringLiteral("Palau"),
        QStringLiteral("Palestinian Territory"),
        QStringLiteral("Panama"),
        QStringLiteral("Papua New Guinea"),
        QStringLiteral("Paraguay"),
        QStringLiteral("Peru"),
        QStringLiteral("Philippines"),
        QStringLiteral("Pitcairn"),
        QStringLiteral("Poland"),
        QStringLiteral("Portugal"),
        QStringLiteral("Puerto Rico"),
        QStringLiteral("Qatar"),
        QStringLiteral("Republic of Korea"),
        QStringLiteral("Reunion"),
        QStringLiteral("Romania"),
        QStringLiteral("Russia"),
        QStringLiteral("Rwanda"),
        QStringLiteral("Saint Barthélemy"),
        QStringLiteral("Saint Helena"),
        QStringLiteral("Saint Kitts and Nevis"),
        QStringLiteral("Saint Lucia"),
        QStringLiteral("Saint Martin (French part)"),
        QStringLiteral("Saint Pierre and Miquelon"),
        QStringLiteral("Saint Vincent and Grenadines"),
        QStringLiteral("Samoa"),
        QStringLiteral("San Marino"),
        QStringLiteral("Sao Tome and Principe"),
        QStringLiteral("Saudi Arabia"),
        QStringLiteral("Scotland"),
        QStringLiteral("Senegal"),
        QStringLiteral("Serbia"),
        QStringLiteral("Seychelles"),
        QStringLiteral("Sierra Leone"),
        QStringLiteral("Singapore"),
        QStringLiteral("Sint Maarten"),
        QStringLiteral("Slovakia"),
        QStringLiteral("Slovenia"),
        QStringLiteral("Solomon Islands"),
        QStringLiteral("Somalia"),
        QStringLiteral("South Africa"),
        QStringLiteral("South Georgia and the South Sandwich Islands"),
        QStringLiteral("South Sudan"),
        QStringLiteral("Spain"),
        QStringLiteral("Sri Lanka"),
        QStringLiteral("Sudan"),
        QStringLiteral("Suriname"),
        QStringLiteral("Svalvard and Jan Mayen"),
        QStringLiteral("Swaziland"),
        QStringLiteral("Sweden"),
        QStringLiteral("Switzerland"),
        QStringLiteral("Syria"),
        QStringLiteral("Tajikistan"),
        QStringLiteral("Tanzania"),
        QStringLiteral("Thailand"),
        QStringLiteral("Timor-Leste"),
        QStringLiteral("Togo"),
        QStringLiteral("Tokelau"),
        QStringLiteral("Tonga"),
        QStringLiteral("Trinidad and Tobago"),
        QStringLiteral("Tunisia"),
        QStringLiteral("Türkiye"),
        QStringLiteral("Turkmenistan"),
        QStringLiteral("Turks and Caicos Islands"),
        QStringLiteral("Tuvalu"),
        QStringLiteral("U.S. Virgin Islands"),
        QStringLiteral("Uganda"),
        QStringLiteral("Ukraine"),
        QStringLiteral("United Arab Emirates"),
        QStringLiteral("United States"),
        QStringLiteral("Uruguay"),
        QStringLiteral("Uzbekistan"),
        QStringLiteral("Vanuatu"),
        QStringLiteral("Vatican"),
        QStringLiteral("Venezuela"),
        QStringLiteral("Vietnam"),
        QStringLiteral("Wales"),
        QStringLiteral("Wallis and Futuna"),
        QStringLiteral("Western Sahara"),
        QStringLiteral("Yemen"),
        QStringLiteral("Zambia"),
        QStringLiteral("Zimbabwe"),
    };
    return names;
}

// The canonical names by their canonical (NFC) key, built once: a text is a canonical name when
// its key is here.
const QSet<QString> &canonicalNameKeys()
{
    // The lambda runs once and its result initialises the static. Two names with the same key
    // leave one entry, which is harmless because only membership is tested.
    static const QSet<QString> keys = [] {
        QSet<QString> set;
        for (const QString &name : canonicalNames())
            set.insert(TextServices::canonicalKey(name));
        return set;
    }();
    return keys;
}

// Folding key of each canonical name to the first name in stored order with that key, built once.
const QHash<QString, QString> &foldedCanonicalNames()
{
    // Built lazily the same way, one QHash lookup per query instead of folding every listed name
    // each time.
    static const QHash<QString, QString> folded = [] {
        QHash<QString, QString> map;
        for (const QString &name : canonicalNames()) {
            const QString key = TextServices::foldingKey(name);
            // The contains test keeps the first name in stored order. A plain insert would
            // overwrite, so a later name with the same key would win instead.
            if (!map.contains(key))
                map.insert(key, name);
        }
        return map;
    }();
    return folded;
}

// Folding key of each alias to its canonical name, built once.
const QHash<QString, QString> &foldedAliases()
{
    // Alias texts are folded like the names. insert overwrites, so if two aliases folded to one
    // key, the later pair in aliases() would decide the result.
    static const QHash<QString, QString> folded = [] {
        QHash<QString, QString> map;
        // Maps the key of "USA" to "United States". The stored value is the alias target as
        // written in aliases(), not looked up in the list.
        for (const auto &alias : Country::aliases())
            map.insert(TextServices::foldingKey(alias.first), alias.second);
        return map;
    }();
    return folded;
}

} // namespace

// One Country per listed name, wrapped as-is and in stored order, built once.
const QList<Country> &Country::allCases()
{
    static const QList<Country> cases = [] {
        QList<Country> list;
        for (const QString &name : canonicalNames())
            list.append(Country(name));
        return list;
    }();
    return cases;
}

const QList<std::pair<QString, QString>> &Country::aliases()
{
    // Each pair is alias text then target name. normalized consults these only after the canonical
    // names, so an alias whose folding key equals a listed name's key is never reached.
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("Macau"), QStringLiteral("Macao S.A.R., China")},
        {QStringLiteral("South Korea"), QStringLiteral("Republic of Korea")},
        {QStringLiteral("Taiwan"), QStringLiteral("Chinese Taipei")},
        {QStringLiteral("Turkey"), QStringLiteral("T\u00FCrkiye")},
        {QStringLiteral("USA"), QStringLiteral("United States")},
    };
    return table;
}

std::optional<Country> Country::normalized(const QString &text)
{
    // Trimming first means surrounding white space never blocks a match, and text that is only
    // white space yields none.
    const QString trimmedText = TextServices::trimmed(text);
    if (trimmedText.isEmpty())
        return std::nullopt;
    if (canonicalNameKeys().contains(TextServices::canonicalKey(trimmedText)))
        return Country(trimmedText);
    // One folding key serves both remaining steps.
    const QString key = TextServices::foldingKey(trimmedText);
    // Step two: for "france", the folding key finds "France" (case is ignored per the header's
    // contract), and the list spelling is returned.
    const auto folded = foldedCanonicalNames().constFind(key);
    if (folded != foldedCanonicalNames().constEnd())
        return Country(folded.value());
    // Step three runs only when no listed name folds to the same key, so a name always wins over
    // an alias.
    const auto alias = foldedAliases().constFind(key);
    if (alias != foldedAliases().constEnd())
        return Country(alias.value());
    return std::nullopt;
}

std::optional<Country> Country::canonical(const QString &text)
{
    // normalized does all the matching. This function only replaces a step-one result, which still
    // carries the caller's spelling.
    std::optional<Country> country = normalized(text);
    if (!country)
        return std::nullopt;
    // A linear scan over the list. The first name canonically equal to the result supplies its
    // spelling. Results of the fold and alias steps already come from the tables, so for them the
    // spelling does not change.
    for (const QString &name : canonicalNames()) {
        if (TextServices::canonicallyEqual(name, country->rawValue()))
            return Country(name);
    }
    // Reached only when no listed name is canonically equal to the result. normalized's value is
    // then returned unchanged.
    return country;
}

Country Country::decoded(const QString &text)
{
    // Trimmed here as well as in normalized so that the fallback stores the trimmed text.
    const QString trimmedText = TextServices::trimmed(text);
    if (auto country = normalized(trimmedText))
        return *country;
    // Unmatched typed names are kept rather than rejected: " Atlantis " gives Country("Atlantis").
    return Country(trimmedText);
}
