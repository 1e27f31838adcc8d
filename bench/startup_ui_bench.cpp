// Cold start to the first painted main window, in process and offscreen: the application's whole
// start-up (folder preparation, opening and checking the store, loading the records, building
// and showing the main window) until the first paint event of that window has been handled,
// measured in the same iteration as an empty QMainWindow of the same size (construct, show, wait
// for its first paint), with the ratio printed:
//   ColdStartEmptyStore   a store without records
//   ColdStartLargeCareer  50,000 entries, 2,500 images, 1,000 photographs of about 300 KB
// Every iteration starts from a closed store, as a launch does; the file's pages stay in the
// system's cache between iterations (a warm disk).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

#include "BenchmarkMain.h"
#include "CareerGenerator.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"

namespace {

// Notices the first paint event of any widget of one window.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    bool seen() const { return m_seen; }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (!m_window || static_cast<QWidget *>(watched)->window() == m_window))
            m_seen = true;
        return false;
    }

    // Runs the event loop until the window's first paint pass has finished.
    void wait()
    {
        while (!m_seen)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    void setWindow(QWidget *window) { m_window = window; }

private:
    QWidget *m_window;
    bool m_seen = false;
};

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

double emptyMainWindowSeconds()
{
    return secondsOf([] {
        QMainWindow window;
        window.resize(1400, 760);
        FirstPaint paint(&window);
        window.show();
        paint.wait();
    });
}

// The application started against the data folder given; its store-location lines go nowhere.
double applicationSeconds()
{
    std::fflush(stdout);
    const int savedOutput = dup(STDOUT_FILENO);
    const int nowhere = open("/dev/null", O_WRONLY);
    dup2(nowhere, STDOUT_FILENO);
    double seconds = 0;
    {
        std::unique_ptr<VelorineApplication> velorine;
        seconds = secondsOf([&] {
            velorine = std::make_unique<VelorineApplication>();
            // Any widget of the main window counts; the window itself is known only after start().
            FirstPaint paint(nullptr);
            if (!velorine->start())
                std::abort();
            paint.setWindow(velorine->mainWindow());
            paint.wait();
        });
    }
    std::fflush(stdout);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    close(nowhere);
    return seconds;
}

struct Folders {
    QTemporaryDir root;
    QString emptyData = root.filePath(QStringLiteral("empty"));
    QString largeData = root.filePath(QStringLiteral("large"));

    Folders()
    {
        // No Welcome sheet: it opens after the first paint in any case.
        UserDefaults::standard().setBoolean(QStringLiteral("velorine.welcomePreferenceMigrated"), true);
        UserDefaults::standard().setBoolean(QStringLiteral("velorine.showWelcomeAtStartup"), false);

        QDir().mkpath(emptyData);
        QDir().mkpath(largeData);
        const BackupDocument career = CareerGenerator::generate(
            {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 2026});
        StoreError error;
        auto container = ModelContainer::open(largeData + QStringLiteral("/Velorine/VelorineV2.store"), &error);
        if (!container || SalonDatabaseBackupManager::restore(career, container->mainContext())) {
            std::fprintf(stderr, "The career could not be stored.\n");
            std::abort();
        }
    }
};

Folders &folders()
{
    static Folders instance;
    return instance;
}

void coldStart(benchmark::State &state, const QString &dataFolder)
{
    qputenv("XDG_DATA_HOME", dataFolder.toUtf8());
    // One start each before timing: fonts, styles and plugins load once per process.
    emptyMainWindowSeconds();
    applicationSeconds();
    double total = 0, reference = 0;
    for (auto _ : state) {
        reference += emptyMainWindowSeconds();
        const double seconds = applicationSeconds();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["window_ms"] = reference / double(state.iterations()) * 1000.0;
    state.counters["x_window"] = total / reference;

    // Where the time goes: SQLite's quick check of the file alone, and opening the store (the
    // check and loading every record) without any window.
    const QString store = ModelContainer::defaultStorePath();
    state.counters["check_ms"] = secondsOf([&] {
        sqlite3 *database = nullptr;
        sqlite3_open_v2(store.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(database, "PRAGMA quick_check", nullptr, nullptr, nullptr);
        sqlite3_close(database);
    }) * 1000.0;
    state.counters["open_ms"] = secondsOf([&] { ModelContainer::open(store, nullptr); }) * 1000.0;
}

void ColdStartEmptyStore(benchmark::State &state)
{
    coldStart(state, folders().emptyData);
}

void ColdStartLargeCareer(benchmark::State &state)
{
    coldStart(state, folders().largeData);
}

BENCHMARK(ColdStartEmptyStore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(ColdStartLargeCareer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Settings of this run only.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    return runBenchmarks<QApplication>(argc, argv);
}
