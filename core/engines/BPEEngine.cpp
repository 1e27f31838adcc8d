/*
 * Works out a photographer's BPE standing from their salon entries: crown level and points, the
 * grouped rows of a crown application, and progress toward ABPE and FBPE after the fifth crown.
 * Every public routine filters entries through isQualifying, so only entries at salons with BPE
 * patronage whose status is neither pending nor rejected count anywhere except awardEntries. Crown
 * levels are ranked by requiredPoints and walked in allCases order. Evidence rows group qualifying
 * entries by salon, year and section, then sort by salon date and collation ranks of exhibition
 * and section.
 */
#include "engines/BPEEngine.h"

#include <QHash>
#include <QHashFunctions>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace {

// Copied into the progress record by postCrownStatus; this file compares no count against them.
constexpr qint64 abpeRequiredAcceptances = 100;
constexpr qint64 abpeRequiredAwards = 20;
constexpr qint64 abpeRequiredAwardedWorks = 10;
constexpr qint64 fbpeRequiredAcceptances = 100;
constexpr qint64 fbpeRequiredAwards = 30;
constexpr qint64 fbpeRequiredAwardedWorks = 15;

// An entry without a salon never qualifies, whatever its status.
bool isQualifying(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    if (salon == nullptr || !salon->hasBPEPatronage())
        return false;
    const EntryStatus result = entry.status();
    return result != EntryStatus::pending && result != EntryStatus::rejected;
}

// Any status other than pending, acceptance or rejected counts as an award; this test alone does
// not check BPE patronage.
bool isAward(const EntryModel &entry)
{
    switch (entry.status()) {
    case EntryStatus::pending:
    case EntryStatus::acceptance:
    case EntryStatus::rejected: return false;
    default: return true;
    }
}

// The date that places a salon against an award date: results, else judging, else closing.
std::optional<QDateTime> postCrownSalonDate(const EntryModel &entry)
{
    // Falls back from results to judging to closing date; no salon gives nullopt, as may a salon
    // with none of the three dates.
    const SalonModel *salon = entry.salon();
    if (salon == nullptr)
        return std::nullopt;
    if (salon->resultsDate())
        return salon->resultsDate();
    if (salon->judgingDate())
        return salon->judgingDate();
    return salon->closingDate();
}

QString imageIDOf(const EntryModel &entry)
{
    // Callers check image() first, so the empty ID is never added to a work set.
    return entry.image() != nullptr ? entry.image()->id() : QString();
}

} // namespace

QString rawValue(BPELevel value)
{
    switch (value) {
    case BPELevel::noCrown: return QStringLiteral("No Crown");
    case BPELevel::bpe1: return QStringLiteral("BPE1*");
    case BPELevel::bpe2: return QStringLiteral("BPE2*");
    case BPELevel::bpe3: return QStringLiteral("BPE3*");
    case BPELevel::bpe4: return QStringLiteral("BPE4*");
    case BPELevel::bpe5: return QStringLiteral("BPE5*");
    }
    return {};
}

template <> const QList<BPELevel> &allCases<BPELevel>()
{
    static const QList<BPELevel> cases = {BPELevel::noCrown, BPELevel::bpe1, BPELevel::bpe2,
                                          BPELevel::bpe3,    BPELevel::bpe4, BPELevel::bpe5};
    return cases;
}

qint64 requiredPoints(BPELevel value)
{
    switch (value) {
    case BPELevel::noCrown: return 0;
    case BPELevel::bpe1: return 25;
    case BPELevel::bpe2: return 50;
    case BPELevel::bpe3: return 100;
    case BPELevel::bpe4: return 200;
    case BPELevel::bpe5: return 300;
    }
    return 0;
}

