// The image library at a large career: 5,000 master images, 1,000 of them with a JPEG photograph
// of about 300 KB, and 20,000 entries.
//   LibraryFirstScreen   building the library (title order, search index, selection) and drawing
//                        the thumbnails of a first screen of 14 rows, all with photographs, into
//                        an empty cache through a decoder process of its own (started within the
//                        time): what the Images section does until its first screen is complete
//   LibraryScrollAll     drawing every row's thumbnail, a screen at a time, as scrolling through
//                        the whole list does; reports the cache's bound and what it holds
//                        (cache_MB, budget_MB) and the resident memory (rss_MB)
// Photographs are read from the store as the rows do, without being kept in the records.
//
// A first screen of 14 rows whose photographs are 24-megapixel JPEGs as a camera writes them
// (6000 × 4000 with fine detail, about 9 MB each), drawn at a row's size:
//   CameraFirstScreenThroughTheDecoder   through the cache and its decoder process, already
//                        running, as the application draws them: the time until all 14 have come,
//                        and the longest time the main thread's event loop did not turn meanwhile
//                        (unanswered_ms, the longest over the iterations; the asking included),
//                        with the most processor time the main thread used between two turns
//                        (unanswered_cpu_ms: the rest of a pause is the thread waiting for a
//                        processor on a busy machine), and how long, within the longest pause, the
//                        thread waited runnable for a processor (unanswered_queued_ms, as the
//                        kernel counts it in /proc/thread-self/schedstat)
//   CameraFirstScreenFromTheStore        the same photographs kept in a store and read apart from
//                        the records, as the library's rows ask for them: the time until all 14
//                        have come, and the unanswered figures as above
//   CameraFirstScreenInProcess           the same decodes on the main thread itself, as the
//                        library did before the decoder process: the loop does not turn at all
//   CameraPagesFromTheStore              three screens of them in a store, paged through a page
//                        every 300 ms, the rows scrolled away retired: unanswered_ms as above, and
//                        the most photograph bytes held at once (held_MB)
//   EmptyStoreTurns                      the same turns over 2 s beside an empty store: the floor
//   ScrollCameraPhotographs              scrolling 144 photographs of 17 MB a screen every 100 ms:
//                        the highest resident memory (rss_MB), held_MB, and how many were read

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImageWriter>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <string>

#include "BenchmarkMain.h"
#include "BenchmarkStore.h"
#include "CareerGenerator.h"
#include "LoopTurns.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "models/ImageModel.h"
#include "platform/ScriptedPresenters.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoder.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "platform/UserDefaults.h"
#include "store/ModelContainer.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/images/ImageLibraryController.h"

