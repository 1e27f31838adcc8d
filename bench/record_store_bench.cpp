// Time of the record store at a large career: opening a store of 2,000 salons, 5,000 images
// (1,000 of them with a 300 KB photograph) and 50,000 entries and fetching every record; opening
// it as the application does before its first window (images and salons read, the check still
// running); and one save of a single changed entry in that store.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

#include "BenchmarkMain.h"
#include "BenchmarkStore.h"

namespace {

constexpr int salonCount = 2000;
constexpr int imageCount = 5000;
constexpr int imagesWithPhotograph = 1000;
constexpr qsizetype photographBytes = 300 * 1024;
constexpr int entryCount = 50000;

// The store file, written once for every benchmark of the run.
class LargeStore
{
public:
    LargeStore()
    {
        m_path = m_folder.filePath(QStringLiteral("VelorineV2.store"));
        auto container = openBenchmarkStore(m_path);
        ModelContext &context = container->mainContext();
        QRandomGenerator random(20260314);
        const QDateTime start(QDate(2014, 1, 1), QTime(12, 0), Qt::UTC);
        std::vector<std::shared_ptr<SalonModel>> salons;
        std::vector<std::shared_ptr<ImageModel>> images;
        for (int i = 0; i < salonCount; ++i) {
            salons.push_back(SalonModel::create({
                .id = QStringLiteral("SALON-%1").arg(i),
                .name = QStringLiteral("International Salon of Photography %1").arg(i),
                .countryValue = QStringLiteral("United Kingdom"),
                .closingDate = start.addDays(i * 2),
                .judgingDate = start.addDays(i * 2 + 7),
                .resultsDate = start.addDays(i * 2 + 14),
                .hasFIAPPatronage = (i % 2) == 0,
                .fiapReference = (i % 2) == 0 ? QStringLiteral("2025/%1").arg(i) : QString(),
                .hasPSAPatronage = (i % 3) == 0,
                .iaapTypeValue = QStringLiteral("International"),
                .notes = QStringLiteral("Notes of salon %1").arg(i),
            }));
            context.insert(salons.back());
        }
        for (int i = 0; i < imageCount; ++i) {
            std::optional<QByteArray> photograph;
            if (i < imagesWithPhotograph) {
                QByteArray bytes(photographBytes, Qt::Uninitialized);
                random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), photographBytes / 4);
                photograph = bytes;
            }
            images.push_back(ImageModel::create({.id = QStringLiteral("IMAGE-%1").arg(i),
                                                 .title = QStringLiteral("Image title %1").arg(i),
                                                 .originalFilename = QStringLiteral("IMG_%1.jpg").arg(i),
                                                 .thumbnailData = photograph,
                                                 .notes = QString(),
                                                 .dateAdded = start.addSecs(i * 600)}));
            context.insert(images.back());
        }
        for (int i = 0; i < entryCount; ++i) {
            EntryModel::create({.id = QStringLiteral("ENTRY-%1").arg(i),
                                .submittedTitle = QStringLiteral("Image title %1").arg(i % imageCount),
                                .entryClassValue = QStringLiteral("Nature"),
                                .psaDivisionValue = QStringLiteral("ND"),
                                .score = i % 7 == 0 ? std::nullopt : std::optional<qint64>(i % 30),
                                .statusValue = QStringLiteral("Acceptance"),
                                .imageTypeValue = QStringLiteral("PI"),
                                .entryDate = start.addSecs(i * 60),
                                .notes = QString(),
                                .image = images[size_t(random.bounded(imageCount))].get(),
                                .salon = salons[size_t(i % salonCount)].get()});
        }
        saveBenchmarkRecords(context);
    }

    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_folder;
    QString m_path;
};

LargeStore &largeStore()
{
    static LargeStore store;
    return store;
}

void OpenAndFetchEverything(benchmark::State &state)
{
    const QString path = largeStore().path();
    for (auto _ : state) {
        StoreError error;
        auto container = ModelContainer::open(path, &error);
        ModelContext &context = container->mainContext();
        benchmark::DoNotOptimize(context.fetchSalons().size());
        benchmark::DoNotOptimize(context.fetchImages().size());
        benchmark::DoNotOptimize(context.fetchEntries().size());
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenAndFetchEverything)->Unit(benchmark::kMillisecond);

// What the application does after its first paint: every entry read into records, linked to its
// image and salon (the store opened outside the timing).
void ReadAllEntries(benchmark::State &state)
{
    const QString path = largeStore().path();
    for (auto _ : state) {
        state.PauseTiming();
        StoreError error;
        auto container = ModelContainer::open(path, &error);
        ModelContext &context = container->mainContext();
        benchmark::DoNotOptimize(context.fetchSalons().size());
        state.ResumeTiming();
        context.loadAllEntries();
        state.PauseTiming();
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ReadAllEntries)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the application waits for before it makes its main window: the store opened, its images
// and salons read into records, while the integrity check still runs (its verdict is awaited
// outside the timing).
void OpenWhileTheCheckRuns(benchmark::State &state)
{
    const QString path = largeStore().path();
    for (auto _ : state) {
        StoreError error;
        auto container = ModelContainer::openBeforeItsCheckEnds(path, &error);
        benchmark::DoNotOptimize(container->mainContext().fetchSalons().size());
        state.PauseTiming();
        benchmark::DoNotOptimize(container->finishOpeningCheck().has_value());
        container.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenWhileTheCheckRuns)->Unit(benchmark::kMillisecond);

void SaveOneChangedEntry(benchmark::State &state)
{
    StoreError error;
    auto container = ModelContainer::open(largeStore().path(), &error);
    ModelContext &context = container->mainContext();
    EntryModel *entry = context.fetchEntries().at(entryCount / 2);
    qint64 score = 0;
    for (auto _ : state) {
        entry->setScore(++score);
        if (context.save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(SaveOneChangedEntry)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
