/*
 * Gives the audit's enums their display texts and full case lists, and gives an excluded record
 * its identity. Each rawValue is a sentence or label shown to the user. Each allCases list follows
 * the enum's declaration order; for exclusion reasons, that is the order in which the reasons are
 * checked.
 */
#include "engines/FIAPAudit.h"

#include "models/EntryModel.h"

// These are display texts only. The switch covers every enumerator, so the final empty return is
// reached only for a value outside the enum.
QString rawValue(FIAPExclusionReason value)
{
    switch (value) {
    case FIAPExclusionReason::notAccepted: return QStringLiteral("Entry is pending or rejected");
    case FIAPExclusionReason::missingSalon: return QStringLiteral("No salon is linked");
    case FIAPExclusionReason::noFIAPPatronage: return QStringLiteral("Salon does not have FIAP patronage");
    case FIAPExclusionReason::missingCountry: return QStringLiteral("Salon country is missing");
    case FIAPExclusionReason::missingImage: return QStringLiteral("No image is linked");
    case FIAPExclusionReason::missingImageTitle: return QStringLiteral("Image title is missing");
    }
    return {};
}

template <>
const QList<FIAPExclusionReason> &allCases<FIAPExclusionReason>()
{
    // Built once and returned by reference. When a reason is added to the enum, it must be added
    // here too, or callers that walk the cases will miss it.
    static const QList<FIAPExclusionReason> cases = {
        FIAPExclusionReason::notAccepted,    FIAPExclusionReason::missingSalon,
        FIAPExclusionReason::noFIAPPatronage, FIAPExclusionReason::missingCountry,
        FIAPExclusionReason::missingImage,   FIAPExclusionReason::missingImageTitle,
    };
    return cases;
}

QString FIAPExcludedRecord::id() const
{
    // A record without an entry has an empty id, so any two such records share one identity.
    return entry ? entry->id() : QString();
}

// Labels for the three severities, lowest first. A value outside the enum falls through to an
// empty text.
QString rawValue(FIAPValidationSeverity value)
{
    switch (value) {
    case FIAPValidationSeverity::info: return QStringLiteral("Information");
    case FIAPValidationSeverity::warning: return QStringLiteral("Warning");
    case FIAPValidationSeverity::error: return QStringLiteral("Error");
    }
    return {};
}

template <>
const QList<FIAPValidationSeverity> &allCases<FIAPValidationSeverity>()
{
    static const QList<FIAPValidationSeverity> cases = {
        FIAPValidationSeverity::info, FIAPValidationSeverity::warning, FIAPValidationSeverity::error};
    return cases;
}
