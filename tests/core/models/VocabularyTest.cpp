/*
 * Tests of the vocabularies' raw-value tables and of countries: every case parses back from its
 * own raw value, matching is exact apart from Unicode canonical equivalence, star paths map to
 * their divisions, and the case lists keep a fixed order. Country tests cover the fixed list of
 * names, how normalized and canonical fold spaces, case, aliases and accents onto it, and how
 * equality and hashing treat names outside it.
 */
#include <gtest/gtest.h>

#include "models/Country.h"
#include "models/Vocabulary.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Writes each case as its raw value and parses it back, expecting the same case; ASSERT stops
// before the dereference, but only this helper returns, and the test's next enumeration still
// runs.
template <typename E>
void expectRawValuesRoundTrip()
{
    for (E value : allCases<E>()) {
        const auto parsed = fromRawValue<E>(rawValue(value));
        ASSERT_TRUE(parsed.has_value()) << rawValue(value).toStdString();
        EXPECT_EQ(*parsed, value);
    }
}

TEST(Vocabulary, EveryRawValueRoundTrips)
{
    expectRawValuesRoundTrip<EntryStatus>();
    expectRawValuesRoundTrip<EntryClass>();
    expectRawValuesRoundTrip<PSADivision>();
    expectRawValuesRoundTrip<PSAStarPath>();
    expectRawValuesRoundTrip<ImageType>();
    expectRawValuesRoundTrip<IAAPEventType>();
}

TEST(Vocabulary, MatchingIsExact)
{
    EXPECT_EQ(fromRawValue<EntryStatus>(u"Pending"_s), EntryStatus::pending);
    // Case and a trailing space both matter, and "HM" is no raw value, although the full "HM
    // (Honourable Mention)" is.
    EXPECT_EQ(fromRawValue<EntryStatus>(u"pending"_s), std::nullopt);
    EXPECT_EQ(fromRawValue<EntryStatus>(u"Pending "_s), std::nullopt);
    EXPECT_EQ(fromRawValue<EntryStatus>(u"HM"_s), std::nullopt);
    EXPECT_EQ(fromRawValue<EntryStatus>(u"HM (Honourable Mention)"_s), EntryStatus::honourableMention);
    EXPECT_EQ(fromRawValue<EntryStatus>(QString()), std::nullopt);
    EXPECT_EQ(fromRawValue<ImageType>(u"pr"_s), std::nullopt);
    EXPECT_EQ(fromRawValue<ImageType>(u"Pr"_s), ImageType::print);
    EXPECT_EQ(fromRawValue<IAAPEventType>(u"international"_s), std::nullopt);
}

TEST(Vocabulary, CanonicallyEquivalentTextMatches)
{
    // Decomposed "é" (e + U+0301) matches a precomposed raw value and vice versa.
    const QString decomposed = u"T\u0075\u0308rkiye"_s;
    // The text spells ü as u followed by U+0308, which compares canonically equal to the single
    // precomposed ü.
    EXPECT_TRUE(TextServices::canonicallyEqual(decomposed, u"T\u00FCrkiye"_s));
    // When the text is canonically equal to a listed name, normalized keeps the input's own
    // composition, whereas canonical below returns the list's spelling.
    EXPECT_EQ(Country::normalized(decomposed)->rawValue(), decomposed);
    EXPECT_EQ(Country::normalized(u"Cura\u0063\u0327ao"_s)->rawValue(), u"Cura\u0063\u0327ao"_s);
}