namespace {

constexpr int screenRows = 14;
// The drawn thumbnail of a library row (58 × 52, 4 points inset) on a screen of pixel ratio 2.
const QSize rowThumbnailPixels((58 - 8) * 2, (52 - 8) * 2);

double residentMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Fixture {
    QTemporaryDir folder;
    QString storePath;
    QSet<QString> photographed;

    Fixture()
    {
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        storePath = folder.filePath(QStringLiteral("store/VelorineV2.store"));
        const BackupDocument career = CareerGenerator::generate(
            {.entries = 20000, .images = 5000, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 21});
        for (const auto &image : career.images) {
            if (image.thumbnailData)
                photographed.insert(image.id);
        }
        auto container = openBenchmarkStore(storePath);
        restoreBenchmarkRecords(career, container->mainContext());
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

struct Library {
    std::unique_ptr<ModelContainer> container = openBenchmarkStore(fixture().storePath);
    QTemporaryDir settings;
    UserDefaults defaults{settings.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    ScriptedAlertPresenter alerts;
};

// Waits in the event loop until `count` thumbnails asked of the cache have come.
void waitForDrawings(ThumbnailCache &cache, qsizetype count)
{
    if (count == 0)
        return;
    QEventLoop loop;
    qsizetype came = 0;
    const QMetaObject::Connection connection = QObject::connect(&cache, &ThumbnailCache::drawn, &loop, [&] {
        if (++came == count)
            loop.quit();
    });
    loop.exec();
    QObject::disconnect(connection);
}

void decodeRows(ThumbnailCache &cache, ModelContext &context, const QList<ImageModel *> &rows)
{
    qsizetype pending = 0;
    for (ImageModel *image : rows) {
        pending += cache.thumbnailReadApart(QStringLiteral("image:") + image->id(), rowThumbnailPixels,
                                            ThumbnailDecoder::Fit::fit, context.photographReading(image))
                       .pending;
    }
    waitForDrawings(cache, pending);
}

// A 24-megapixel photograph with a camera's fine detail: smooth light over grain, at the JPEG
// quality given (90: about 9 MB; 99: about 17 MB).
QByteArray encodedCameraJpeg(int quality)
{
    {
        QImage picture(6000, 4000, QImage::Format_RGB32);
        quint32 grain = 12345;
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                grain = grain * 1664525u + 1013904223u;
                const int noise = int(grain >> 27) - 16;
                line[x] = qRgb(std::clamp(x * 200 / 6000 + 30 + noise, 0, 255),
                               std::clamp(y * 200 / 4000 + 30 + noise, 0, 255),
                               std::clamp((x + y) * 120 / 10000 + 60 + noise / 2, 0, 255));
            }
        }
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.write(picture);
        return encoded;
    }
}

QByteArray cameraJpeg()
{
    static const QByteArray bytes = encodedCameraJpeg(90);
    return bytes;
}

QByteArray largeCameraJpeg()
{
    static const QByteArray bytes = encodedCameraJpeg(99);
    return bytes;
}

using LoopTurns::Clock;
using LoopTurns::milliseconds;
using LoopTurns::threadCpuMilliseconds;
using LoopTurns::threadQueuedMilliseconds;
using LoopTurns::Unanswered;

// Waits in the event loop for `count` drawings, noting how long the loop did not turn.
void waitNotingTurns(ThumbnailCache &cache, qsizetype count, Clock::time_point asked, double cpuAtAsking,
                     Unanswered &longest)
{
    Clock::time_point lastTurn = asked;
    double lastCpu = cpuAtAsking;
    double lastQueued = threadQueuedMilliseconds();
    const auto turned = [&] { longest.turned(lastTurn, lastCpu, lastQueued); };
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, turned);
    turns.start();
    waitForDrawings(cache, count);
    turns.stop();
    turned();
}

// Each round asks for a first screen of photographs (`askScreen` takes the round and gives how many
// are pending) and waits until they are drawn, noting how long the window's thread went unanswered
// at the most. The decoder runs already, as it does once the application has painted.
template <typename AskScreen>
void firstScreens(benchmark::State &state, ThumbnailCache &cache, const QByteArray &warming, AskScreen askScreen)
{
    waitForDrawings(cache, cache.thumbnail(QStringLiteral("warm"), QSize(8, 8), ThumbnailDecoder::Fit::fit,
                                           [&] { return std::optional<QByteArray>(warming); })
                               .pending);
    int round = 0;
    Unanswered longest;
    for (auto _ : state) {
        ++round;
        const Clock::time_point asked = Clock::now();
        const double cpuAtAsking = threadCpuMilliseconds();
        const qsizetype pending = askScreen(round);
        waitNotingTurns(cache, pending, asked, cpuAtAsking, longest);
        if (pending != screenRows || cache.costBytes() == 0)
            state.SkipWithError("the first screen was not drawn through the decoder");
    }
    state.counters["unanswered_ms"] = longest.wall;
    state.counters["unanswered_cpu_ms"] = longest.cpu;
    state.counters["unanswered_queued_ms"] = longest.queued;
}

void CameraFirstScreenThroughTheDecoder(benchmark::State &state)
{
    const QByteArray jpeg = cameraJpeg();
    ThumbnailCache cache;
    firstScreens(state, cache, jpeg, [&](int round) {
        qsizetype pending = 0;
        for (int row = 0; row < screenRows; ++row) {
            pending += cache.thumbnail(QStringLiteral("camera:%1:%2").arg(round).arg(row), rowThumbnailPixels,
                                       ThumbnailDecoder::Fit::fit, [&] { return std::optional<QByteArray>(jpeg); })
                           .pending;
        }
        return pending;
    });
    state.counters["photograph_MB"] = double(jpeg.size()) / (1024.0 * 1024.0);
}

void CameraFirstScreenFromTheStore(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("camera/VelorineV2.store"));
    {
        auto container = openBenchmarkStore(path);
        for (int row = 0; row < screenRows; ++row) {
            container->mainContext().insert(ImageModel::create(
                {.id = QStringLiteral("C%1").arg(row), .title = QStringLiteral("Camera"), .thumbnailData = cameraJpeg()}));
        }
        if (container->mainContext().save())
            state.SkipWithError("the photographs were not stored");
    }
    auto container = openBenchmarkStore(path);
    ModelContext &context = container->mainContext();
    ThumbnailCache cache;
    firstScreens(state, cache, cameraJpeg(), [&](int round) {
        qsizetype pending = 0;
        for (ImageModel *image : context.fetchImages()) {
            pending += cache.thumbnailReadApart(QStringLiteral("camera:%1:%2").arg(round).arg(image->id()),
                                                rowThumbnailPixels, ThumbnailDecoder::Fit::fit,
                                                context.photographReading(image))
                           .pending;
        }
        return pending;
    });
    for (ImageModel *image : context.fetchImages()) {
        if (image->isThumbnailLoaded())
            state.SkipWithError("a photograph was loaded into the records");
    }
}

