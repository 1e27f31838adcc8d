/*
 * Defines the stored text of each case of every stored enumeration, the case lists that
 * fromRawValue and its callers search, and helpers for the result picker and the PSA star paths.
 * The raw values are what the store holds: fromRawValue only matches these texts, so changing one
 * leaves records saved with the old text unmatched. The order of each allCases list matters, since
 * fromRawValue returns the first matching case and applicablePaths drops the first star path.
 * Every list is a function-local static, built once on first call and returned by reference.
 */
#include "models/Vocabulary.h"

QString rawValue(EntryStatus value)
{
    switch (value) {
    case EntryStatus::pending: return QStringLiteral("Pending");
    case EntryStatus::iaapGoldMedal: return QStringLiteral("IAAP Gold Medal");
    case EntryStatus::fiapGoldMedal: return QStringLiteral("FIAP Gold Medal");
    case EntryStatus::iaapSilverMedal: return QStringLiteral("IAAP Silver Medal");
    case EntryStatus::fiapSilverMedal: return QStringLiteral("FIAP Silver Medal");
    case EntryStatus::iaapBronzeMedal: return QStringLiteral("IAAP Bronze Medal");
    case EntryStatus::fiapBronzeMedal: return QStringLiteral("FIAP Bronze Medal");
    case EntryStatus::trophy: return QStringLiteral("Trophy");
    case EntryStatus::iaapRibbon: return QStringLiteral("IAAP Ribbon");
    case EntryStatus::fiapRibbon: return QStringLiteral("FIAP Ribbon");
    // The stored text includes the parenthesised words, so an entry stored as "HM" alone does not
    // match this case.
    case EntryStatus::honourableMention: return QStringLiteral("HM (Honourable Mention)");
    case EntryStatus::certificate: return QStringLiteral("Certificate");
    case EntryStatus::diploma: return QStringLiteral("Diploma");
    case EntryStatus::acceptance: return QStringLiteral("Acceptance");
    case EntryStatus::rejected: return QStringLiteral("Rejected");
    }
    // Reached only for a value outside the listed cases; the empty text it gives equals no case's
    // raw value.
    return {};
}

QString rawValue(EntryClass value)
{
    switch (value) {
    case EntryClass::openColour: return QStringLiteral("Open Colour");
    case EntryClass::openMono: return QStringLiteral("Open Mono");
    case EntryClass::nature: return QStringLiteral("Nature");
    case EntryClass::portrait: return QStringLiteral("Portrait");
    case EntryClass::scapes: return QStringLiteral("Scapes");
    case EntryClass::photojournalism: return QStringLiteral("Photojournalism");
    case EntryClass::creative: return QStringLiteral("Creative");
    case EntryClass::people: return QStringLiteral("People");
    case EntryClass::architecture: return QStringLiteral("Architecture");
    case EntryClass::street: return QStringLiteral("Street");
    case EntryClass::other: return QStringLiteral("Other");
    }
    return {};
}

QString rawValue(PSADivision value)
{
    switch (value) {
    // "ND", "PJD" and "3DD" are also PSAStarPath raw values; lookups are per enum, so they never
    // clash, but a text alone does not say which enum it names.
    case PSADivision::pid: return QStringLiteral("PID");
    case PSADivision::nd: return QStringLiteral("ND");
    case PSADivision::pjd: return QStringLiteral("PJD");
    case PSADivision::ptd: return QStringLiteral("PTD");
    case PSADivision::ppd: return QStringLiteral("PPD");
    case PSADivision::threeDD: return QStringLiteral("3DD");
    }
    return {};
}

QString rawValue(PSAStarPath value)
{
    switch (value) {
    case PSAStarPath::notApplicable: return QStringLiteral("N/A");
    case PSAStarPath::pidColour: return QStringLiteral("PIDC");
    case PSAStarPath::pidMonochrome: return QStringLiteral("PIDM");
    case PSAStarPath::nature: return QStringLiteral("ND");
    case PSAStarPath::photojournalism: return QStringLiteral("PJD");
    case PSAStarPath::photoTravelDocumentary: return QStringLiteral("PTDD");
    case PSAStarPath::photoTravelWorldInFocus: return QStringLiteral("PTDW");
    case PSAStarPath::printColour: return QStringLiteral("PPDC");
    case PSAStarPath::printMonochrome: return QStringLiteral("PPDM");
    case PSAStarPath::threeD: return QStringLiteral("3DD");
    }
    return {};
}

QString rawValue(ImageType value)
{
    switch (value) {
    // Matching is case-sensitive, so "PR" or "pi" match neither case.
    case ImageType::projectedImage: return QStringLiteral("PI");
    case ImageType::print: return QStringLiteral("Pr");
    }
    return {};
}

QString rawValue(IAAPEventType value)
{
    switch (value) {
    // With no raw value empty, an empty scope text matches no case; SalonModel stores it for none.
    case IAAPEventType::international: return QStringLiteral("International");
    case IAAPEventType::national: return QStringLiteral("National");
    case IAAPEventType::interclub: return QStringLiteral("Interclub");
    case IAAPEventType::club: return QStringLiteral("Club");
    }
    return {};
}