// Returns the first level in allCases needing more points than `value`, e.g. bpe2 (50) gives bpe3
// (100); bpe5 gives nullopt.
std::optional<BPELevel> nextLevel(BPELevel value)
{
    for (BPELevel candidate : allCases<BPELevel>()) {
        if (requiredPoints(candidate) > requiredPoints(value))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> postNominalLetters(BPELevel value)
{
    switch (value) {
    case BPELevel::noCrown: return std::nullopt;
    case BPELevel::bpe1: return QStringLiteral("BPE1");
    case BPELevel::bpe2: return QStringLiteral("BPE2");
    case BPELevel::bpe3: return QStringLiteral("BPE3");
    case BPELevel::bpe4: return QStringLiteral("BPE4");
    case BPELevel::bpe5: return QStringLiteral("BPE5");
    }
    return std::nullopt;
}

namespace BPEEngine {

size_t qHash(const GroupKey &key, size_t seed)
{
    // An absent sort date leaves the seed as the other fields made it, matching GroupKey equality
    // where both dates are absent.
    seed = qHashMulti(seed, key.salonID, key.exhibition, key.year, key.section);
    return key.sortDate ? ::qHash(key.sortDate->toMSecsSinceEpoch(), seed) : seed;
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

QList<EntryModel *> awardEntries(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        if (entry != nullptr && isAward(*entry))
            result.append(entry);
    }
    return result;
}

// Each qualifying entry is worth one point, whatever its award.
BPEStatus status(const QList<EntryModel *> &entries)
{
    BPEStatus result;
    for (const EntryModel *entry : entries) {
        if (entry != nullptr && isQualifying(*entry))
            ++result.careerPoints;
    }
    // Levels run in ascending points, so currentLevel ends as the highest level reached and
    // nextLevel as the first missed: 60 points give bpe2 and bpe3; 300 or more leave nextLevel
    // unset.
    for (BPELevel level : allCases<BPELevel>()) {
        if (requiredPoints(level) <= result.careerPoints)
            result.currentLevel = level;
        else if (!result.nextLevel)
            result.nextLevel = level;
    }
    return result;
}

// Print and projected images get different labels for the three open classes; any other class uses
// its raw value for both.
QString sectionLabel(EntryClass entryClass, ImageType imageType)
{
    const bool print = imageType == ImageType::print;
    switch (entryClass) {
    case EntryClass::openColour: return print ? QStringLiteral("CP") : QStringLiteral("CPDI");
    case EntryClass::openMono: return print ? QStringLiteral("MP") : QStringLiteral("MPDI");
    case EntryClass::nature: return print ? QStringLiteral("Nature") : QStringLiteral("NPDI");
    default: return rawValue(entryClass);
    }
}

namespace {

// The part of the grouping key that comes from the salon alone.
GroupKey salonPartOfGroupKey(const SalonModel *salon)
{
    // The sort date prefers closing, then judging, then results, the reverse of
    // postCrownSalonDate's order.
    GroupKey key;
    if (salon != nullptr) {
        key.salonID = salon->id();
        key.exhibition = salon->name();
        if (salon->closingDate())
            key.sortDate = salon->closingDate();
        else if (salon->judgingDate())
            key.sortDate = salon->judgingDate();
        else
            key.sortDate = salon->resultsDate();
    } else {
        // Entries without a salon all share this one key, so they group together.
        key.salonID = QStringLiteral("missing-salon");
        key.exhibition = QStringLiteral("No salon");
    }
    // The year is the local-time year of the sort date and stays empty when there is no date.
    if (key.sortDate)
        key.year = QString::number(key.sortDate->toLocalTime().date().year());
    return key;
}

} // namespace

GroupKey groupKey(const EntryModel &entry)
{
    GroupKey key = salonPartOfGroupKey(entry.salon());
    key.section = sectionLabel(entry.entryClass(), entry.imageType());
    return key;
}

// Only qualifying entries make rows; each row counts its entries as acceptances.
QList<BPECrownApplicationEvidenceRow> applicationEvidenceRows(const QList<EntryModel *> &entries)
{
    // Groups are kept in the order of their first entry, so rows that compare equal on date,
    // exhibition and section come out in a repeatable order.
    QList<BPECrownApplicationEvidenceRow> rows;
    QHash<GroupKey, qsizetype> rowIndexByKey;
    // The year of a salon's date is worked out once per salon, not once per entry.
    QHash<const SalonModel *, GroupKey> salonParts;
    for (const EntryModel *entry : entries) {
        if (entry == nullptr || !isQualifying(*entry))
            continue;
        // Cached by salon pointer, so a null salon is cached too and shares the missing-salon key.
        auto salonPart = salonParts.constFind(entry->salon());
        if (salonPart == salonParts.constEnd())
            salonPart = salonParts.insert(entry->salon(), salonPartOfGroupKey(entry->salon()));
        GroupKey key = *salonPart;
        key.section = sectionLabel(entry->entryClass(), entry->imageType());
        const auto found = rowIndexByKey.constFind(key);
        if (found != rowIndexByKey.constEnd()) {
            // A repeat of an existing key only adds one acceptance to that row.
            ++rows[*found].acceptances;
            continue;
        }
        rowIndexByKey.insert(key, rows.size());
        // The id joins salon, year and section with "|", e.g. "s1|2023|CPDI".
        rows.append({.id = key.salonID + u'|' + key.year + u'|' + key.section,
                     .exhibition = key.exhibition,
                     .year = key.year,
                     .section = key.section,
                     .acceptances = 1,
                     .sortDate = key.sortDate});
    }

    // Exhibitions and sections repeat from row to row: each distinct text is ranked once.
    struct SortableRow {
        BPECrownApplicationEvidenceRow row;
        qsizetype exhibitionSlot;
        qsizetype sectionSlot;
    };
    // Texts are added first and ranked once; rankOf is only read after rank() has run over every
    // added text.
    CollationRanks ranks;
    std::vector<SortableRow> sortable;
    sortable.reserve(static_cast<size_t>(rows.size()));
    for (BPECrownApplicationEvidenceRow &row : rows) {
        const qsizetype exhibitionSlot = ranks.add(row.exhibition);
        const qsizetype sectionSlot = ranks.add(row.section);
        sortable.push_back({std::move(row), exhibitionSlot, sectionSlot});
    }
    ranks.rank();
    stableSortInPlace(sortable, [&ranks](const SortableRow &a, const SortableRow &b) {
        const auto &dateA = a.row.sortDate;
        const auto &dateB = b.row.sortDate;
        // Rows are ordered by date, then exhibition rank, then section rank; the stable sort keeps
        // first-entry order among full ties.
        if (dateA != dateB) {
            // An absent date counts as the distant past.
            if (!dateA)
                return true;
            if (!dateB)
                return false;
            return *dateA < *dateB;
        }
        const int exhibitionA = ranks.rankOf(a.exhibitionSlot);
        const int exhibitionB = ranks.rankOf(b.exhibitionSlot);
        if (exhibitionA != exhibitionB)
            return exhibitionA < exhibitionB;
        return ranks.rankOf(a.sectionSlot) < ranks.rankOf(b.sectionSlot);
    });

    QList<BPECrownApplicationEvidenceRow> ordered;
    ordered.reserve(static_cast<qsizetype>(sortable.size()));
    for (SortableRow &item : sortable)
        ordered.append(std::move(item.row));
    return ordered;
}

BPEPostCrownStatus postCrownStatus(const QList<EntryModel *> &entries, BPELevel awardedCrownLevel,
                                   const std::optional<QDateTime> &bpe5AwardDate, bool isABPEAwarded,
                                   const std::optional<QDateTime> &abpeAwardDate,
                                   const QSet<QString> &excludingWorkIDs)
{
    BPEPostCrownStatus result;
    BPEPostCrownRequirementProgress &abpe = result.abpe;
    BPEPostCrownRequirementProgress &fbpe = result.fbpe;
    // The ABPE count starts only once BPE5 is held with a known award date; otherwise its counts
    // stay at their defaults.
    abpe.prerequisiteMet = awardedCrownLevel == BPELevel::bpe5 && bpe5AwardDate.has_value();
    abpe.prerequisiteAwardDate = bpe5AwardDate;
    abpe.requiredAcceptances = abpeRequiredAcceptances;
    abpe.requiredAwards = abpeRequiredAwards;
    abpe.requiredAwardedWorks = abpeRequiredAwardedWorks;
    // FBPE likewise needs ABPE awarded with a known date.
    fbpe.prerequisiteMet = isABPEAwarded && abpeAwardDate.has_value();
    fbpe.prerequisiteAwardDate = abpeAwardDate;
    fbpe.requiredAcceptances = fbpeRequiredAcceptances;
    fbpe.requiredAwards = fbpeRequiredAwards;
    fbpe.requiredAwardedWorks = fbpeRequiredAwardedWorks;

    const QList<EntryModel *> qualifying = qualifyingEntries(entries);

    if (abpe.prerequisiteMet) {
        QSet<QString> awardedWorks;
        for (const EntryModel *entry : qualifying) {
            const auto salonDate = postCrownSalonDate(*entry);
            // Only salons strictly after the BPE5 award date count; one dated that same moment, or
            // undated, is skipped.
            if (!salonDate || !(*salonDate > *bpe5AwardDate))
                continue;
            ++abpe.acceptanceCount;
            if (!isAward(*entry))
                continue;
            // Awards count per entry, while awarded works count distinct image IDs: two awards for
            // one image give awardCount 2, awardedWorkCount 1.
            ++abpe.awardCount;
            if (entry->image() != nullptr)
                awardedWorks.insert(imageIDOf(*entry));
        }
        abpe.awardedWorkCount = awardedWorks.size();
    }

    if (fbpe.prerequisiteMet) {
        // Works already awarded before the ABPE date, and those the caller excludes, are used.
        QSet<QString> usedWorks = excludingWorkIDs;
        for (const EntryModel *entry : qualifying) {
            const auto salonDate = postCrownSalonDate(*entry);
            if (salonDate && *salonDate < *abpeAwardDate && isAward(*entry) && entry->image() != nullptr)
                usedWorks.insert(imageIDOf(*entry));
        }
        QSet<QString> awardedWorks;
        QSet<QString> excludedWorks;
        for (const EntryModel *entry : qualifying) {
            const auto salonDate = postCrownSalonDate(*entry);
            if (!salonDate || !(*salonDate > *abpeAwardDate))
                continue;
            // Acceptances count every qualifying entry after the ABPE date, including those whose
            // award is later excluded.
            ++fbpe.acceptanceCount;
            if (!isAward(*entry) || entry->image() == nullptr)
                continue;
            const QString workID = imageIDOf(*entry);
            // An award for a used work adds nothing to awards and is tallied once per image as
            // excluded.
            if (usedWorks.contains(workID)) {
                excludedWorks.insert(workID);
                continue;
            }
            ++fbpe.awardCount;
            awardedWorks.insert(workID);
        }
        fbpe.awardedWorkCount = awardedWorks.size();
        // Stays at its default when the FBPE prerequisite is not met.
        result.fbpeExcludedABPEUsedWorkCount = excludedWorks.size();
    }
    return result;
}

} // namespace BPEEngine
