// Time of the GPU and BPE cards' logic over a generated career of 50,000 entries: what each card
// computes when it is drawn (engine status, qualifying entries, summary values, record groups;
// BPE with its post-crown progress) and the three snapshots of the application documents.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchmarkMain.h"
#include "GeneratedCareerStore.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"
#include "workspaces/distinctions/bpe/BPESummary.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"
#include "workspaces/distinctions/gpu/GPUSummary.h"

namespace {

// Times the GPU and BPE card models and their document snapshots against one shared generated
// career. Career builds a store of 50,000 entries and 5,000 images from a fixed seed, then writes
// a photographer name and an awarded BPE crown level into a settings file in the store's folder.
// The card benchmarks construct their model inside the timed loop. The snapshot benchmarks
// construct it once and time only the snapshot call.
struct Career : GeneratedCareerStore {
    std::unique_ptr<UserDefaults> defaults;

    Career() : GeneratedCareerStore({.entries = 50000, .images = 5000, .seed = 2026})
    {
        defaults = std::make_unique<UserDefaults>(folder.filePath(QStringLiteral("defaults.conf")));
        PhotographerSettings::fullName.write(*defaults, QStringLiteral("Ann Smith"));
        // Both settings are written before any benchmark reads them, since every model is given
        // these same defaults.
        PhotographerSettings::awardedBPECrownLevel.write(*defaults, QStringLiteral("BPE3*"));
    }
};

Career &career()
{
    // Built on the first call, which each benchmark makes before its timed loop, so generating the
    // career is never timed.
    static Career instance;
    return instance;
}

// A fixed moment keeps every snapshot's input the same across iterations and runs.
const QDateTime moment = QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::UTC);

void GPUCardModel(benchmark::State &state)
{
    const Career &c = career();
    qsizetype qualifying = 0;
    for (auto _ : state) {
        // Constructing the model here puts construction in the measured time, as when a card is
        // drawn.
        const GPUProgressCardModel model(c.entries, *c.defaults);
        const QList<EntryModel *> entries = model.qualifyingEntries();
        benchmark::DoNotOptimize(GPUSummary::make(model.status(), entries, gpuCrownThresholds()));
        benchmark::DoNotOptimize(makeImageRecordGroups(entries));
        // The same data gives the same count each iteration, so the last one stands for all.
        qualifying = entries.size();
    }
    state.counters["qualifying"] = double(qualifying);
}
BENCHMARK(GPUCardModel)->Unit(benchmark::kMillisecond);

void GPUReviewSnapshot(benchmark::State &state)
{
    const Career &c = career();
    // Built outside the loop, so only the snapshot itself is timed.
    const GPUProgressCardModel model(c.entries, *c.defaults);
    for (auto _ : state)
        benchmark::DoNotOptimize(model.makeReviewSnapshot(moment));
}
BENCHMARK(GPUReviewSnapshot)->Unit(benchmark::kMillisecond);

void GPUWorkbookSnapshot(benchmark::State &state)
{
    const Career &c = career();
    const GPUProgressCardModel model(c.entries, *c.defaults);
    qsizetype records = 0;
    for (auto _ : state) {
        const GPUCrownWorkbookSnapshot snapshot = model.makeWorkbookSnapshot(moment);
        // Counts the evidence records in both lists.
        records = snapshot.notGPURecords.size() + snapshot.gpuRecords.size();
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["records"] = double(records);
}
BENCHMARK(GPUWorkbookSnapshot)->Unit(benchmark::kMillisecond);

void BPECardModel(benchmark::State &state)
{
    const Career &c = career();
    for (auto _ : state) {
        const BPEProgressCardModel model(c.entries, *c.defaults);
        const QList<EntryModel *> entries = model.qualifyingEntries();
        benchmark::DoNotOptimize(BPESummary::make(model.status(), model.postCrownStatus(), entries, bpeCrownThresholds()));
        benchmark::DoNotOptimize(makeImageRecordGroups(entries));
    }
}
BENCHMARK(BPECardModel)->Unit(benchmark::kMillisecond);

void BPEApplicationSnapshot(benchmark::State &state)
{
    const Career &c = career();
    const BPEProgressCardModel model(c.entries, *c.defaults);
    qsizetype rows = 0;
    for (auto _ : state) {
        const std::optional<BPECrownApplicationPDFSnapshot> snapshot = model.makeApplicationSnapshot(moment);
        // An empty optional reports zero rows rather than failing the run.
        rows = snapshot ? snapshot->evidenceRows.size() : 0;
        benchmark::DoNotOptimize(snapshot);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BPEApplicationSnapshot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // A core application is enough here, since nothing in these benchmarks draws.
    return runBenchmarks<QCoreApplication>(argc, argv);
}
