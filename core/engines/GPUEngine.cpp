/*
 * Scores entries for GPU crowns and checks GPU membership. Only entries from international salons
 * score. Medals and trophies earn 4 points, ribbons, mentions, certificates and diplomas 2, and
 * acceptances 1, doubled under GPU patronage. status sums the points and reads the reached crown
 * and the next crown from the rising point thresholds.
 */
#include "engines/GPUEngine.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/UserDefaults.h"

namespace {

qint64 resultPoints(EntryStatus result)
{
    switch (result) {
    case EntryStatus::iaapGoldMedal:
    case EntryStatus::fiapGoldMedal:
    case EntryStatus::iaapSilverMedal:
    case EntryStatus::fiapSilverMedal:
    case EntryStatus::iaapBronzeMedal:
    case EntryStatus::fiapBronzeMedal:
    case EntryStatus::trophy: return 4;
    case EntryStatus::iaapRibbon:
    case EntryStatus::fiapRibbon:
    case EntryStatus::honourableMention:
    case EntryStatus::certificate:
    case EntryStatus::diploma: return 2;
    case EntryStatus::acceptance: return 1;
    case EntryStatus::pending:
    case EntryStatus::rejected: return 0;
    }
    return 0;
}

qint64 entryPoints(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    // A missing salon or any other event type gives 0, whatever the result.
    if (salon == nullptr || salon->iaapEventType() != IAAPEventType::international)
        return 0;
    // An unrecognised stored result reads as pending and scores nothing.
    const qint64 points = resultPoints(entry.status());
    // Example: a FIAP silver medal at a salon with GPU patronage scores 4 × 2 = 8.
    return salon->hasGPUPatronage() ? points * 2 : points;
}

} // namespace

QString rawValue(GPULevel value)
{
    switch (value) {
    case GPULevel::noCrown: return QStringLiteral("No Crown");
    case GPULevel::crown1: return QStringLiteral("GPU Crown 1");
    case GPULevel::crown2: return QStringLiteral("GPU Crown 2");
    case GPULevel::crown3: return QStringLiteral("GPU Crown 3");
    case GPULevel::crown4: return QStringLiteral("GPU Crown 4");
    case GPULevel::crown5: return QStringLiteral("GPU Crown 5");
    }
    return {};
}

// The levels in ascending order of required points, which status relies on.
template <> const QList<GPULevel> &allCases<GPULevel>()
{
    static const QList<GPULevel> cases = {GPULevel::noCrown, GPULevel::crown1, GPULevel::crown2,
                                          GPULevel::crown3,  GPULevel::crown4, GPULevel::crown5};
    return cases;
}

qint64 requiredPoints(GPULevel value)
{
    switch (value) {
    case GPULevel::noCrown: return 0;
    case GPULevel::crown1: return 200;
    case GPULevel::crown2: return 600;
    case GPULevel::crown3: return 2500;
    case GPULevel::crown4: return 6000;
    case GPULevel::crown5: return 15000;
    }
    return 0;
}

std::optional<QString> postNominalLetters(GPULevel value)
{
    switch (value) {
    case GPULevel::noCrown: return std::nullopt;
    case GPULevel::crown1: return QStringLiteral("GPU Crown1");
    case GPULevel::crown2: return QStringLiteral("GPU Crown2");
    case GPULevel::crown3: return QStringLiteral("GPU Crown3");
    case GPULevel::crown4: return QStringLiteral("GPU Crown4");
    case GPULevel::crown5: return QStringLiteral("GPU Crown5");
    }
    return std::nullopt;
}

namespace GPUEngine {

GPUStatus status(const QList<EntryModel *> &entries)
{
    // At most 8 points per entry: the sum of any list that fits in memory stays far below the
    // 64-bit limit.
    GPUStatus result;
    for (const EntryModel *entry : entries) {
        if (entry != nullptr)
            result.totalPoints += entryPoints(*entry);
    }
    // The thresholds rise in list order, so the last level reached becomes currentLevel and the
    // first level missed becomes nextLevel. Example: 700 points reach crown2 and give nextLevel
    // crown3; at 15000 or more, nextLevel stays unset. Points are never negative, so noCrown is
    // always reached.
    for (GPULevel level : allCases<GPULevel>()) {
        if (result.totalPoints >= requiredPoints(level))
            result.currentLevel = level;
        else if (!result.nextLevel)
            result.nextLevel = level;
    }
    return result;
}

bool isMembershipCurrent(bool isMember, double validThrough, const QDateTime &asOf)
{
    if (!isMember)
        return false;
    // Any stored number but 0 is a date; one before 2001 simply lies in the past.
    const std::optional<QDateTime> validThroughDate = UserDefaults::dateFromReferenceSeconds(validThrough);
    if (!validThroughDate)
        return false;
    // Both sides are compared as local calendar dates, so a membership valid through today still
    // counts.
    return validThroughDate->toLocalTime().date() >= asOf.toLocalTime().date();
}

} // namespace GPUEngine
