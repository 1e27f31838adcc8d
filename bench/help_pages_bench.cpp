// The Help window's work per keystroke (filtering the topics) and per page shown (reading and
// checking a bundled page).

#include <benchmark/benchmark.h>

#include "workspaces/help/HelpPages.h"
#include "workspaces/help/HelpViewState.h"

namespace {

void BM_FilterTopicsWhileTyping(benchmark::State &state)
{
    const QString query = QStringLiteral("backup before import");
    for (auto _ : state) {
        HelpViewState view;
        for (qsizetype i = 1; i <= query.size(); ++i) {
            view.setSearchText(query.left(i));
            benchmark::DoNotOptimize(view.filteredTopics());
        }
    }
    state.SetItemsProcessed(state.iterations() * query.size());
}
BENCHMARK(BM_FilterTopicsWhileTyping);

void BM_ReadEveryHelpPage(benchmark::State &state)
{
    for (auto _ : state) {
        HelpPageError error;
        for (HelpTopic topic : allCases<HelpTopic>())
            benchmark::DoNotOptimize(HelpPages::helpPage(topic, &error));
    }
    state.SetItemsProcessed(state.iterations() * allCases<HelpTopic>().size());
}
BENCHMARK(BM_ReadEveryHelpPage);

} // namespace

BENCHMARK_MAIN();
