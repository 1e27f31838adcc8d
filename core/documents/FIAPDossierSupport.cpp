/*
 * Holds the lookups that the dossier and the screens share: the stored text and case list of the
 * form sex, the next rung on the allCases<FIAPDistinction> ladder, the awarded distinction read
 * from user defaults, and the country checks for the official workbook. unambiguousCountryName and
 * officialCountryCode are separate tests. Validation needs both to pass for the application
 * country, so a name that has a code in the table can still be refused. The country table is built
 * once and only read after that. templatePath looks the workbook up among the compiled-in Qt
 * resources.
 */
#include "documents/FIAPDossierSupport.h"

#include <QFile>

#include "models/Country.h"
#include "platform/TextServices.h"
#include "platform/UserDefaults.h"

// These texts are the stored form of each case. A value outside the three enumerators falls
// through the switch and gives an empty string.
QString rawValue(FIAPFormSex value)
{
    switch (value) {
    case FIAPFormSex::notSpecified: return QStringLiteral("Not specified");
    case FIAPFormSex::male: return QStringLiteral("Male");
    case FIAPFormSex::female: return QStringLiteral("Female");
    }
    return {};
}

// The cases come in declaration order. The list is built on the first call, and every later call
// returns the same reference.
template <>
const QList<FIAPFormSex> &allCases<FIAPFormSex>()
{
    static const QList<FIAPFormSex> cases = {FIAPFormSex::notSpecified, FIAPFormSex::male, FIAPFormSex::female};
    return cases;
}

// None is handled first, so its own position in the ladder list never matters. For any other award
// the position comes from indexOf and the following case is returned, so the ladder order is
// whatever allCases<FIAPDistinction> lists.
std::optional<FIAPDistinction> nextApplicationTarget(FIAPDistinction awarded, FIAPDistinction firstApplicationTarget)
{
    if (awarded == FIAPDistinction::none)
        return firstApplicationTarget == FIAPDistinction::afiap ? FIAPDistinction::afiap : FIAPDistinction::nfiap;
    const QList<FIAPDistinction> &ladder = allCases<FIAPDistinction>();
    const qsizetype index = ladder.indexOf(awarded);
    // index < 0 covers an award that is missing from the list, and index + 1 >= size covers the
    // last rung.
    if (index < 0 || index + 1 >= ladder.size())
        return std::nullopt;
    return ladder.at(index + 1);
}

FIAPDistinction awardedFromSettings(const UserDefaults &defaults)
{
    // An absent key yields the text "No Distinction", which goes through the same fromRawValue
    // parse as a stored text. Any text that the parse rejects yields none.
    const QString stored =
        defaults.string(QStringLiteral("settings.photographer.fiap.awardedDistinction"), QStringLiteral("No Distinction"));
    return fromRawValue<FIAPDistinction>(stored).value_or(FIAPDistinction::none);
}