// Runs the event loop for `duration`, noting how long it did not turn.
void noteTurnsFor(std::chrono::milliseconds duration, Unanswered &longest)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    Clock::time_point lastTurn = Clock::now();
    double lastCpu = threadCpuMilliseconds();
    double lastQueued = threadQueuedMilliseconds();
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { longest.turned(lastTurn, lastCpu, lastQueued); });
    turns.start();
    loop.exec();
}

// A store of `pages` screens of camera photographs (about 9 MB each), opened anew.
std::unique_ptr<ModelContainer> cameraStore(const QString &path, int pages)
{
    {
        auto container = openBenchmarkStore(path);
        for (int row = 0; row < pages * screenRows; ++row) {
            container->mainContext().insert(ImageModel::create(
                {.id = QStringLiteral("C%1").arg(row), .title = QStringLiteral("Camera"), .thumbnailData = cameraJpeg()}));
        }
        if (container->mainContext().save())
            return nullptr;
    }
    return openBenchmarkStore(path);
}

// Paging through three screens of camera photographs kept in a store, a page every 300 ms as a
// user pages down, the rows scrolled away retired as the library does; then waiting for the last
// page: the longest time the window's thread did not answer.
void CameraPagesFromTheStore(benchmark::State &state)
{
    constexpr int pages = 3;
    QTemporaryDir folder;
    auto container = cameraStore(folder.filePath(QStringLiteral("pages/VelorineV2.store")), pages);
    if (!container) {
        state.SkipWithError("the photographs were not stored");
        return;
    }
    ModelContext &context = container->mainContext();
    const QList<ImageModel *> images = context.fetchImages();
    ThumbnailCache cache;
    waitForDrawings(cache, cache.thumbnail(QStringLiteral("warm"), QSize(8, 8), ThumbnailDecoder::Fit::fit,
                                           [] { return std::optional<QByteArray>(cameraJpeg()); })
                               .pending);
    int round = 0;
    Unanswered longest;
    for (auto _ : state) {
        ++round;
        const auto key = [&](int row) { return QStringLiteral("page:%1:%2").arg(round).arg(row); };
        for (int page = 0; page < pages; ++page) {
            for (int row = page * screenRows; row < (page + 1) * screenRows; ++row)
                cache.thumbnailReadApart(key(row), rowThumbnailPixels, ThumbnailDecoder::Fit::fit,
                                         context.photographReading(images.at(row)));
            noteTurnsFor(std::chrono::milliseconds(300), longest);
            if (page + 1 < pages) {
                for (int row = page * screenRows; row < (page + 1) * screenRows; ++row)
                    cache.retire(key(row), rowThumbnailPixels, ThumbnailDecoder::Fit::fit);
            }
        }
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (cache.readingsLeft() == 0)
                loop.quit();
        });
        poll.start(1);
        Clock::time_point lastTurn = Clock::now();
        double lastCpu = threadCpuMilliseconds();
        double lastQueued = threadQueuedMilliseconds();
        QTimer turns;
        turns.setInterval(0);
        QObject::connect(&turns, &QTimer::timeout, [&] { longest.turned(lastTurn, lastCpu, lastQueued); });
        turns.start();
        loop.exec();
    }
    state.counters["unanswered_ms"] = longest.wall;
    state.counters["unanswered_cpu_ms"] = longest.cpu;
    state.counters["unanswered_queued_ms"] = longest.queued;
    state.counters["held_MB"] = double(cache.decoder().mostBytesHeld()) / (1024.0 * 1024.0);
    state.counters["read_here"] = double(cache.decoder().readingsHere());
}

// The same turns of the window's thread beside an empty store, over as long: the floor the figures
// above stand beside.
void EmptyStoreTurns(benchmark::State &state)
{
    QTemporaryDir folder;
    auto container = openBenchmarkStore(folder.filePath(QStringLiteral("empty/VelorineV2.store")));
    Unanswered longest;
    for (auto _ : state)
        noteTurnsFor(std::chrono::milliseconds(2000), longest);
    state.counters["unanswered_ms"] = longest.wall;
    state.counters["unanswered_cpu_ms"] = longest.cpu;
    state.counters["unanswered_queued_ms"] = longest.queued;
}

