// Time of the Distinctions section's League Tables, offscreen, over a generated career of 50,000
// entries and 5,000 master images (the first 500 with photographs): building the section and
// painting its first screen, and bringing it up to date after a store change. Painting decodes
// only the thumbnails of the rows on screen.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <memory>

#include "BenchmarkMain.h"
#include "GeneratedCareerStore.h"
#include "app/AppServices.h"
#include "distinctions/shell/DistinctionsView.h"
#include "models/EntryModel.h"
#include "platform/SceneStorage.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/shell/DistinctionsWorkspace.h"

namespace {

class LargeCareer
{
public:
    LargeCareer() : m_defaults(m_store.folder.filePath(QStringLiteral("defaults.conf")))
    {
        m_services.navigation = &m_navigation;
        m_services.container = m_store.container.get();
        m_services.alerts = &m_alerts;
        m_services.defaults = &m_defaults;
    }

    const AppServices &services() const { return m_services; }
    ModelContainer &container() { return *m_store.container; }
    QString scenesPath() const { return m_store.folder.filePath(QStringLiteral("scenes.ini")); }

private:
    GeneratedCareerStore m_store{{.entries = 50000, .images = 5000, .photographs = 500, .photographBytes = 24 * 1024, .seed = 2026}};
    AppNavigationState m_navigation;
    UserDefaults m_defaults;
    ScriptedAlertPresenter m_alerts;
    AppServices m_services;
};

LargeCareer &career()
{
    static LargeCareer instance;
    return instance;
}

// The section on League Tables, shown and painted once.
std::unique_ptr<DistinctionsView> showLeagueTables()
{
    auto view = std::make_unique<DistinctionsView>(
        career().services(), std::make_unique<SceneStorage>(QStringLiteral("main"), career().scenesPath()));
    view->selectWorkspace(DistinctionsWorkspace::leagueTables);
    view->resize(1400, 800);
    view->show();
    QApplication::sendPostedEvents();
    benchmark::DoNotOptimize(view->grab());
    return view;
}

void BM_LeagueTablesFirstScreen(benchmark::State &state)
{
    for (auto _ : state) {
        auto view = showLeagueTables();
        state.PauseTiming();
        view.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeagueTablesFirstScreen)->Unit(benchmark::kMillisecond);

// One entry's result changes and is saved; the shown table rebuilds and repaints.
void BM_LeagueTablesAfterAStoreChange(benchmark::State &state)
{
    auto view = showLeagueTables();
    ModelContext &context = career().container().mainContext();
    EntryModel *entry = context.fetchEntries().front();
    const QString original = entry->statusValue();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        entry->setStatusValue(flip ? QStringLiteral("FIAP Gold Medal") : original);
        if (auto failure = context.save()) {
            state.SkipWithError(qPrintable(failure->description()));
            break;
        }
        QApplication::sendPostedEvents();
        benchmark::DoNotOptimize(view->grab());
    }
}
BENCHMARK(BM_LeagueTablesAfterAStoreChange)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, [] { career(); });
}
