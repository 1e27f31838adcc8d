// The FIAP status made from the included records of the one pass.

#include "engines/FIAPIncludedRecords.h"

#include <numeric>

#include "engines/FIAPEngine.h"
#include "platform/StableSort.h"

namespace FIAPEvaluation {

namespace {

using FIAPRecordKeys::RecordKey;

// Per-call tallies: results counts every position passed, while countries and works count each
// distinct country or work identity once.
struct Counts {
    qint64 results = 0;
    qint64 countries = 0;
    qint64 works = 0;
};

} // namespace

// Builds the status from one read of the included records, which are already in record order; the
// position of each record indexes keys, work, country and award alike.
FIAPStatus statusOf(const IncludedRecords &included, std::optional<FIAPDistinction> target)
{
    const std::vector<RecordKey> &keys = included.keys;
    FIAPStatus result;
    result.recordedRecords = included.records;

    // Works from the records in record order, each split by the cap, then ordered by title.
    std::vector<int> inRecordOrder(keys.size());
    std::iota(inRecordOrder.begin(), inRecordOrder.end(), 0);
    // Because the positions run 0, 1, 2, … in record order, each group lists its members in record
    // order, and groups appear in the order their first record does.
    const Groups groups = groupedByWork(inRecordOrder, included.work, included.workCount);
    // A work's eligibility, the title rank it is ordered by, and the positions of its records that
    // count after the cap.
    struct Work {
        FIAPWorkEligibility work;
        int titleRank = 0;
        std::vector<int> eligible;
    };
    std::vector<Work> works;
    works.reserve(groups.count());
    FIAPRecordKeys::WorkSplit split;
    for (std::size_t g = 0; g < groups.count(); ++g) {
        FIAPRecordKeys::splitWork(groups.group(g), keys, split);
        // Each group has at least one member, so it is read by the first record in cap order,
        // which gives the ID, title and title rank.
        const FIAPResultRecord &first = included.records.at(split.capOrder.front());
        Work work;
        work.work.imageID = first.imageID;
        work.work.imageTitle = first.imageTitle;
        work.work.recordedRecords = FIAPRecordKeys::recordsAt(included.records, split.capOrder);
        work.work.eligibleRecords = FIAPRecordKeys::recordsAt(included.records, split.eligible);
        work.work.cappedRecords = FIAPRecordKeys::recordsAt(included.records, split.capped);
        work.titleRank = keys[std::size_t(split.capOrder.front())].titleRank;
        work.eligible = split.eligible;
        works.push_back(std::move(work));
    }
    // Stable, so works with the same title rank keep the order of their first record.
    stableSortInPlace(works, [](const Work &a, const Work &b) { return a.titleRank < b.titleRank; });

    std::vector<int> eligible;
    result.workEligibility.reserve(qsizetype(works.size()));
    for (Work &work : works) {
        // Collected work by work in title order, so the union is not yet in record order.
        eligible.insert(eligible.end(), work.eligible.begin(), work.eligible.end());
        result.workEligibility.append(std::move(work.work));
    }
    // Restores record order before the eligible records are listed and counted.
    stableSortInPlace(eligible, [&keys](int a, int b) {
        return FIAPRecordKeys::recordPrecedes(keys[std::size_t(a)], keys[std::size_t(b)]);
    });
    result.records = FIAPRecordKeys::recordsAt(included.records, eligible);

    // Distinct countries and works are counted with stamps: a country or work counts once per
    // stamp.
    std::vector<int> countryStamp(std::size_t(included.countryCount), -1);
    // Starting at -1 means no stamp matches an unvisited slot. Each countOf call uses a stamp no
    // earlier call used, so the arrays never need clearing between calls.
    std::vector<int> workStamp(std::size_t(included.workCount), -1);
    // Counts the positions given, optionally only awarded ones. For example, two eligible records
    // from country 3, one of them awarded, give results 2 and countries 1 under stamp 0, then
    // results 1 and countries 1 under stamp 1.
    const auto countOf = [&](const std::vector<int> &positions, bool awardsOnly, int stamp) {
        Counts counts;
        for (const int position : positions) {
            if (awardsOnly && !included.award[std::size_t(position)])
                continue;
            ++counts.results;
            int &country = countryStamp[std::size_t(included.country[std::size_t(position)])];
            if (country != stamp) {
                country = stamp;
                ++counts.countries;
            }
            int &work = workStamp[std::size_t(included.work[std::size_t(position)])];
            if (work != stamp) {
                work = stamp;
                ++counts.works;
            }
        }
        return counts;
    };
    // Stamps 0 and 1 are taken here, so the per-work counts below begin at 2.
    const Counts acceptanceCounts = countOf(eligible, false, 0);
    const Counts awardCounts = countOf(eligible, true, 1);

    QList<FIAPRequirementProgress> progress;
    for (const FIAPRequirement &row : FIAPEngine::requirements()) {
        const Counts &counts =
            row.resultMetric == FIAPRequirementResultMetric::awards ? awardCounts : acceptanceCounts;
        progress.append(FIAPRequirementProgress{row, counts.results, counts.countries, counts.works});
    }
    // The last row achieved in table order, even when a lower row is not.
    for (const FIAPRequirementProgress &row : progress) {
        // A later achieved row overwrites an earlier one. If no row is achieved,
        // currentDistinction keeps its default.
        if (row.isAchieved())
            result.currentDistinction = row.requirement.distinction;
    }
    // With no target, the progress shown is for the first row not yet achieved. If every row is
    // achieved, targetProgress keeps its default, and no application work progress is set.
    if (!target) {
        for (const FIAPRequirementProgress &row : progress) {
            if (!row.isAchieved()) {
                result.targetProgress = row;
                break;
            }
        }
        return result;
    }
    // A target that matches no row leaves targetProgress at its default, but application work
    // progress is still measured.
    for (const FIAPRequirementProgress &row : progress) {
        if (row.requirement.distinction == *target) {
            result.targetProgress = row;
            break;
        }
    }
    const std::optional<FIAPApplicationWorkRequirement> requirement =
        FIAPEngine::applicationWorkRequirement(*target);
    // No per-work requirement for this distinction means no applicationWorkProgress at all.
    if (!requirement)
        return result;
    // The works an application could use: each work's counting records measured against the
    // per-work minimums, as the search for application works measures them, counted only.
    const bool awardBased = requirement->isAwardBased();
    // Award-based requirements count only awarded records against the award minimum; other
    // requirements count every eligible record.
    const qint64 minimumResults =
        awardBased ? requirement->minimumAwardsPerWork : requirement->minimumAcceptancesPerWork;
    qint64 qualifying = 0;
    int stamp = 2;
    for (const Work &work : works) {
        if (work.eligible.empty())
            continue;
        // A fresh stamp per work makes countries distinct within that work only, so one country
        // shared by two works counts once for each.
        const Counts counts = countOf(work.eligible, awardBased, stamp++);
        if (counts.results >= minimumResults && counts.countries >= requirement->minimumCountriesPerWork)
            ++qualifying;
    }
    result.applicationWorkProgress = FIAPApplicationWorkProgress{*requirement, qualifying};
    return result;
}

} // namespace FIAPEvaluation
