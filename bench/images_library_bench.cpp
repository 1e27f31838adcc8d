// The image library at a large career: 5,000 master images, 1,000 of them with a JPEG photograph
// of about 300 KB, and 20,000 entries.
//   LibraryFirstScreen   building the library (title order, search index, selection) and decoding
//                        the thumbnails of a first screen of 14 rows, all with photographs, into
//                        an empty cache: what the Images section does before its first paint
//   LibraryScrollAll     decoding every row's thumbnail, a screen at a time, as scrolling through
//                        the whole list does; reports the cache's bound and what it holds
//                        (cache_MB, budget_MB) and the resident memory (rss_MB)
// Photographs are read from the store as the rows do, without being kept in the records.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QSet>
#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "BenchmarkMain.h"
#include "BenchmarkStore.h"
#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "platform/ScriptedPresenters.h"
#include "photographs/ThumbnailCache.h"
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

void decodeRows(ThumbnailCache &cache, ModelContext &context, const QList<ImageModel *> &rows)
{
    for (ImageModel *image : rows) {
        cache.thumbnail(QStringLiteral("image:") + image->id(), rowThumbnailPixels, ThumbnailDecoder::Fit::fit,
                        [&]() -> std::optional<QByteArray> {
                            std::optional<StoreError> error;
                            return context.readThumbnail(image, error);
                        });
    }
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

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
