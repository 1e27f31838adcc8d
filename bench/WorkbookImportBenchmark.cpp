// Time of the workbook import at a large career: reading and analysing a generated 10,000-row
// and a 100,000-row Pixoroo workbook against 2,000 salons, 5,000 images and 50,000 entries (with
// the process's peak memory), refusing a workbook of a million rows, re-deriving the review
// window after one choice, and committing 5,000 ready rows (the safety backup aside).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>

#include "BenchmarkMain.h"
#include "PixorooWorkbookGenerator.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/FIAPPixorooImportCommit.h"
#include "store/ModelContainer.h"
#include "workspaces/import/FIAPPixorooImportPreviewState.h"

namespace {

// `workbookRows` is the size of the default workbook that `readAndAnalyse()` reads.
// `committedRows` is the number of rows each run of `CommitReadyRows` commits.
constexpr int salonCount = 2000;
constexpr int imageCount = 5000;
constexpr int entryCount = 50000;
constexpr int workbookRows = 10000;
constexpr int committedRows = 5000;

// `ru_maxrss` is in kilobytes on Linux, so dividing by 1024 gives MB. It is the peak over the
// process's whole life, so it includes building the career and earlier benchmarks.
double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A store of the career the generated workbook refers to, and the workbook file, made once.
class Career
{
public:
    Career()
    {
        StoreError error;
        m_container = ModelContainer::open(m_folder.filePath(QStringLiteral("VelorineV2.store")), &error);
        if (!m_container) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            std::abort();
        }
        ModelContext &context = m_container->mainContext();
        // The fixed seed makes each run draw the same class, image and salon for every entry. On
        // average each of the 5,000 images gets 10 of the 50,000 entries.
        QRandomGenerator random(2026);
        const QDateTime added(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
        QList<SalonModel *> salons;
        QList<ImageModel *> images;
        for (int i = 1; i <= salonCount; ++i) {
            auto salon = SalonModel::create({.id = QStringLiteral("SALON-%1").arg(i),
                                             .name = QStringLiteral("Salon %1").arg(i),
                                             .hasFIAPPatronage = true,
                                             .fiapReference = QStringLiteral("2025/%1").arg(i),
                                             .iaapTypeValue = QStringLiteral("International")});
            context.insert(salon);
            salons.append(salon.get());
        }
        for (int i = 1; i <= imageCount; ++i) {
            auto image = ImageModel::create({.id = QStringLiteral("IMAGE-%1").arg(i),
                                             .title = QStringLiteral("Image %1").arg(i),
                                             .dateAdded = added});
            context.insert(image);
            images.append(image.get());
        }
        static const QStringList classes = {QStringLiteral("Open Colour"), QStringLiteral("Nature"),
                                            QStringLiteral("Open Mono"), QStringLiteral("Scapes")};
        for (int i = 0; i < entryCount; ++i) {
            context.insert(EntryModel::create({.id = QStringLiteral("ENTRY-%1").arg(i),
                                               .entryClassValue = classes[random.bounded(int(classes.size()))],
                                               .statusValue = QStringLiteral("Acceptance"),
                                               .imageTypeValue = QStringLiteral("PI"),
                                               .entryDate = added,
                                               .image = images[random.bounded(imageCount)],
                                               .salon = salons[random.bounded(salonCount)]}));
        }
        // Saved before the workbook is written, so every later fetch from the context sees the
        // whole career. A failed save aborts the program.
        if (const auto saveError = context.save()) {
            std::fprintf(stderr, "%s\n", qPrintable(saveError->description()));
            std::abort();
        }
        m_workbookPath = m_folder.filePath(QStringLiteral("results.xlsx"));
        QFile file(m_workbookPath);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        // The generator gets the same salon and image counts the store holds.
        file.write(PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(
            QStringLiteral("FIAP Results"),
            PixorooWorkbookGenerator::exportRows({workbookRows, salonCount, imageCount, 7}))}));
    }

    ModelContext &context() { return m_container->mainContext(); }
    const QString &workbookPath() const { return m_workbookPath; }

    // A generated workbook of `rows` data rows, written once per size.
    QString workbookOf(int rows)
    {
        // A file that already exists is reused, so each size is generated at most once per run.
        // The default workbook is a separate file ("results.xlsx"), so `workbookOf(10000)` would
        // still write a new file.
        const QString path = m_folder.filePath(QStringLiteral("results-%1.xlsx").arg(rows));
        if (!QFile::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            file.write(PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(
                QStringLiteral("FIAP Results"),
                PixorooWorkbookGenerator::exportRows({rows, salonCount, imageCount, 7}))}));
        }
        return path;
    }

    ImportAnalysisResult readAndAnalyse() { return readAndAnalyse(m_workbookPath); }

    // A failed read aborts the program. Salons, images and entries are fetched from the main
    // context on every call, so the timed benchmarks include those fetches.
    ImportAnalysisResult readAndAnalyse(const QString &path)
    {
        FIAPPixorooWorkbookReadFailure failure;
        const auto reading = FIAPPixorooImport::readWorkbook(path, &failure);
        if (!reading) {
            std::fprintf(stderr, "%s\n", qPrintable(failure.description()));
            std::abort();
        }
        return FIAPPixorooImport::analyse(path, *reading, context().fetchSalons(), context().fetchImages(),
                                          context().fetchEntries());
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<ModelContainer> m_container;
    QString m_workbookPath;
};

Career &career()
{
    // The career is a function-local static, built on first use and shared by every benchmark in
    // the program. Whichever benchmark calls it first pays for building it.
    static Career instance;
    return instance;
}

