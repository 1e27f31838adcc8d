// Time of switching the main window's sections, offscreen, over a generated career of 50,000
// entries, 2,500 master images (1,000 with photographs of about 300 KB) and the salons they were
// entered in (seed 2026), beside an empty window of the same size in the same run:
//   EmptyWindowOfTheSameSize     a 1400 x 760 window with nothing in it, shown and drawn
//   FirstSalons                  the window's content made, shown and drawn on the Salons section
//   FirstImages, FirstDistinctions
//                                the first switch from Salons to that section, drawn
//   FirstDistinctionsMadeAhead   the same switch to Distinctions once the window has made the
//                                section's summary ahead, as the application does when the start
//                                has read every record and the window waits for input
//   MakingDistinctionsSummary    making that summary ahead, which the window waits for then
//   SalonsAgain                  back to Salons after Images was shown
//   ImagesAgain, DistinctionsAgain
//                                back to that section after Salons was shown
// "Drawn" means the posted events and timers the switch leaves (layout, the thumbnails of the rows
// in view) have run and the window has painted. A summary with the ratios and the load average
// follows the table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "BenchmarkMain.h"
#include "GeneratedCareerStore.h"
#include "LoopTurns.h"
#include "app/AppServices.h"
#include "app/ContentView.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

namespace {

constexpr QSize windowSize(1400, 760);

class LargeCareer
{
public:
    LargeCareer() : m_defaults(m_store.folder.filePath(QStringLiteral("defaults.conf")))
    {
        m_services.navigation = &m_navigation;
        m_services.container = m_store.container.get();
        m_services.alerts = &m_alerts;
        m_services.filePanels = &m_filePanels;
        m_services.defaults = &m_defaults;
        m_services.unsavedWork = &m_unsavedWork;
    }

    const AppServices &services() const { return m_services; }
    AppNavigationState &navigation() { return m_navigation; }

private:
    GeneratedCareerStore m_store{
        {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 2026}};
    AppNavigationState m_navigation;
    UserDefaults m_defaults;
    ScriptedAlertPresenter m_alerts;
    ScriptedFilePanelPresenter m_filePanels;
    UnsavedWorkRegistry m_unsavedWork;
    AppServices m_services;
};

LargeCareer &career()
{
    static LargeCareer instance;
    return instance;
}

// Runs what a change left for the event loop (layout, timers of no delay, deferred deletions),
// then paints the window as the screen would.
void settleAndPaint(QWidget &window)
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    window.repaint();
}

std::unique_ptr<ContentView> showContent()
{
    career().navigation().setSelectedSection(AppSection::salons);
    auto view = std::make_unique<ContentView>(career().services());
    view->resize(windowSize);
    view->show();
    settleAndPaint(*view);
    return view;
}

void switchTo(ContentView &view, AppSection section)
{
    career().navigation().setSelectedSection(section);
    settleAndPaint(view);
}

void closeContent(std::unique_ptr<ContentView> &view)
{
    view.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void EmptyWindowOfTheSameSize(benchmark::State &state)
{
    for (auto _ : state) {
        auto window = std::make_unique<QWidget>();
        window->resize(windowSize);
        window->show();
        settleAndPaint(*window);
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(EmptyWindowOfTheSameSize)->Unit(benchmark::kMillisecond);

void FirstSalons(benchmark::State &state)
{
    for (auto _ : state) {
        auto view = showContent();
        state.PauseTiming();
        closeContent(view);
        state.ResumeTiming();
    }
}
BENCHMARK(FirstSalons)->Unit(benchmark::kMillisecond)->Iterations(5);

// Asks for the Distinctions summary ahead and turns the event loop until it is made.
void prepareSummary(ContentView &view)
{
    view.prepareDistinctionsSummary();
    while (view.distinctionsSummaryAhead().isPreparing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void firstAppearance(benchmark::State &state, AppSection section, bool summaryMadeAhead = false)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto view = showContent();
        if (summaryMadeAhead)
            prepareSummary(*view);
        state.ResumeTiming();
        switchTo(*view, section);
        state.PauseTiming();
        closeContent(view);
        state.ResumeTiming();
    }
}

void FirstImages(benchmark::State &state)
{
    firstAppearance(state, AppSection::images);
}
BENCHMARK(FirstImages)->Unit(benchmark::kMillisecond)->Iterations(5);

void FirstDistinctions(benchmark::State &state)
{
    firstAppearance(state, AppSection::distinctions);
}
BENCHMARK(FirstDistinctions)->Unit(benchmark::kMillisecond)->Iterations(5);

void FirstDistinctionsMadeAhead(benchmark::State &state)
{
    firstAppearance(state, AppSection::distinctions, true);
}
BENCHMARK(FirstDistinctionsMadeAhead)->Unit(benchmark::kMillisecond)->Iterations(5);

void MakingDistinctionsSummary(benchmark::State &state)
{
    auto view = showContent();
    // From the ask to the summary held: the copy on the window's thread and the engines beside it,
    // with the longest time the window's loop did not turn meanwhile (a timer asks every
    // millisecond).
    LoopTurns::Unanswered longest;
    for (auto _ : state) {
        const LoopTurns::Watch watch(longest);
        prepareSummary(*view);
    }
    state.counters["unanswered_ms"] = longest.wall;
    state.counters["unanswered_cpu_ms"] = longest.cpu;
    state.counters["unanswered_queued_ms"] = longest.queued;
    closeContent(view);
}
BENCHMARK(MakingDistinctionsSummary)->Unit(benchmark::kMillisecond)->Iterations(5);

// Each iteration leaves for the other section untimed and comes back timed; the section has
// appeared before the first iteration.
void appearanceAgain(benchmark::State &state, AppSection section, AppSection other)
{
    auto view = showContent();
    switchTo(*view, section);
    for (auto _ : state) {
        state.PauseTiming();
        switchTo(*view, other);
        state.ResumeTiming();
        switchTo(*view, section);
    }
    closeContent(view);
}

void SalonsAgain(benchmark::State &state)
{
    appearanceAgain(state, AppSection::salons, AppSection::images);
}
BENCHMARK(SalonsAgain)->Unit(benchmark::kMillisecond)->Iterations(10);

void ImagesAgain(benchmark::State &state)
{
    appearanceAgain(state, AppSection::images, AppSection::salons);
}
BENCHMARK(ImagesAgain)->Unit(benchmark::kMillisecond)->Iterations(10);

void DistinctionsAgain(benchmark::State &state)
{
    appearanceAgain(state, AppSection::distinctions, AppSection::salons);
}
BENCHMARK(DistinctionsAgain)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's scene storage of this run only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    career();
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\nLoad average %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    const auto empty = reporter.milliseconds.find("EmptyWindowOfTheSameSize");
    if (empty == reporter.milliseconds.end())
        return 0;
    for (const char *name : {"FirstSalons", "FirstImages", "FirstDistinctions", "FirstDistinctionsMadeAhead",
                             "MakingDistinctionsSummary", "SalonsAgain", "ImagesAgain", "DistinctionsAgain"}) {
        const auto figure = reporter.milliseconds.find(name);
        if (figure != reporter.milliseconds.end()) {
            std::printf("%-26s %8.1f ms; empty window of the same size %.1f ms; %.1f x\n", name,
                        figure->second, empty->second, figure->second / empty->second);
        }
    }
    return 0;
}