namespace FIAPDossierGenerator {

std::optional<QString> unambiguousCountryName(const QString &text)
{
    // Trimming first makes "  UK " hit the same refusal as "UK", and makes a whitespace-only text
    // count as blank.
    const QString trimmed = TextServices::trimmed(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QString lower = trimmed.toLower();
    // The United Kingdom spellings are refused before Country::canonical is asked, so no canonical
    // form it might give them can get through.
    if (lower == u"u.k." || lower == u"uk" || lower == u"united kingdom")
        return std::nullopt;
    // The returned name is the canonical raw value from Country, not the caller's spelling.
    if (auto country = Country::canonical(trimmed))
        return country->rawValue();
    return std::nullopt;
}

// Keys are exact names, and several share one code: England, Scotland, Wales, Northern Ireland and
// both United Kingdom names share "826", Taiwan and Chinese Taipei share "158", and Turkey and
// Türkiye share "792". Lookups are case-sensitive hash lookups, so the order of the entries
// carries no meaning.
const QHash<QString, QString> &officialCountryCodes()
{
    // A function-local static is built exactly once, even with concurrent first callers.
    static const QHash<QString, QString> codes = {
        {QStringLiteral("Afghanistan"), QStringLiteral("004")},
        {QStringLiteral("India"), QStringLiteral("356")},
        {QStringLiteral("Romania"), QStringLiteral("642")},
        {QStringLiteral("Argentina"), QStringLiteral("032")},
        {QStringLiteral("Indonesia"), QStringLiteral("360")},
        {QStringLiteral("San Marino"), QStringLiteral("674")},
        {QStringLiteral("Australia"), QStringLiteral("036")},
        {QStringLiteral("Iran"), QStringLiteral("364")},
        {QStringLiteral("Saudi Arabia"), QStringLiteral("682")},
        {QStringLiteral("Austria"), QStringLiteral("040")},
        {QStringLiteral("Iraq"), QStringLiteral("368")},
        {QStringLiteral("Scotland"), QStringLiteral("826")},
        {QStringLiteral("Bahrain"), QStringLiteral("048")},
        {QStringLiteral("Ireland"), QStringLiteral("372")},
        {QStringLiteral("Serbia"), QStringLiteral("688")},
        {QStringLiteral("Bangladesh"), QStringLiteral("050")},
        {QStringLiteral("Isle of Man"), QStringLiteral("833")},
        {QStringLiteral("Singapore"), QStringLiteral("702")},
        {QStringLiteral("Belgium"), QStringLiteral("056")},
        {QStringLiteral("Israel"), QStringLiteral("376")},
        {QStringLiteral("Slovakia"), QStringLiteral("703")},
        {QStringLiteral("Bosnia and Herzegovina"), QStringLiteral("070")},
        {QStringLiteral("Italy"), QStringLiteral("380")},
        {QStringLiteral("Slovenia"), QStringLiteral("705")},
        {QStringLiteral("Brazil"), QStringLiteral("076")},
        {QStringLiteral("Japan"), QStringLiteral("392")},
        {QStringLiteral("South Africa"), QStringLiteral("710")},
        {QStringLiteral("Bulgaria"), QStringLiteral("100")},
        {QStringLiteral("Jersey"), QStringLiteral("832")},
        {QStringLiteral("Republic of Korea"), QStringLiteral("410")},
        {QStringLiteral("Canada"), QStringLiteral("124")},
        {QStringLiteral("Kuwait"), QStringLiteral("414")},
        {QStringLiteral("South Korea"), QStringLiteral("410")},
        {QStringLiteral("Chile"), QStringLiteral("152")},
        {QStringLiteral("Latvia"), QStringLiteral("428")},
        {QStringLiteral("Spain"), QStringLiteral("724")},
        {QStringLiteral("China"), QStringLiteral("156")},
        {QStringLiteral("Luxembourg"), QStringLiteral("442")},
        {QStringLiteral("Sri Lanka"), QStringLiteral("144")},
        {QStringLiteral("Croatia"), QStringLiteral("191")},
        {QStringLiteral("Macao S.A.R., China"), QStringLiteral("446")},
        {QStringLiteral("Sweden"), QStringLiteral("752")},
        {QStringLiteral("Cuba"), QStringLiteral("192")},
        {QStringLiteral("Macau"), QStringLiteral("446")},
        {QStringLiteral("Switzerland"), QStringLiteral("756")},
        {QStringLiteral("Cyprus"), QStringLiteral("196")},
        {QStringLiteral("Malaysia"), QStringLiteral("458")},
        {QStringLiteral("Chinese Taipei"), QStringLiteral("158")},
        {QStringLiteral("Czech Republic"), QStringLiteral("203")},
        {QStringLiteral("Malta"), QStringLiteral("470")},
        {QStringLiteral("Taiwan"), QStringLiteral("158")},
        {QStringLiteral("Denmark"), QStringLiteral("208")},
        {QStringLiteral("Moldova"), QStringLiteral("498")},
        {QStringLiteral("Thailand"), QStringLiteral("764")},
        {QStringLiteral("Egypt"), QStringLiteral("818")},
        {QStringLiteral("Montenegro"), QStringLiteral("499")},
        {QStringLiteral("Türkiye"), QStringLiteral("792")},
        {QStringLiteral("England"), QStringLiteral("826")},
        {QStringLiteral("Morocco"), QStringLiteral("504")},
        {QStringLiteral("Turkey"), QStringLiteral("792")},
        {QStringLiteral("Estonia"), QStringLiteral("233")},
        {QStringLiteral("Netherlands"), QStringLiteral("528")},
        {QStringLiteral("Ukraine"), QStringLiteral("804")},
        {QStringLiteral("Finland"), QStringLiteral("246")},
        {QStringLiteral("New Zealand"), QStringLiteral("554")},
        {QStringLiteral("United Arab Emirates"), QStringLiteral("784")},
        {QStringLiteral("France"), QStringLiteral("250")},
        {QStringLiteral("North Macedonia"), QStringLiteral("807")},
        {QStringLiteral("United Kingdom"), QStringLiteral("826")},
        {QStringLiteral("Georgia"), QStringLiteral("268")},
        {QStringLiteral("Northern Ireland"), QStringLiteral("826")},
        {QStringLiteral("United Kingdom of Great Britain and Northern Ireland"), QStringLiteral("826")},
        {QStringLiteral("Germany"), QStringLiteral("276")},
        {QStringLiteral("Norway"), QStringLiteral("578")},
        {QStringLiteral("United States"), QStringLiteral("840")},
        {QStringLiteral("Greece"), QStringLiteral("300")},
        {QStringLiteral("Oman"), QStringLiteral("512")},
        {QStringLiteral("USA"), QStringLiteral("840")},
        {QStringLiteral("Guernsey"), QStringLiteral("831")},
        {QStringLiteral("Pakistan"), QStringLiteral("586")},
        {QStringLiteral("Uzbekistan"), QStringLiteral("860")},
        {QStringLiteral("Hong Kong"), QStringLiteral("344")},
        {QStringLiteral("Poland"), QStringLiteral("616")},
        {QStringLiteral("Vietnam"), QStringLiteral("704")},
        {QStringLiteral("Hungary"), QStringLiteral("348")},
        {QStringLiteral("Portugal"), QStringLiteral("620")},
        {QStringLiteral("Wales"), QStringLiteral("826")},
        {QStringLiteral("Iceland"), QStringLiteral("352")},
        {QStringLiteral("Qatar"), QStringLiteral("634")},
    };
    return codes;
}

std::optional<QString> officialCountryCode(const QString &text)
{
    // Example: " Turkey " trims to "Turkey" and is found directly, giving "792". "turkey" misses
    // the exact lookup and succeeds only if Country::normalized resolves it to a country whose
    // composed canonical name is a key.
    const QString trimmed = TextServices::trimmed(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    const QHash<QString, QString> &codes = officialCountryCodes();
    // An exact key wins before any normalisation, so table spellings that Country does not know
    // still resolve.
    if (auto exact = codes.constFind(trimmed); exact != codes.constEnd())
        return exact.value();
    const auto country = Country::normalized(trimmed);
    if (!country)
        return std::nullopt;
    // The canonical name may come back in the caller's decomposed spelling; the table is composed.
    const QString canonicalName = country->rawValue().normalized(QString::NormalizationForm_C);
    // A canonical name that is missing from the table gives none, so a country outside the
    // workbook's list is refused.
    if (auto canonical = codes.constFind(canonicalName); canonical != codes.constEnd())
        return canonical.value();
    return std::nullopt;
}

std::optional<QString> templatePath()
{
    // This is a Qt resource path, so the file exists only when it is compiled into the
    // application's resources, and QFile::exists checks that at run time.
    const QString path = QStringLiteral(":/templates/FIAP_Catergory_A_2026.xlsx");
    if (!QFile::exists(path))
        return std::nullopt;
    return path;
}

} // namespace FIAPDossierGenerator
