/*
 * Ranks entries on the UKICPG ladder by counting acceptances and awards at UKICPG-patronised
 * salons. An entry counts when its salon has that patronage and its result is neither pending nor
 * rejected. Every counted entry is an acceptance, and an award result also adds an award. status()
 * totals both counts and walks ladder() for the last step met and the first step not met.
 * qualifyingEntries() uses the same test.
 */
#include "engines/UKICPGEngine.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"

namespace {

// A null salon is treated as not patronised, and the salon is checked before the result.
bool isQualifying(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    if (salon == nullptr || !salon->hasUKICPGPatronage())
        return false;
    const EntryStatus result = entry.status();
    return result != EntryStatus::pending && result != EntryStatus::rejected;
}

// The same results that IAAP treats as awards: IAAP and FIAP medals and ribbons, honourable
// mentions and diplomas.
bool isAward(EntryStatus result)
{
    switch (result) {
    case EntryStatus::iaapGoldMedal:
    case EntryStatus::fiapGoldMedal:
    case EntryStatus::iaapSilverMedal:
    case EntryStatus::fiapSilverMedal:
    case EntryStatus::iaapBronzeMedal:
    case EntryStatus::fiapBronzeMedal:
    case EntryStatus::iaapRibbon:
    case EntryStatus::fiapRibbon:
    case EntryStatus::honourableMention:
    case EntryStatus::diploma: return true;
    default:
        // Trophy, certificate and acceptance count as acceptances only.
        return false;
    }
}

} // namespace

QString rawValue(UKICPGLevel value)
{
    switch (value) {
    case UKICPGLevel::unranked: return QStringLiteral("Unranked");
    case UKICPGLevel::level1: return QStringLiteral("Novice (L1)");
    case UKICPGLevel::level2: return QStringLiteral("Proficient (L2)");
    case UKICPGLevel::level3: return QStringLiteral("Veteran (L3)");
    case UKICPGLevel::level4: return QStringLiteral("Expert (L4)");
    case UKICPGLevel::level5: return QStringLiteral("Paragon (L5)");
    case UKICPGLevel::level6: return QStringLiteral("Master (L6)");
    case UKICPGLevel::level7: return QStringLiteral("Grand Master (L7)");
    case UKICPGLevel::level8: return QStringLiteral("Legend (L8)");
    case UKICPGLevel::level9: return QStringLiteral("Super Hero (L9)");
    case UKICPGLevel::level10: return QStringLiteral("God Like (L10)");
    }
    return {};
}

template <> const QList<UKICPGLevel> &allCases<UKICPGLevel>()
{
    static const QList<UKICPGLevel> cases = {
        UKICPGLevel::unranked, UKICPGLevel::level1, UKICPGLevel::level2,  UKICPGLevel::level3,
        UKICPGLevel::level4,   UKICPGLevel::level5, UKICPGLevel::level6,  UKICPGLevel::level7,
        UKICPGLevel::level8,   UKICPGLevel::level9, UKICPGLevel::level10,
    };
    return cases;
}

std::optional<QString> postNominalLetters(UKICPGLevel value)
{
    if (value == UKICPGLevel::unranked)
        return std::nullopt;
    // The number is the enumerator's underlying value, so these letters depend on the enum's
    // declared values.
    return QStringLiteral("UKICPG-%1").arg(static_cast<int>(value));
}

namespace UKICPGEngine {

const QList<UKICPGRequirement> &ladder()
{
    // Each step is {level, acceptances, awards}. Neither count falls from one step to the next, so
    // the steps that are met form a prefix.
    static const QList<UKICPGRequirement> steps = {
        {UKICPGLevel::level1, 10, 0},      {UKICPGLevel::level2, 25, 1},   {UKICPGLevel::level3, 50, 5},
        {UKICPGLevel::level4, 100, 10},    {UKICPGLevel::level5, 200, 20}, {UKICPGLevel::level6, 300, 30},
        {UKICPGLevel::level7, 400, 40},    {UKICPGLevel::level8, 500, 50}, {UKICPGLevel::level9, 750, 75},
        {UKICPGLevel::level10, 1000, 100},
    };
    return steps;
}

QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        if (entry != nullptr && isQualifying(*entry))
            result.append(entry);
    }
    return result;
}

UKICPGStatus status(const QList<EntryModel *> &entries)
{
    UKICPGStatus result;
    for (const EntryModel *entry : entries) {
        if (entry == nullptr || !isQualifying(*entry))
            continue;
        // An award is also an acceptance, so totalAwards never exceeds totalAcceptances.
        ++result.totalAcceptances;
        if (isAward(entry->status()))
            ++result.totalAwards;
    }
    // Example: 60 acceptances and 4 awards meet level 2 (25, 1) but not level 3 (50, 5). The level
    // is then Proficient (L2) and the next step is level 3.
    for (const UKICPGRequirement &step : ladder()) {
        if (result.totalAcceptances >= step.requiredAcceptances && result.totalAwards >= step.requiredAwards)
            result.currentLevel = step.level;
        else if (!result.nextRequirement)
            result.nextRequirement = step;
    }
    return result;
}

} // namespace UKICPGEngine
