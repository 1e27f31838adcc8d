#include "engines/FIAPEngine.h"

#include <QHash>
#include <QSet>

#include "engines/FIAPAuditing.h"
#include "engines/FIAPRecordOrdering.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace FIAPEngine {

namespace {

using FIAPRecordOrdering::KeyedRecord;

struct Counts {
    qint64 results = 0;
    qint64 countries = 0;
    qint64 works = 0;
};

template <typename Records, typename Include>
Counts countsOf(const Records &records, Include include)
{
    Counts counts;
    QSet<QString> countries;
    QSet<QString> works;
    for (const auto &record : records) {
        if (!include(record))
            continue;
        ++counts.results;
        countries.insert(TextServices::canonicalKey(record.country.rawValue()));
        works.insert(record.imageID);
    }
    counts.countries = countries.size();
    counts.works = works.size();
    return counts;
}

FIAPRequirementProgress progressOf(const FIAPRequirement &row, const Counts &counts)
{
    return FIAPRequirementProgress{row, counts.results, counts.countries, counts.works};
}

} // namespace

const QList<FIAPRequirement> &requirements()
{
    using D = FIAPDistinction;
    constexpr auto acceptances = FIAPRequirementResultMetric::acceptances;
    constexpr auto awards = FIAPRequirementResultMetric::awards;
    static const QList<FIAPRequirement> rows = {
        {D::nfiap, acceptances, 25, 5, 10},
        {D::afiap, acceptances, 75, 15, 20},
        {D::efiap, acceptances, 200, 20, 40},
        {D::efiapBronze, acceptances, 400, 25, 80},
        {D::efiapSilver, acceptances, 600, 30, 130},
        {D::efiapGold, acceptances, 900, 35, 200},
        {D::efiapPlatinum, acceptances, 1200, 40, 300},
        {D::efiapDiamond1, awards, 50, 10, 15},
        {D::efiapDiamond2, awards, 100, 15, 30},
        {D::efiapDiamond3, awards, 200, 20, 60},
        {D::efiapDiamond4, awards, 350, 25, 100},
        {D::efiapDiamond5, awards, 500, 30, 150},
        {D::efiapDiamond6, awards, 650, 35, 200},
        {D::efiapDiamond7, awards, 800, 40, 250},
        {D::efiapDiamond8, awards, 950, 45, 300},
    };
    return rows;
}

std::optional<FIAPRequirement> requirement(FIAPDistinction distinction)
{
    for (const FIAPRequirement &row : requirements()) {
        if (row.distinction == distinction)
            return row;
    }
    return std::nullopt;
}

std::optional<FIAPApplicationWorkRequirement> applicationWorkRequirement(FIAPDistinction target)
{
    auto make = [target](qint64 acceptances, qint64 awards, qint64 countries) {
        return FIAPApplicationWorkRequirement{target, 5, acceptances, awards, countries};
    };
    switch (target) {
    case FIAPDistinction::none: return std::nullopt;
    case FIAPDistinction::nfiap: return make(2, 0, 3);
    case FIAPDistinction::afiap:
    case FIAPDistinction::efiap: return make(3, 0, 5);
    case FIAPDistinction::efiapBronze:
    case FIAPDistinction::efiapSilver:
    case FIAPDistinction::efiapGold:
    case FIAPDistinction::efiapPlatinum: return make(0, 1, 5);
    case FIAPDistinction::efiapDiamond1:
    case FIAPDistinction::efiapDiamond2:
    case FIAPDistinction::efiapDiamond3:
    case FIAPDistinction::efiapDiamond4:
    case FIAPDistinction::efiapDiamond5: return make(0, 2, 5);
    case FIAPDistinction::efiapDiamond6:
    case FIAPDistinction::efiapDiamond7:
    case FIAPDistinction::efiapDiamond8: return make(0, 3, 5);
    }
    return std::nullopt;
}

bool isFIAPAward(const FIAPResultRecord &record)
{
    if (!record.entry)
        return false;
    const std::optional<EntryStatus> result = fromRawValue<EntryStatus>(record.entry->statusValue());
    return result == EntryStatus::fiapGoldMedal || result == EntryStatus::fiapSilverMedal
        || result == EntryStatus::fiapBronzeMedal || result == EntryStatus::fiapRibbon;
}

