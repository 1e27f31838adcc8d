/*
 * Tests the FIAP support helpers: how the next distinction target is picked, how the awarded
 * distinction is read from settings, the form-sex raw values, and how country text maps to a
 * workbook name and a code. Each test stands alone. The settings test keeps its values in a file
 * inside a temporary folder, so nothing outlives the test.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "documents/FIAPDossierSupport.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(FIAPDossierSupport, NextApplicationTarget)
{
    // The expected results pin how the awarded and the requested levels combine: a request can be
    // lowered (efiap with none awarded gives nfiap), kept (afiap from none or from nfiap), or
    // raised past the request once the awarded level is already beyond it (efiapPlatinum with
    // nfiap gives efiapDiamond1).
    EXPECT_EQ(nextApplicationTarget(FIAPDistinction::none, FIAPDistinction::afiap), FIAPDistinction::afiap);
    EXPECT_EQ(nextApplicationTarget(FIAPDistinction::none, FIAPDistinction::efiap), FIAPDistinction::nfiap);
    EXPECT_EQ(nextApplicationTarget(FIAPDistinction::none, FIAPDistinction::nfiap), FIAPDistinction::nfiap);
    EXPECT_EQ(nextApplicationTarget(FIAPDistinction::nfiap, FIAPDistinction::afiap), FIAPDistinction::afiap);
    EXPECT_EQ(nextApplicationTarget(FIAPDistinction::efiapPlatinum, FIAPDistinction::nfiap),
              FIAPDistinction::efiapDiamond1);
    // Above efiapDiamond8 no further target exists, so no value is returned.
    EXPECT_EQ(nextApplicationTarget(FIAPDistinction::efiapDiamond8, FIAPDistinction::nfiap), std::nullopt);
}

TEST(FIAPDossierSupport, AwardedDistinctionFromSettings)
{
    QTemporaryDir folder;
    // QTemporaryDir removes its folder when it goes out of scope, and the defaults file with it.
    UserDefaults defaults(folder.filePath(u"defaults.conf"_s));
    const QString key = u"settings.photographer.fiap.awardedDistinction"_s;
    // A key that was never written reads as none.
    EXPECT_EQ(awardedFromSettings(defaults), FIAPDistinction::none);
    defaults.setString(key, u"EFIAP"_s);
    // The plain text "EFIAP" is not a stored raw value, so it falls back to none; only the enum's
    // own raw value (next line) round-trips.
    EXPECT_EQ(awardedFromSettings(defaults), FIAPDistinction::none);
    defaults.setString(key, rawValue(FIAPDistinction::efiapGold));
    EXPECT_EQ(awardedFromSettings(defaults), FIAPDistinction::efiapGold);
}

TEST(FIAPDossierSupport, FormSex)
{
    EXPECT_EQ(fromRawValue<FIAPFormSex>(u"male"_s), std::nullopt);
    // Raw values match by exact case, so "male" is rejected and "Male" is accepted.
    EXPECT_EQ(fromRawValue<FIAPFormSex>(u"Male"_s), FIAPFormSex::male);
    EXPECT_EQ(rawValue(allCases<FIAPFormSex>().first()), u"Not specified"_s);
}

TEST(FIAPDossierSupport, CountryNamesAndCodes)
{
    struct Case {
        QString text;
        std::optional<QString> name;
        std::optional<QString> code;
    };
    // The name and the code are separate lookups that can disagree: "United Kingdom" gets a code
    // but no unambiguous name, and "Albania" gets a name but no code. Surrounding blanks and
    // letter case are forgiven for "England", while abbreviations and lower-case "united kingdom"
    // find nothing.
    const QList<Case> cases = {
        {u"  England\n"_s, u"England"_s, u"826"_s},
        {u"england"_s, u"England"_s, u"826"_s},
        {u"UK"_s, std::nullopt, std::nullopt},
        {u"u.K."_s, std::nullopt, std::nullopt},
        {u"uk"_s, std::nullopt, std::nullopt},
        {u"United Kingdom"_s, std::nullopt, u"826"_s},
        {u"united kingdom"_s, std::nullopt, std::nullopt},
        {u"Taiwan"_s, u"Chinese Taipei"_s, u"158"_s},
        {u"turkey"_s, u"T\u00FCrkiye"_s, u"792"_s},
        // The list's own spelling, also for a decomposed name.
        {u"Tu\u0308rkiye"_s, u"T\u00FCrkiye"_s, u"792"_s},
        {u"Albania"_s, u"Albania"_s, std::nullopt},
        {u"Atlantis"_s, std::nullopt, std::nullopt},
        {u"   "_s, std::nullopt, std::nullopt},
        {u"Afghanistan"_s, u"Afghanistan"_s, u"004"_s},
    };
    for (const Case &c : cases) {
        // Streaming the input text labels each failed expectation with the case that caused it.
        EXPECT_EQ(FIAPDossierGenerator::unambiguousCountryName(c.text), c.name) << c.text.toStdString();
        EXPECT_EQ(FIAPDossierGenerator::officialCountryCode(c.text), c.code) << c.text.toStdString();
    }
    // Pins the size of the code list, so any added or dropped entry breaks this test.
    EXPECT_EQ(FIAPDossierGenerator::officialCountryCodes().size(), 89);
}

} // namespace
