/*
 * Scores entries for IAAP honours. An entry counts only when its result is neither pending nor
 * rejected and its salon has IAAP patronage. Its points are the base points for the salon's scope
 * plus a bonus for the award kind, doubled for a print. status() adds up those points and counts
 * the awards, medals and gold medals. It then walks ladder() to find the last step met and the
 * first step not met, and progressText() turns that first unmet step into a shortfall message.
 * qualifyingEntries() and points() use the same qualifying test, so their results agree with
 * status().
 */
#include "engines/IAAPEngine.h"

#include <QStringList>

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"

namespace {

// Sorts the many results into the four award kinds that have rows in the bonus table; none earns
// only base points.
enum class AwardKind { none, goldMedal, silverMedal, bronzeMedal, ribbon };

// IAAP and FIAP medals of one metal score alike, and ribbons, honourable mentions and diplomas all
// share the ribbon row.
AwardKind awardKind(EntryStatus result)
{
    switch (result) {
    case EntryStatus::iaapGoldMedal:
    case EntryStatus::fiapGoldMedal: return AwardKind::goldMedal;
    case EntryStatus::iaapSilverMedal:
    case EntryStatus::fiapSilverMedal: return AwardKind::silverMedal;
    case EntryStatus::iaapBronzeMedal:
    case EntryStatus::fiapBronzeMedal: return AwardKind::bronzeMedal;
    case EntryStatus::iaapRibbon:
    case EntryStatus::fiapRibbon:
    case EntryStatus::honourableMention:
    case EntryStatus::diploma: return AwardKind::ribbon;
    default:
        // Trophy, certificate and acceptance are not IAAP awards.
        return AwardKind::none;
    }
}

// Points that every qualifying entry earns for its salon's scope, with or without an award. The
// trailing 0 is reached only for a value outside the four scopes.
qint64 basePoints(IAAPEventType scope)
{
    switch (scope) {
    case IAAPEventType::international: return 5;
    case IAAPEventType::national: return 4;
    case IAAPEventType::interclub: return 3;
    case IAAPEventType::club: return 2;
    }
    return 0;
}

// The bonus added on top of the base points. For example, a gold medal at an International salon
// adds 25 to the base 5, giving 30.
qint64 awardBonus(AwardKind kind, IAAPEventType scope)
{
    // Columns: International, National, Interclub, Club.
    static constexpr qint64 gold[] = {25, 15, 9, 5};
    static constexpr qint64 silver[] = {18, 10, 7, 4};
    static constexpr qint64 bronze[] = {12, 7, 5, 3};
    static constexpr qint64 ribbon[] = {7, 4, 3, 2};
    // The column is the scope's underlying enum value, so the column order of these tables must
    // follow the declaration order of IAAPEventType's enumerators.
    const auto column = static_cast<size_t>(scope);
    switch (kind) {
    case AwardKind::goldMedal: return gold[column];
    case AwardKind::silverMedal: return silver[column];
    case AwardKind::bronzeMedal: return bronze[column];
    case AwardKind::ribbon: return ribbon[column];
    case AwardKind::none: return 0;
    }
    return 0;
}

// The scope of the entry's salon when the entry counts for IAAP at all.
std::optional<IAAPEventType> qualifyingScope(const EntryModel &entry)
{
    // Pending and rejected entries are turned away before the salon is read, so they never score,
    // even at a patronised salon.
    const EntryStatus result = entry.status();
    if (result == EntryStatus::pending || result == EntryStatus::rejected)
        return std::nullopt;
    const SalonModel *salon = entry.salon();
    // A missing salon, or one without IAAP patronage, means the entry does not count at all, which
    // is not the same as scoring 0.
    if (salon == nullptr || !salon->hasIAAPPatronage())
        return std::nullopt;
    return salon->iaapEventType();
}

// The points of a qualifying entry of the given award kind at a salon of the given scope.
qint64 scoredPoints(const EntryModel &entry, AwardKind kind, IAAPEventType scope)
{
    // Example: a silver medal at a National salon gives 4 + 10 = 14, or 28 for a print. The
    // largest possible value is an International gold print at (5 + 25) × 2 = 60.
    const qint64 sum = basePoints(scope) + awardBonus(kind, scope);
    return entry.imageType() == ImageType::print ? sum * 2 : sum;
}

// Appends a plain "s" for every count but 1; progressText passes only counts of at least 1.
QString countedText(qint64 count, const QString &noun)
{
    QString text = QString::number(count) + u' ' + noun;
    if (count != 1)
        text += u's';
    return text;
}

} // namespace