void ReadAndAnalyseWorkbook(benchmark::State &state)
{
    // This call builds the career before the timed loop starts, so the building is not counted in
    // the first iteration.
    career();
    for (auto _ : state) {
        ImportAnalysisResult result = career().readAndAnalyse();
        benchmark::DoNotOptimize(result.rows.size());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(ReadAndAnalyseWorkbook)->Unit(benchmark::kMillisecond);

// The most rows one import takes: run it alone (--benchmark_filter) for its own peak memory.
void ReadAndAnalyse100000RowWorkbook(benchmark::State &state)
{
    // The 100,000-row file is made before the loop, so its generation stays out of the timed part.
    const QString path = career().workbookOf(100000);
    for (auto _ : state) {
        ImportAnalysisResult result = career().readAndAnalyse(path);
        benchmark::DoNotOptimize(result.rows.size());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(ReadAndAnalyse100000RowWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

// Starts the process's peak resident memory afresh (Linux), so that what a benchmark reports is
// not the making of its input.
void resetPeakMemory()
{
    // The memory freed after making the input goes back to the system first.
    malloc_trim(0);
    // On Linux, writing "5" to this file resets the process's peak resident size (VmHWM). If the
    // file cannot be opened, nothing is reset and the peak includes what came before.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The peak resident memory since the last reset, in megabytes.
double peakMegabytesSinceReset()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:   20480 kB" becomes "20480 kB" after `mid(6)` and `trimmed()`. Its
    // first field gives 20480 / 1024 = 20 MB. If the file cannot be read or has no such line, the
    // result is 0.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// A workbook of every row a worksheet can hold is refused once the rows pass the limit; the
// peak memory counted is the reading's own, the generated workbook's making left out.
void RefuseAWorkbookOfAMillionRows(benchmark::State &state)
{
    // The 1,048,575 data rows plus the heading row fill all 1,048,576 rows a worksheet holds. The
    // file is made before the reset, so its making is not counted in the peak.
    const QString path = career().workbookOf(1048575);
    resetPeakMemory();
    for (auto _ : state) {
        FIAPPixorooWorkbookReadFailure failure;
        const bool read = FIAPPixorooImport::readWorkbook(path, &failure).has_value();
        // An iteration passes only when the read fails with `tooManyRows`. A successful read, or
        // any other failure, reports an error and ends the loop.
        if (read || failure.importError != FIAPPixorooImportError::tooManyRows) {
            state.SkipWithError("the workbook was not refused for its rows");
            break;
        }
    }
    state.counters["peak_MB"] = peakMegabytesSinceReset();
}
BENCHMARK(RefuseAWorkbookOfAMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReviewChoiceRederives(benchmark::State &state)
{
    // The preview is derived once, outside the loop. The search stops at the first row that offers
    // an entry class picker.
    FIAPPixorooImportPreviewState preview(career().readAndAnalyse());
    qsizetype row = 0;
    while (row < preview.rowCount() && !preview.hasEntryClassPicker(row))
        ++row;
    bool nature = false;
    for (auto _ : state) {
        // Switching between nature and street means each call is a real change of the choice,
        // never a repeat of the value already set.
        nature = !nature;
        preview.setEntryClass(row, nature ? EntryClass::nature : EntryClass::street);
        benchmark::DoNotOptimize(preview.canImport());
    }
}
BENCHMARK(ReviewChoiceRederives)->Unit(benchmark::kMillisecond);

void CommitReadyRows(benchmark::State &state)
{
    int run = 0;
    for (auto _ : state) {
        // Building the rows and analysing them against the store are paused, so only `commit` is
        // timed.
        state.PauseTiming();
        // Rows for salons not yet stored, so that every run adds its entries.
        FIAPPixorooWorkbookReading reading;
        for (int i = 0; i < committedRows; ++i) {
            ImportSourceRow row;
            row.id = QUuid::createUuid();
            row.rowNumber = quint64(i + 2);
            // `run` and i % 200 give 200 new salons per run. For example, run 1 and i = 23 give
            // "2030/123" and "Bench Salon 1-23".
            row.value(PixorooHeading::patronage) = QStringLiteral("2030/%1%2").arg(run).arg(i % 200);
            row.value(PixorooHeading::salonName) = QStringLiteral("Bench Salon %1-%2").arg(run).arg(i % 200);
            row.value(PixorooHeading::sectionName) = QStringLiteral("Nature");
            row.value(PixorooHeading::imageName) = QStringLiteral("Image %1").arg(1 + i);
            row.value(PixorooHeading::accepted) = QStringLiteral("YES");
            reading.rows.append(row);
        }
        // The analysis sees the store as earlier runs left it. This run's salons are not in it
        // yet, so every row counts as new.
        ModelContext &context = career().context();
        const ImportReadyRecords records = FIAPPixorooImport::readyRecords(FIAPPixorooImport::analyse(
            QString(), reading, context.fetchSalons(), context.fetchImages(), context.fetchEntries()));
        ++run;
        state.ResumeTiming();
        QString failure;
        const auto summary = FIAPPixorooImport::commit(records, context, QStringLiteral("backup"), &failure);
        // A failed commit reports its message and stops the remaining iterations.
        if (!summary) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
        benchmark::DoNotOptimize(summary->addedEntries);
    }
}
BENCHMARK(CommitReadyRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // A core application is enough here, and `runBenchmarks` sets no GUI platform for it.
    return runBenchmarks<QCoreApplication>(argc, argv);
}
