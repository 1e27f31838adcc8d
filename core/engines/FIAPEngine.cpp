/*
 * Holds the FIAP engine's fixed requirement data and its per-work application checks, and hands
 * the status and the audit to FIAPEvaluation::evaluate. status and statusAndAudit make that call
 * with different findings settings. Award tests read the entry's stored result text.
 * qualifyingRecords and applicationEligibleWorks sort positions rather than records, using keys or
 * collation ranks computed once. Both sorts are stable, so ties keep their input order.
 */
#include "engines/FIAPEngine.h"

#include <QHash>
#include <QSet>
#include <numeric>

#include "engines/FIAPEvaluation.h"
#include "engines/FIAPRecordKeys.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace FIAPEngine {

namespace {

// The tallies for one work in eligibleWorkAt: the results counted for the metric, and the number
// of distinct canonical countries among them.
struct Counts {
    qint64 results = 0;
    qint64 countries = 0;
};

} // namespace

// Built once on first call and shared by reference, in ladder order. Each braced row fills
// FIAPRequirement's fields in declaration order. From efiapDiamond1 on, the metric switches from
// acceptances to awards, which changes which records qualifyingRecords counts.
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

// A linear scan of the table. none has no row, so it yields nullopt.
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
    // Every target gets the same 5 in the second field. The three arguments are the per-work
    // minimums of acceptances, awards and countries. For example, afiap and efiap ask for three
    // acceptances in five countries, while efiapBronze to efiapPlatinum ask for one award in five
    // countries.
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
    // Reached only for a value outside the enumerators.
    return std::nullopt;
}

bool isFIAPAward(const FIAPResultRecord &record)
{
    if (!record.entry)
        return false;
    // An empty or unknown stored result gives nullopt, which matches none of the four, so such an
    // entry is not an award. A record without an entry is never one either.
    const std::optional<EntryStatus> result = fromRawValue<EntryStatus>(record.entry->statusValue());
    return result == EntryStatus::fiapGoldMedal || result == EntryStatus::fiapSilverMedal
        || result == EntryStatus::fiapBronzeMedal || result == EntryStatus::fiapRibbon;
}

FIAPStatus status(const QList<EntryModel *> &entries, std::optional<FIAPDistinction> target)
{
    // Findings are skipped because only the status is returned; the audit half of the result is
    // dropped.
    return FIAPEvaluation::evaluate(entries, FIAPEvaluation::Findings::skip, true, target).status;
}

FIAPStatusAndAudit statusAndAudit(const QList<EntryModel *> &entries, std::optional<FIAPDistinction> target)
{
    // A single evaluation with findings reported yields both halves, and they are moved out rather
    // than copied.
    FIAPEvaluation::Result result =
        FIAPEvaluation::evaluate(entries, FIAPEvaluation::Findings::report, true, target);
    return FIAPStatusAndAudit{std::move(result.status), std::move(result.audit)};
}

QList<FIAPResultRecord> qualifyingRecords(const QList<FIAPResultRecord> &records, FIAPDistinction distinction)
{
    const std::optional<FIAPRequirement> row = requirement(distinction);
    if (!row)
        return {};
    std::vector<int> counted;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Under the acceptance metric every record counts; under the award metric only FIAP medals
        // and the ribbon do.
        if (row->resultMetric == FIAPRequirementResultMetric::acceptances || isFIAPAward(records.at(i)))
            counted.push_back(int(i));
    }
    // Keys are made for the counted records only, in their order: key k belongs to counted[k].
    const std::vector<FIAPRecordKeys::RecordKey> keys = FIAPRecordKeys::keysOf(records, &counted);
    std::vector<int> order(counted.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts indices into counted rather than records, so each key is built once. Example: records
    // A, B, C under the award metric, where only B and C are awards, give counted [1, 2]. If C's
    // key precedes B's, the order becomes [1, 0].
    stableSortInPlace(order, [&keys](int a, int b) {
        return FIAPRecordKeys::recordPrecedes(keys[std::size_t(a)], keys[std::size_t(b)]);
    });
    // Maps sorted slots back to positions in records. In the example, [1, 0] becomes [2, 1], which
    // yields C then B.
    for (int &position : order)
        position = counted[std::size_t(position)];
    return FIAPRecordKeys::recordsAt(records, order);
}