// Scrolling the library over 144 photographs of 17 MB, a screen every 100 ms, the rows scrolled
// away retired as the library does, then waiting for the last screen: the resident memory at its
// highest (rss_MB, beside rss_start_MB before the scrolling), the most photograph bytes held at once
// (held_MB) and how many photographs were read (read).
void ScrollCameraPhotographs(benchmark::State &state)
{
    constexpr int rows = 144;
    const QByteArray jpeg = largeCameraJpeg();
    ThumbnailCache cache;
    const double startMB = residentMB();
    double peakMB = startMB;
    std::atomic<int> read = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const auto key = [&](int row) { return QStringLiteral("scroll:%1:%2").arg(round).arg(row); };
        for (int first = 0; first < rows; first += screenRows) {
            const int last = std::min(first + screenRows, rows);
            for (int row = first; row < last; ++row) {
                // A reading as the store's: a fresh copy of the photograph, made on the reading thread.
                cache.thumbnailReadApart(key(row), rowThumbnailPixels, ThumbnailDecoder::Fit::fit,
                                         [&jpeg, &read]() -> std::optional<QByteArray> {
                                             ++read;
                                             return QByteArray(jpeg.constData(), jpeg.size());
                                         });
            }
            Unanswered ignored;
            noteTurnsFor(std::chrono::milliseconds(100), ignored);
            peakMB = std::max(peakMB, residentMB());
            if (last < rows) {
                for (int row = first; row < last; ++row)
                    cache.retire(key(row), rowThumbnailPixels, ThumbnailDecoder::Fit::fit);
            }
        }
        while (cache.readingsLeft() > 0) {
            Unanswered ignored;
            noteTurnsFor(std::chrono::milliseconds(50), ignored);
            peakMB = std::max(peakMB, residentMB());
        }
    }
    state.counters["photograph_MB"] = double(jpeg.size()) / (1024.0 * 1024.0);
    state.counters["rss_start_MB"] = startMB;
    state.counters["rss_MB"] = peakMB;
    state.counters["held_MB"] = double(cache.decoder().mostBytesHeld()) / (1024.0 * 1024.0);
    state.counters["read"] = read.load();
}

void CameraFirstScreenInProcess(benchmark::State &state)
{
    const QByteArray jpeg = cameraJpeg();
    double longest = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int row = 0; row < screenRows; ++row) {
            QString problem;
            const QImage picture =
                ThumbnailDecoder::decode(jpeg, rowThumbnailPixels, ThumbnailDecoder::Fit::fit, &problem);
            if (picture.isNull())
                state.SkipWithError(qPrintable(problem));
            benchmark::DoNotOptimize(picture.constBits());
        }
        longest = std::max(longest, milliseconds(Clock::now() - start));
    }
    state.counters["unanswered_ms"] = longest;
}

void LibraryFirstScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        Library library;
        library.navigation.setSelectedSection(AppSection::images);
        ThumbnailCache cache;
        state.ResumeTiming();

        ImageLibraryController controller(library.container->mainContext(), library.navigation, library.defaults,
                                          library.alerts, DraftFlagBinding::imageDraft(library.navigation));
        controller.show();
        // The worst first screen: every row has a photograph to decode.
        QList<ImageModel *> screen;
        for (ImageModel *image : controller.filteredImages()) {
            if (f.photographed.contains(image->id()))
                screen.append(image);
            if (screen.size() == screenRows)
                break;
        }
        decodeRows(cache, library.container->mainContext(), screen);
        benchmark::DoNotOptimize(cache.costBytes());

        state.PauseTiming();
        if (cache.decodeCount() != screenRows)
            state.SkipWithError("the first screen did not decode 14 photographs");
        state.ResumeTiming();
    }
}

void LibraryScrollAll(benchmark::State &state)
{
    double cacheMB = 0;
    double rssMB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Library library;
        ThumbnailCache cache;
        ImageLibraryController controller(library.container->mainContext(), library.navigation, library.defaults,
                                          library.alerts, DraftFlagBinding::imageDraft(library.navigation));
        const QList<ImageModel *> rows = controller.filteredImages();
        state.ResumeTiming();

        for (qsizetype first = 0; first < rows.size(); first += screenRows)
            decodeRows(cache, library.container->mainContext(), rows.mid(first, screenRows));

        state.PauseTiming();
        cacheMB = double(cache.costBytes()) / (1024.0 * 1024.0);
        rssMB = residentMB();
        bool anyLoaded = false;
        for (ImageModel *image : rows)
            anyLoaded |= image->isThumbnailLoaded();
        if (anyLoaded)
            state.SkipWithError("scrolling loaded a photograph into the records");
        state.counters["budget_MB"] = double(cache.budgetBytes()) / (1024.0 * 1024.0);
        state.ResumeTiming();
    }
    state.counters["cache_MB"] = cacheMB;
    state.counters["rss_MB"] = rssMB;
}

BENCHMARK(LibraryFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(LibraryScrollAll)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(CameraFirstScreenThroughTheDecoder)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CameraFirstScreenFromTheStore)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(CameraPagesFromTheStore)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(EmptyStoreTurns)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ScrollCameraPhotographs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(CameraFirstScreenInProcess)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    ThumbnailDecoderProcess::useProgramWhereBuilt(QStringLiteral(VELORINE_THUMBNAILER_BUILT));
    return runBenchmarks<QGuiApplication>(argc, argv);
}
