// Time of the PSA, IAAP and UKICPG progress card models over a generated career of 50,000
// entries and 5,000 master images, alone and with the image record groups their records browsers
// are filled from, and of the PSA star application review's figures for one path.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchmarkMain.h"
#include "GeneratedCareerStore.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "workspaces/distinctions/browsers/ImageRecordGroup.h"
#include "workspaces/distinctions/iaap/IAAPProgressCardModel.h"
#include "workspaces/distinctions/psa/PSAProgressCardModel.h"
#include "workspaces/distinctions/psa/PSAStarApplicationReview.h"
#include "workspaces/distinctions/ukicpg/UKICPGProgressCardModel.h"

namespace {

// Only fixes the generator's parameters; the entries and the folder used below come from
// GeneratedCareerStore.
struct Career : GeneratedCareerStore {
    Career() : GeneratedCareerStore({.entries = 50000, .images = 5000, .seed = 2026}) {}
};

Career &career()
{
    static Career instance;
    return instance;
}

// Works for any card model that is built from the entries and exposes qualifyingEntries(). The
// counter keeps the size from the last iteration.
template <typename Model>
void CardModel(benchmark::State &state)
{
    const Career &c = career();
    qint64 listed = 0;
    for (auto _ : state) {
        Model model(c.entries);
        listed = model.qualifyingEntries().size();
        benchmark::DoNotOptimize(model);
    }
    state.counters["entries"] = double(c.entries.size());
    state.counters["listed"] = double(listed);
}

// Times the model plus grouping its qualifying entries by image, which is the work of filling that
// card's records browser.
template <typename Model>
void CardModelWithRecordGroups(benchmark::State &state)
{
    const Career &c = career();
    for (auto _ : state) {
        Model model(c.entries);
        benchmark::DoNotOptimize(makeImageRecordGroups(model.qualifyingEntries()));
    }
}

// Name() replaces the template instantiation with a plain name in the table.
BENCHMARK(CardModel<PSAProgressCardModel>)->Name("PSAProgressCardModel")->Unit(benchmark::kMillisecond);
BENCHMARK(CardModel<IAAPProgressCardModel>)->Name("IAAPProgressCardModel")->Unit(benchmark::kMillisecond);
BENCHMARK(CardModel<UKICPGProgressCardModel>)->Name("UKICPGProgressCardModel")->Unit(benchmark::kMillisecond);
BENCHMARK(CardModelWithRecordGroups<PSAProgressCardModel>)->Name("PSACardWithRecordGroups")->Unit(benchmark::kMillisecond);
BENCHMARK(CardModelWithRecordGroups<IAAPProgressCardModel>)->Name("IAAPCardWithRecordGroups")->Unit(benchmark::kMillisecond);
BENCHMARK(CardModelWithRecordGroups<UKICPGProgressCardModel>)
    ->Name("UKICPGCardWithRecordGroups")
    ->Unit(benchmark::kMillisecond);

void PSAStarApplicationReviewPath(benchmark::State &state)
{
    const Career &c = career();
    // The defaults file sits in the generated store's folder, so the review reads and writes no
    // user settings.
    UserDefaults defaults(career().folder.filePath(QStringLiteral("defaults.conf")));
    PSAStarApplicationReview review(c.entries, PSAStarPath::pidColour, defaults);
    bool nature = false;
    // The path alternates on every iteration, so each selectPath call is a real change. The review
    // starts on pidColour, and the first iteration selects nature.
    for (auto _ : state) {
        nature = !nature;
        review.selectPath(nature ? PSAStarPath::nature : PSAStarPath::pidColour);
        benchmark::DoNotOptimize(review.evidenceChecks());
    }
}
BENCHMARK(PSAStarApplicationReviewPath)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