namespace {

// The work made of the records at the positions when it meets the requirement.
std::optional<FIAPApplicationEligibleWork> eligibleWorkAt(const QList<FIAPResultRecord> &records,
                                                          const std::vector<int> &positions,
                                                          const FIAPApplicationWorkRequirement &requirement)
{
    // A work with no records is never eligible, and the check also guards the later front().
    if (positions.empty())
        return std::nullopt;
    const bool awardBased = requirement.isAwardBased();
    Counts counts;
    QSet<QString> countries;
    for (const int position : positions) {
        const FIAPResultRecord &record = records.at(position);
        // Under an award-based requirement, an acceptance without a FIAP award adds neither to the
        // results nor to the countries.
        if (awardBased && !isFIAPAward(record))
            continue;
        ++counts.results;
        // Countries are compared by canonical key, so two spellings that canonicalise alike count
        // once. Example: three acceptances from two countries fail the make(3, 0, 5) minimum on
        // countries.
        countries.insert(TextServices::canonicalKey(record.country.rawValue()));
    }
    counts.countries = countries.size();
    const qint64 minimumResults =
        awardBased ? requirement.minimumAwardsPerWork : requirement.minimumAcceptancesPerWork;
    if (counts.results < minimumResults || counts.countries < requirement.minimumCountriesPerWork)
        return std::nullopt;

    // The work's identity and title come from the first position's record, even when that record
    // was skipped as a non-award.
    const FIAPResultRecord &first = records.at(positions.front());
    FIAPApplicationEligibleWork work;
    work.imageID = first.imageID;
    work.imageTitle = first.imageTitle;
    if (first.entry)
        work.image = first.entry->image();
    work.qualifyingResultCount = counts.results;
    work.qualifyingCountryCount = counts.countries;
    work.resultMetric =
        awardBased ? FIAPRequirementResultMetric::awards : FIAPRequirementResultMetric::acceptances;
    work.requirement = requirement;
    return work;
}

} // namespace

QList<FIAPApplicationEligibleWork> applicationEligibleWorks(FIAPDistinction target, const QList<FIAPResultRecord> &records)
{
    const std::optional<FIAPApplicationWorkRequirement> workRequirement = applicationWorkRequirement(target);
    if (!workRequirement)
        return {};

    // Groups in the order their first record appears, so the result does not depend on hashing.
    std::vector<std::vector<int>> groups;
    // Maps each imageID to its group's index in groups. Records that share an imageID, including
    // an empty one, fall into the same group.
    QHash<QString, std::size_t> groupIndex;
    for (qsizetype i = 0; i < records.size(); ++i) {
        auto found = groupIndex.constFind(records.at(i).imageID);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(records.at(i).imageID, groups.size());
            groups.emplace_back();
        }
        groups[*found].push_back(int(i));
    }

    // Pairs a work with its title's slot in the collation ranks, so the sort compares precomputed
    // ranks instead of collating titles on every comparison.
    struct RankedWork {
        FIAPApplicationEligibleWork work;
        qsizetype titleSlot = 0;
    };
    std::vector<RankedWork> works;
    CollationRanks titles;
    for (const std::vector<int> &group : groups) {
        if (std::optional<FIAPApplicationEligibleWork> work =
                eligibleWorkAt(records, group, *workRequirement)) {
            const qsizetype slot = titles.add(work->imageTitle);
            works.push_back(RankedWork{std::move(*work), slot});
        }
    }
    // Ranks must be computed after all titles are added and before rankOf is used.
    titles.rank();
    // The sort is stable, so works whose titles rank equal keep their first-appearance order.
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
    // Treats all the given records as one work, whatever their imageIDs, and checks every
    // position. An empty list gives nullopt.
    std::vector<int> positions(std::size_t(records.size()));
    std::iota(positions.begin(), positions.end(), 0);
    return eligibleWorkAt(records, positions, requirement);
}

} // namespace FIAPEngine