template <>
const QList<EntryStatus> &allCases<EntryStatus>()
{
    // 15 cases, each with its own raw value, so every case is the first and only match for its
    // text in entryStatusFromRawValue's table.
    static const QList<EntryStatus> cases = {
        EntryStatus::pending,         EntryStatus::iaapGoldMedal,   EntryStatus::fiapGoldMedal,
        EntryStatus::iaapSilverMedal, EntryStatus::fiapSilverMedal, EntryStatus::iaapBronzeMedal,
        EntryStatus::fiapBronzeMedal, EntryStatus::trophy,          EntryStatus::iaapRibbon,
        EntryStatus::fiapRibbon,      EntryStatus::honourableMention, EntryStatus::certificate,
        EntryStatus::diploma,         EntryStatus::acceptance,      EntryStatus::rejected,
    };
    return cases;
}

template <>
const QList<EntryClass> &allCases<EntryClass>()
{
    // 11 cases, in the order a fromRawValue search tries them.
    static const QList<EntryClass> cases = {
        EntryClass::openColour, EntryClass::openMono,        EntryClass::nature,
        EntryClass::portrait,   EntryClass::scapes,          EntryClass::photojournalism,
        EntryClass::creative,   EntryClass::people,          EntryClass::architecture,
        EntryClass::street,     EntryClass::other,
    };
    return cases;
}

template <>
const QList<PSADivision> &allCases<PSADivision>()
{
    static const QList<PSADivision> cases = {PSADivision::pid, PSADivision::nd,  PSADivision::pjd,
                                             PSADivision::ptd, PSADivision::ppd, PSADivision::threeDD};
    return cases;
}

template <>
const QList<PSAStarPath> &allCases<PSAStarPath>()
{
    // notApplicable must stay first: applicablePaths drops the first element.
    static const QList<PSAStarPath> cases = {
        PSAStarPath::notApplicable,          PSAStarPath::pidColour,
        PSAStarPath::pidMonochrome,          PSAStarPath::nature,
        PSAStarPath::photojournalism,        PSAStarPath::photoTravelDocumentary,
        PSAStarPath::photoTravelWorldInFocus, PSAStarPath::printColour,
        PSAStarPath::printMonochrome,        PSAStarPath::threeD,
    };
    return cases;
}

template <>
const QList<ImageType> &allCases<ImageType>()
{
    static const QList<ImageType> cases = {ImageType::projectedImage, ImageType::print};
    return cases;
}

template <>
const QList<IAAPEventType> &allCases<IAAPEventType>()
{
    static const QList<IAAPEventType> cases = {IAAPEventType::international, IAAPEventType::national,
                                               IAAPEventType::interclub, IAAPEventType::club};
    return cases;
}

// The same 15 results as allCases, regrouped for the picker: pending, acceptance and rejected,
// then the IAAP awards, then FIAP and the rest. A new case has to be added here as well as in
// allCases, or this list will lack it.
const QList<EntryStatus> &resultPickerOrder()
{
    static const QList<EntryStatus> order = {
        EntryStatus::pending,         EntryStatus::acceptance,      EntryStatus::rejected,
        EntryStatus::iaapGoldMedal,   EntryStatus::iaapSilverMedal, EntryStatus::iaapBronzeMedal,
        EntryStatus::iaapRibbon,      EntryStatus::fiapGoldMedal,   EntryStatus::fiapSilverMedal,
        EntryStatus::fiapBronzeMedal, EntryStatus::trophy,          EntryStatus::fiapRibbon,
        EntryStatus::honourableMention, EntryStatus::certificate,   EntryStatus::diploma,
    };
    return order;
}

// Longer names for forms; they play no part in how stored texts are read, which goes by rawValue
// only.
QString displayName(PSAStarPath path)
{
    switch (path) {
    case PSAStarPath::notApplicable: return QStringLiteral("Not Applicable \u2014 No PSA Star Path");
    case PSAStarPath::pidColour: return QStringLiteral("PID Colour");
    case PSAStarPath::pidMonochrome: return QStringLiteral("PID Monochrome");
    case PSAStarPath::nature: return QStringLiteral("Nature");
    case PSAStarPath::photojournalism: return QStringLiteral("Photojournalism");
    case PSAStarPath::photoTravelDocumentary: return QStringLiteral("PTD Documentary");
    case PSAStarPath::photoTravelWorldInFocus: return QStringLiteral("PTD World in Focus");
    case PSAStarPath::printColour: return QStringLiteral("PPD Colour");
    case PSAStarPath::printMonochrome: return QStringLiteral("PPD Monochrome");
    case PSAStarPath::threeD: return QStringLiteral("3D");
    }
    return {};
}

const QList<PSAStarPath> &applicablePaths()
{
    // mid(1) skips index 0, notApplicable, giving the 9 real paths in declaration order.
    static const QList<PSAStarPath> paths = allCases<PSAStarPath>().mid(1);
    return paths;
}

// Two paths map to each of pid, ptd and ppd, one to each of nd, pjd and threeDD, and notApplicable
// to none; for example printMonochrome gives ppd.
std::optional<PSADivision> division(PSAStarPath path)
{
    switch (path) {
    case PSAStarPath::notApplicable: return std::nullopt;
    case PSAStarPath::pidColour:
    case PSAStarPath::pidMonochrome: return PSADivision::pid;
    case PSAStarPath::nature: return PSADivision::nd;
    case PSAStarPath::photojournalism: return PSADivision::pjd;
    case PSAStarPath::photoTravelDocumentary:
    case PSAStarPath::photoTravelWorldInFocus: return PSADivision::ptd;
    case PSAStarPath::printColour:
    case PSAStarPath::printMonochrome: return PSADivision::ppd;
    case PSAStarPath::threeD: return PSADivision::threeDD;
    }
    // Reached only for a value outside the listed cases.
    return std::nullopt;
}