// These titles are what progressText puts in front of its list of shortfalls.
QString rawValue(IAAPLevel value)
{
    switch (value) {
    case IAAPLevel::noHonour: return QStringLiteral("No Honour");
    case IAAPLevel::novice: return QStringLiteral("Novice (N IAAP)");
    case IAAPLevel::junior: return QStringLiteral("Junior (J IAAP)");
    case IAAPLevel::pioneer: return QStringLiteral("Pioneer (P IAAP)");
    case IAAPLevel::artist: return QStringLiteral("Artist (A IAAP)");
    case IAAPLevel::virtuoso: return QStringLiteral("Virtuoso (V IAAP)");
    case IAAPLevel::titan: return QStringLiteral("Titan (T IAAP)");
    case IAAPLevel::champion: return QStringLiteral("Champion (C IAAP)");
    case IAAPLevel::excellence: return QStringLiteral("Excellence (E IAAP)");
    case IAAPLevel::supreme: return QStringLiteral("Supreme (S IAAP)");
    case IAAPLevel::master: return QStringLiteral("Master (M IAAP)");
    case IAAPLevel::grandMaster: return QStringLiteral("Grand Master (GM IAAP)");
    case IAAPLevel::doyen: return QStringLiteral("Doyen (D IAAP)");
    }
    return {};
}

// Listed in ladder order, with noHonour first.
template <> const QList<IAAPLevel> &allCases<IAAPLevel>()
{
    static const QList<IAAPLevel> cases = {
        IAAPLevel::noHonour,   IAAPLevel::novice,   IAAPLevel::junior, IAAPLevel::pioneer,
        IAAPLevel::artist,     IAAPLevel::virtuoso, IAAPLevel::titan,  IAAPLevel::champion,
        IAAPLevel::excellence, IAAPLevel::supreme,  IAAPLevel::master, IAAPLevel::grandMaster,
        IAAPLevel::doyen,
    };
    return cases;
}

std::optional<QString> postNominalLetters(IAAPLevel value)
{
    switch (value) {
    case IAAPLevel::noHonour: return std::nullopt;
    case IAAPLevel::novice: return QStringLiteral("NIAAP");
    case IAAPLevel::junior: return QStringLiteral("JIAAP");
    case IAAPLevel::pioneer: return QStringLiteral("PIAAP");
    case IAAPLevel::artist: return QStringLiteral("AIAAP");
    case IAAPLevel::virtuoso: return QStringLiteral("VIAAP");
    case IAAPLevel::titan: return QStringLiteral("TIAAP");
    case IAAPLevel::champion: return QStringLiteral("CIAAP");
    case IAAPLevel::excellence: return QStringLiteral("EIAAP");
    case IAAPLevel::supreme: return QStringLiteral("SIAAP");
    case IAAPLevel::master: return QStringLiteral("MIAAP");
    case IAAPLevel::grandMaster: return QStringLiteral("GMIAAP");
    case IAAPLevel::doyen: return QStringLiteral("DIAAP");
    }
    return std::nullopt;
}

QString IAAPStatus::progressText() const
{
    // Returns empty text when no next step is set.
    if (!nextRequirement)
        return {};
    const IAAPRequirement &next = *nextRequirement;
    QStringList missing;
    // A shortfall is listed only when it is positive, so a total already past its requirement adds
    // nothing. Example: for Titan (960 points, 2 awards) with 900 points and 1 award, the text is
    // "Titan (T IAAP) — need 60 points, 1 award".
    if (next.requiredPoints - totalPoints >= 1)
        missing.append(countedText(next.requiredPoints - totalPoints, QStringLiteral("point")));
    if (next.requiredAwards - totalAwards >= 1)
        missing.append(countedText(next.requiredAwards - totalAwards, QStringLiteral("award")));
    if (next.requiredMedals - totalMedals >= 1)
        missing.append(countedText(next.requiredMedals - totalMedals, QStringLiteral("medal")));
    if (next.requiredGoldMedals - totalGoldMedals >= 1)
        missing.append(countedText(next.requiredGoldMedals - totalGoldMedals, QStringLiteral("gold medal")));
    // A collection requirement cannot be counted from the entries, so the text says so instead.
    // For Grand Master with every numeric requirement met, this note is the only item.
    if (next.requiredCollectionCount > 0)
        missing.append(QStringLiteral("collection requirement not yet modelled"));
    return rawValue(next.level) + QStringLiteral(" \u2014 need ") + missing.join(QStringLiteral(", "));
}

