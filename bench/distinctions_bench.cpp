// Time of the Distinctions section's logic over a generated career of 50,000 entries and 5,000
// master images: the image record groups of a records browser, the league ranking under every
// patronage filter, the FIAP records review and the summary shared by the sidebar and inspector.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchmarkMain.h"
#include "GeneratedCareerStore.h"
#include "engines/FIAPEngine.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"
#include "workspaces/distinctions/fiap/FIAPRecordsReviewModel.h"
#include "workspaces/distinctions/league/ImageLeagueTable.h"
#include "workspaces/distinctions/shared/DistinctionsSummary.h"

namespace {

// Adds the store's images and salons, fetched once in the constructor, so that no benchmark pays
// for fetching them; the entries used below come from GeneratedCareerStore.
struct Career : GeneratedCareerStore {
    QList<ImageModel *> images;
    QList<SalonModel *> salons;

    Career() : GeneratedCareerStore({.entries = 50000, .images = 5000, .seed = 2026})
    {
        images = container->mainContext().fetchImages();
        salons = container->mainContext().fetchSalons();
    }
};

Career &career()
{
    // The function-local static is built on the first call and then shared by every benchmark in
    // the process. Each benchmark calls career() before its timing loop, so generating the career
    // is never timed.
    static Career instance;
    return instance;
}

void MakeImageRecordGroups(benchmark::State &state)
{
    const Career &c = career();
    for (auto _ : state)
        benchmark::DoNotOptimize(makeImageRecordGroups(c.entries));
    // Set after the loop, this reports the input size beside the time.
    state.counters["entries"] = double(c.entries.size());
}
BENCHMARK(MakeImageRecordGroups)->Unit(benchmark::kMillisecond);

void LeagueRanking(benchmark::State &state)
{
    const Career &c = career();
    // DenseRange(0, 6) gives seven runs, and each run takes the filter at its index in allCases.
    // The list must hold at least seven filters, or at() fails.
    const LeaguePatronageFilter filter = allCases<LeaguePatronageFilter>().at(state.range(0));
    qsizetype rows = 0;
    for (auto _ : state) {
        const QList<ImageLeagueTableRow> ranked = rankedRows(c.images, c.entries, filter);
        // Only the last iteration's row count is kept, for the counter below.
        rows = ranked.size();
        benchmark::DoNotOptimize(ranked);
    }
    // The label carries the filter's raw value, which tells the seven runs apart in the table.
    state.SetLabel(rawValue(filter).toStdString());
    state.counters["rows"] = double(rows);
}
BENCHMARK(LeagueRanking)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void DistinctionsSummaryOfAllRecords(benchmark::State &state)
{
    const Career &c = career();
    for (auto _ : state)
        benchmark::DoNotOptimize(DistinctionsSummary::make({.imageCount = c.images.size(),
                                                            .salons = c.salons,
                                                            .entries = c.entries,
                                                            .awardedFIAPDistinctionRawValue = QStringLiteral("No Distinction"),
                                                            .firstFIAPApplicationTargetRawValue = QStringLiteral("Novice FIAP (NFIAP)")}));
}
BENCHMARK(DistinctionsSummaryOfAllRecords)->Unit(benchmark::kMillisecond);

void FIAPRecordsReview(benchmark::State &state)
{
    const Career &c = career();
    // The status and the audit are made once, outside the loop, so only building the review model
    // is timed.
    const FIAPStatus status = FIAPEngine::status(c.entries, FIAPDistinction::nfiap);
    const FIAPAudit audit = FIAPEngine::audit(c.entries);
    for (auto _ : state)
        benchmark::DoNotOptimize(FIAPRecordsReviewModel(status.records, audit));
}
BENCHMARK(FIAPRecordsReview)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // No setup callback is passed, so the career is generated by whichever benchmark calls
    // career() first.
    return runBenchmarks<QCoreApplication>(argc, argv);
}