TEST(Vocabulary, CanonicalCountryTakesTheListsSpellingAndEquivalentNamesAreOneCountry)
{
    // Each text pairs with the list's spelling it should give, or none: spaces are trimmed, case
    // is ignored, the alias "TURKEY" finds Türkiye, and unknown or blank texts give nothing.
    const QList<std::pair<QString, std::optional<QString>>> cases = {
        {u"Curac\u0327ao"_s, u"Cura\u00E7ao"_s},
        {u" Tu\u0308rkiye "_s, u"T\u00FCrkiye"_s},
        {u"TURKEY"_s, u"T\u00FCrkiye"_s},
        {u"england"_s, u"England"_s},
        {u"Atlantis"_s, std::nullopt},
        {u"  "_s, std::nullopt},
    };
    for (const auto &[text, name] : cases) {
        const std::optional<Country> country = Country::canonical(text);
        EXPECT_EQ(country ? std::optional(country->rawValue()) : std::nullopt, name) << text.toStdString();
    }

    // Equality and hashing follow canonical equivalence even for unlisted names, so the two forms
    // of the same name count as one country and collide as hash keys; case still matters, so
    // "wales" differs from "Wales".
    const Country composed(u"Atlant\u00EFs"_s);
    const Country decomposed(u"Atlanti\u0308s"_s);
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_NE(composed, Country(u"Atlantis"_s));
    EXPECT_NE(Country(u"wales"_s), Country(u"Wales"_s));
}

TEST(Vocabulary, StarPaths)
{
    // "N/A" is a path that belongs to no division and is left out of the applicable paths.
    EXPECT_EQ(fromRawValue<PSAStarPath>(u"N/A"_s), PSAStarPath::notApplicable);
    EXPECT_FALSE(applicablePaths().contains(PSAStarPath::notApplicable));
    EXPECT_EQ(division(PSAStarPath::notApplicable), std::nullopt);
    EXPECT_EQ(displayName(PSAStarPath::notApplicable), u"Not Applicable \u2014 No PSA Star Path"_s);
    // "3DD" is the raw value of both the 3D path and its division, while the path's display name
    // is "3D".
    EXPECT_EQ(fromRawValue<PSAStarPath>(u"3DD"_s), PSAStarPath::threeD);
    EXPECT_EQ(displayName(PSAStarPath::threeD), u"3D"_s);
    EXPECT_EQ(division(PSAStarPath::threeD), PSADivision::threeDD);
    EXPECT_EQ(fromRawValue<PSADivision>(u"3DD"_s), PSADivision::threeDD);

    QStringList codes;
    for (PSAStarPath path : applicablePaths())
        codes.append(rawValue(path));
    // Applicable paths come in this fixed order, nine of them, with "N/A" absent.
    EXPECT_EQ(codes, (QStringList{u"PIDC"_s, u"PIDM"_s, u"ND"_s, u"PJD"_s, u"PTDD"_s, u"PTDW"_s,
                                  u"PPDC"_s, u"PPDM"_s, u"3DD"_s}));
    // The two PID paths share one division, as do the two PTD paths and the two print paths.
    const QList<std::pair<PSAStarPath, PSADivision>> divisions = {
        {PSAStarPath::pidColour, PSADivision::pid},
        {PSAStarPath::pidMonochrome, PSADivision::pid},
        {PSAStarPath::nature, PSADivision::nd},
        {PSAStarPath::photojournalism, PSADivision::pjd},
        {PSAStarPath::photoTravelDocumentary, PSADivision::ptd},
        {PSAStarPath::photoTravelWorldInFocus, PSADivision::ptd},
        {PSAStarPath::printColour, PSADivision::ppd},
        {PSAStarPath::printMonochrome, PSADivision::ppd},
    };
    for (const auto &[path, expected] : divisions)
        EXPECT_EQ(division(path), expected) << rawValue(path).toStdString();
}

TEST(Vocabulary, CaseOrders)
{
    // Both lists hold 15 statuses; sorting the picker's order by the enumeration gives exactly
    // allCases, so the picker holds each status once, just in another order, ending at diploma
    // rather than rejected.
    ASSERT_EQ(allCases<EntryStatus>().size(), 15);
    EXPECT_EQ(allCases<EntryStatus>().last(), EntryStatus::rejected);
    ASSERT_EQ(resultPickerOrder().size(), 15);
    EXPECT_EQ(resultPickerOrder().last(), EntryStatus::diploma);
    QList<EntryStatus> sortedPicker = resultPickerOrder();
    std::sort(sortedPicker.begin(), sortedPicker.end());
    EXPECT_EQ(sortedPicker, allCases<EntryStatus>());
    EXPECT_EQ(allCases<EntryClass>().size(), 11);
    EXPECT_EQ(rawValue(allCases<EntryClass>().last()), u"Other"_s);
}