namespace IAAPEngine {

// Each row holds, in order: level, points, awards, medals, gold medals, collections. Points rise
// at every step. Grand Master and Doyen are the only rows with a collection count, so status never
// marks either as met.
const QList<IAAPRequirement> &ladder()
{
    static const QList<IAAPRequirement> steps = {
        {IAAPLevel::novice, 30, 0, 0, 0, 0},          {IAAPLevel::junior, 60, 0, 0, 0, 0},
        {IAAPLevel::pioneer, 120, 0, 0, 0, 0},        {IAAPLevel::artist, 240, 0, 0, 0, 0},
        {IAAPLevel::virtuoso, 480, 0, 0, 0, 0},       {IAAPLevel::titan, 960, 2, 0, 0, 0},
        {IAAPLevel::champion, 1900, 0, 2, 0, 0},      {IAAPLevel::excellence, 3800, 7, 0, 0, 0},
        {IAAPLevel::supreme, 6900, 0, 7, 0, 0},       {IAAPLevel::master, 12400, 0, 0, 15, 0},
        {IAAPLevel::grandMaster, 22300, 0, 0, 0, 20}, {IAAPLevel::doyen, 40000, 0, 0, 0, 50},
    };
    return steps;
}

// Null pointers are skipped, and the kept pointers are the same objects as in the input.
QList<EntryModel *> qualifyingEntries(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        if (entry != nullptr && qualifyingScope(*entry))
            result.append(entry);
    }
    return result;
}

// Uses the same scoring as status, so summing points over qualifyingEntries gives
// status().totalPoints.
qint64 points(const EntryModel &entry)
{
    const std::optional<IAAPEventType> scope = qualifyingScope(entry);
    if (!scope)
        return 0;
    return scoredPoints(entry, awardKind(entry.status()), *scope);
}

IAAPStatus status(const QList<EntryModel *> &entries)
{
    // At most 60 points per entry: no list that fits in memory comes near the 64-bit limit.
    IAAPStatus result;
    for (const EntryModel *entry : entries) {
        const std::optional<IAAPEventType> scope = entry != nullptr ? qualifyingScope(*entry) : std::nullopt;
        if (!scope)
            continue;
        // Every qualifying result adds points, but only a result with an award kind adds to the
        // award count; trophies, certificates and acceptances add points only.
        const AwardKind kind = awardKind(entry->status());
        result.totalPoints += scoredPoints(*entry, kind, *scope);
        if (kind != AwardKind::none)
            ++result.totalAwards;
        // Medals also count as awards, and gold medals also count as medals, so the three counts
        // nest inside one another.
        if (kind == AwardKind::goldMedal || kind == AwardKind::silverMedal || kind == AwardKind::bronzeMedal)
            ++result.totalMedals;
        if (kind == AwardKind::goldMedal)
            ++result.totalGoldMedals;
    }
    // Every step is checked rather than stopping at the first failure. currentLevel ends as the
    // last step met, and nextRequirement as the first step not met.
    for (const IAAPRequirement &step : ladder()) {
        // A nonzero collection count fails the step outright, whatever the other totals are.
        const bool met = step.requiredCollectionCount == 0 && result.totalPoints >= step.requiredPoints &&
                         result.totalAwards >= step.requiredAwards &&
                         result.totalMedals >= step.requiredMedals &&
                         result.totalGoldMedals >= step.requiredGoldMedals;
        if (met)
            result.currentLevel = step.level;
        else if (!result.nextRequirement)
            result.nextRequirement = step;
    }
    return result;
}

} // namespace IAAPEngine