FIAPStatus status(const QList<EntryModel *> &entries, std::optional<FIAPDistinction> target)
{
    FIAPStatus result;

    // The audit's included records, still keyed and already in record order.
    std::vector<KeyedRecord> included = FIAPAuditing::audit(entries, FIAPAuditing::Findings::skip).included;
    result.recordedRecords = FIAPRecordOrdering::plain(included);

    std::vector<FIAPRecordOrdering::KeyedWork> works = FIAPRecordOrdering::worksByTitle(std::move(included));
    std::vector<KeyedRecord> eligible;
    result.workEligibility.reserve(static_cast<qsizetype>(works.size()));
    for (FIAPRecordOrdering::KeyedWork &work : works) {
        eligible.insert(eligible.end(), std::make_move_iterator(work.eligible.begin()),
                        std::make_move_iterator(work.eligible.end()));
        result.workEligibility.append(std::move(work.work));
    }
    stableSortInPlace(eligible, FIAPRecordOrdering::recordPrecedes);
    result.records = FIAPRecordOrdering::plain(eligible);

    const auto everyRecord = [](const FIAPResultRecord &) { return true; };
    const Counts acceptanceCounts = countsOf(result.records, everyRecord);
    const Counts awardCounts = countsOf(result.records, isFIAPAward);

    QList<FIAPRequirementProgress> progress;
    for (const FIAPRequirement &row : requirements()) {
        progress.append(progressOf(row, row.resultMetric == FIAPRequirementResultMetric::awards ? awardCounts
                                                                                                 : acceptanceCounts));
    }

    // The last row achieved in table order, even when a lower row is not.
    for (const FIAPRequirementProgress &row : progress) {
        if (row.isAchieved())
            result.currentDistinction = row.requirement.distinction;
    }

    if (!target) {
        for (const FIAPRequirementProgress &row : progress) {
            if (!row.isAchieved()) {
                result.targetProgress = row;
                break;
            }
        }
        return result;
    }

    for (const FIAPRequirementProgress &row : progress) {
        if (row.requirement.distinction == *target) {
            result.targetProgress = row;
            break;
        }
    }
    if (const std::optional<FIAPApplicationWorkRequirement> workRequirement = applicationWorkRequirement(*target)) {
        const qint64 qualifying = applicationEligibleWorks(*target, result.records).size();
        result.applicationWorkProgress = FIAPApplicationWorkProgress{*workRequirement, qualifying};
    }
    return result;
}

QList<FIAPResultRecord> qualifyingRecords(const QList<FIAPResultRecord> &records, FIAPDistinction distinction)
{
    const std::optional<FIAPRequirement> row = requirement(distinction);
    if (!row)
        return {};
    std::vector<FIAPResultRecord> counted;
    for (const FIAPResultRecord &record : records) {
        if (row->resultMetric == FIAPRequirementResultMetric::acceptances || isFIAPAward(record))
            counted.push_back(record);
    }
    std::vector<KeyedRecord> qualifying = FIAPRecordOrdering::keyed(std::move(counted));
    stableSortInPlace(qualifying, FIAPRecordOrdering::recordPrecedes);
    return FIAPRecordOrdering::plain(qualifying);
}

QList<FIAPApplicationEligibleWork> applicationEligibleWorks(FIAPDistinction target, const QList<FIAPResultRecord> &records)
{
    const std::optional<FIAPApplicationWorkRequirement> workRequirement = applicationWorkRequirement(target);
    if (!workRequirement)
        return {};

    // Groups in the order their first record appears, so the result does not depend on hashing.
    QList<QList<FIAPResultRecord>> groups;
    QHash<QString, qsizetype> groupIndex;
    for (const FIAPResultRecord &record : records) {
        auto found = groupIndex.constFind(record.imageID);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(record.imageID, groups.size());
            groups.append(QList<FIAPResultRecord>());
        }
        groups[*found].append(record);
    }

    struct RankedWork {
        FIAPApplicationEligibleWork work;
        qsizetype titleSlot = 0;
    };
    std::vector<RankedWork> works;
    CollationRanks titles;
    for (const QList<FIAPResultRecord> &group : groups) {
        if (std::optional<FIAPApplicationEligibleWork> work = eligibleWork(group, *workRequirement)) {
            const qsizetype slot = titles.add(work->imageTitle);
            works.push_back(RankedWork{std::move(*work), slot});
        }
    }
    titles.rank();
    stableSortInPlace(works, [&titles](const RankedWork &a, const RankedWork &b) {
        return titles.rankOf(a.titleSlot) < titles.rankOf(b.titleSlot);
    });

    QList<FIAPApplicationEligibleWork> result;
    result.reserve(static_cast<qsizetype>(works.size()));
    for (RankedWork &work : works)
        result.append(std::move(work.work));
    return result;
}

std::optional<FIAPApplicationEligibleWork> eligibleWork(const QList<FIAPResultRecord> &records,
                                                        const FIAPApplicationWorkRequirement &requirement)
{
    if (records.isEmpty())
        return std::nullopt;

    const bool awardBased = requirement.isAwardBased();
    const Counts counts = countsOf(records, [awardBased](const FIAPResultRecord &record) {
        return !awardBased || isFIAPAward(record);
    });
    const qint64 minimumResults = awardBased ? requirement.minimumAwardsPerWork : requirement.minimumAcceptancesPerWork;
    if (counts.results < minimumResults || counts.countries < requirement.minimumCountriesPerWork)
        return std::nullopt;

    const FIAPResultRecord &first = records.first();
    FIAPApplicationEligibleWork work;
    work.imageID = first.imageID;
    work.imageTitle = first.imageTitle;
    if (first.entry && first.entry->image())
        work.thumbnailData = first.entry->image()->thumbnailData();
    work.qualifyingResultCount = counts.results;
    work.qualifyingCountryCount = counts.countries;
    work.resultMetric = awardBased ? FIAPRequirementResultMetric::awards : FIAPRequirementResultMetric::acceptances;
    work.requirement = requirement;
    return work;
}

} // namespace FIAPEngine