TEST(Country, CanonicalList)
{
    const QList<Country> &all = Country::allCases();
    // 253 names from Afghanistan to Zimbabwe; Türkiye sits between Tunisia and Turkmenistan,
    // sorted as if ü were u, and the United Kingdom is not one of them.
    ASSERT_EQ(all.size(), 253);
    EXPECT_EQ(all.first().rawValue(), u"Afghanistan"_s);
    EXPECT_EQ(all.last().rawValue(), u"Zimbabwe"_s);
    const qsizetype turkiye = all.indexOf(Country(u"T\u00FCrkiye"_s));
    ASSERT_GT(turkiye, 0);
    EXPECT_EQ(all[turkiye - 1].rawValue(), u"Tunisia"_s);
    EXPECT_EQ(all[turkiye + 1].rawValue(), u"Turkmenistan"_s);
    EXPECT_FALSE(all.contains(Country(u"United Kingdom"_s)));
}

TEST(Country, Normalization)
{
    // Tabs, newlines and spaces are trimmed and case ignored; accents are folded both ways, so
    // "curacao" gains its ç while "Åland Islands" loses its Å to match the list's spelling;
    // aliases map to the list's names, such as "taiwan" to Chinese Taipei.
    const QList<std::pair<QString, QString>> cases = {
        {u"England"_s, u"England"_s},
        {u"  england  "_s, u"England"_s},
        {u"\tENGLAND\n"_s, u"England"_s},
        {u" usa "_s, u"United States"_s},
        {u"Usa"_s, u"United States"_s},
        {u"USA"_s, u"United States"_s},
        {u"TURKEY"_s, u"T\u00FCrkiye"_s},
        {u"turkiye"_s, u"T\u00FCrkiye"_s},
        {u"Turkiye"_s, u"T\u00FCrkiye"_s},
        {u"curacao"_s, u"Cura\u00E7ao"_s},
        {u"saint barthelemy"_s, u"Saint Barth\u00E9lemy"_s},
        {u"\u00C5land Islands"_s, u"Aland Islands"_s},
        {u"south korea"_s, u"Republic of Korea"_s},
        {u"macau"_s, u"Macao S.A.R., China"_s},
        {u"taiwan"_s, u"Chinese Taipei"_s},
    };
    for (const auto &[input, expected] : cases) {
        const auto country = Country::normalized(input);
        ASSERT_TRUE(country.has_value()) << input.toStdString();
        EXPECT_EQ(country->rawValue(), expected) << input.toStdString();
    }
    // Dotted "U.S.A.", both names for the United Kingdom, blanks and the names outside the list
    // all give none.
    for (const QString &input : {u"Atlantis"_s, QString(), u" \n\t "_s, u"U.S.A."_s, u"United Kingdom"_s,
                                 u"UK"_s, u"Svalbard and Jan Mayen"_s, u"Guadeloupe"_s}) {
        EXPECT_EQ(Country::normalized(input), std::nullopt) << input.toStdString();
    }
}

TEST(Country, DecodingKeepsUnknownNames)
{
    // decoded always returns a country: an unknown name is kept, a blank one becomes empty and a
    // known one is trimmed and takes the list's case, whereas the constructor keeps its text
    // exactly as given.
    EXPECT_EQ(Country::decoded(u"Atlantis"_s).rawValue(), u"Atlantis"_s);
    EXPECT_EQ(Country::decoded(u"   "_s).rawValue(), QString());
    EXPECT_EQ(Country::decoded(u" wales "_s).rawValue(), u"Wales"_s);
    EXPECT_EQ(Country(u"england"_s).rawValue(), u"england"_s);
}

} // namespace
