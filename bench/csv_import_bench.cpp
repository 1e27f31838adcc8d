// Time of the CSV import at a large career: reading and analysing a 50,000-row file against
// 2,000 salons, 5,000 images and 50,000 entries; the effective result of that analysis under
// 1,000 overrides; and committing 20,000 ready rows into a store (the safety backup aside).
// The peak resident memory of the process is reported as the counter "peakRSS_MB".

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

#include "BenchmarkMain.h"
#include "import/CSVImportAnalysis.h"
#include "import/CSVImportCommit.h"
#include "import/CSVImportReviewResolution.h"
#include "import/ImportLimits.h"
#include "import/VelorineCSVReader.h"
#include "store/ModelContainer.h"

namespace {

// Sizes of the in-memory career. Entries cycle through salons and images by index, so each of the
// 2,000 salons holds 25 entries and each of the 5,000 images holds 10.
constexpr int salonCount = 2000;
constexpr int imageCount = 5000;
constexpr int entryCount = 50000;
constexpr int rowCount = 50000;

// The result is the peak of the whole process so far, not of one benchmark, so every counter also
// includes any higher peak reached by a benchmark run earlier. Dividing ru_maxrss by 1024 assumes
// it is in kilobytes, as Linux reports it.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Twelve columns. Every generated row below must fill them in this order.
const QString headingLine = QStringLiteral(
    "Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,FIAP Reference,"
    "PSA Reference,Notes\n");

// Records made in memory, as the analysis reads them from the main context.
struct Career {
    // The shared pointers own the records. The raw pointer lists handed to the analysis stay valid
    // only while this Career lives.
    std::vector<std::shared_ptr<SalonModel>> salons;
    std::vector<std::shared_ptr<ImageModel>> images;
    std::vector<std::shared_ptr<EntryModel>> entries;

    Career()
    {
        // Salon i closes 2·i days after noon UTC on 1 January 2014, so salon 1999 closes 3,998
        // days later. Even salons have FIAP patronage and reference "2025/i"; odd salons have
        // neither.
        const QDateTime start(QDate(2014, 1, 1), QTime(12, 0), Qt::UTC);
        for (int i = 0; i < salonCount; ++i)
            salons.push_back(SalonModel::create({.id = QStringLiteral("SALON-%1").arg(i),
                                                 .name = QStringLiteral("International Salon %1").arg(i),
                                                 .closingDate = start.addDays(i * 2),
                                                 .hasFIAPPatronage = i % 2 == 0,
                                                 .fiapReference = i % 2 == 0 ? QStringLiteral("2025/%1").arg(i)
                                                                              : QString()}));
        for (int i = 0; i < imageCount; ++i)
            images.push_back(ImageModel::create({.id = QStringLiteral("IMAGE-%1").arg(i),
                                                 .title = QStringLiteral("Image Title %1").arg(i)}));
        // Entry 7001, for example, points at salon 7001 % 2000 = 1001 and image 7001 % 5000 =
        // 2001.
        for (int i = 0; i < entryCount; ++i) {
            EntryModel::Fields fields;
            fields.id = QStringLiteral("ENTRY-%1").arg(i);
            fields.entryClassValue = QStringLiteral("Nature");
            fields.imageTypeValue = QStringLiteral("PI");
            fields.statusValue = QStringLiteral("Acceptance");
            fields.salon = salons[size_t(i % salonCount)].get();
            fields.image = images[size_t(i % imageCount)].get();
            entries.push_back(EntryModel::create(fields));
        }
    }

    // Builds a fresh non-owning list on each call. Because analyseLargeFile calls it inside the
    // timed loop, copying the 57,000 pointers counts in the measured time.
    template <typename T>
    static QList<T *> pointers(const std::vector<std::shared_ptr<T>> &records)
    {
        QList<T *> list;
        for (const auto &record : records)
            list.append(record.get());
        return list;
    }
};

// A file of a career's worth of rows: matched and new salons and images, some faults.
QByteArray largeFile(int rows)
{
    QString text = headingLine;
    // Row i names a known salon unless i is a multiple of 3. For example, row 3 names "Imported
    // Salon 3" and row 4 names "International Salon 4". Every fifth row carries a FIAP reference.
    // Every fiftieth row spells its status "Accepted".
    for (int i = 0; i < rows; ++i) {
        const bool matchedSalon = i % 3 != 0;
        const QString salon = matchedSalon ? QStringLiteral("International Salon %1").arg(i % salonCount)
                                           : QStringLiteral("Imported Salon %1").arg(i % 4000);
        const QString reference = i % 5 == 0 ? QStringLiteral("2025/%1").arg(i % salonCount) : QString();
        const QString status = i % 50 == 0 ? QStringLiteral("Accepted") : QStringLiteral("Acceptance");
        // Arguments fill %1 to %7 in order. The day is 1 + i % 28, padded to two digits, so row 30
        // reads "03/03/2024". Image titles repeat every 9,000 rows.
        text += QStringLiteral("Imported Image %1,%2,%3/03/2024,England,Open Colour,PI,%4,%5,PIDC,%6,,note %7\n")
                    .arg(i % 9000)
                    .arg(salon)
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(status)
                    .arg(i % 20)
                    .arg(reference)
                    .arg(i);
    }
    // Converted once, so callers can keep building the text out of their timed loops.
    return text.toUtf8();
}

// The function-local static is built on first use. Benchmarks call this before timing starts, so
// building 57,000 records is never measured.
const Career &career()
{
    static const Career value;
    return value;
}

// A file that cannot be read aborts the run, because timing an analysis that never happened would
// report nothing meaningful.
CSVImportAnalysisResult analyseLargeFile(const QByteArray &bytes)
{
    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSVData(bytes, &error);
    if (!reading) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        std::abort();
    }
    return VelorineCSVImport::analyse(QStringLiteral("large.csv"), *reading, Career::pointers(career().salons),
                                      Career::pointers(career().images), Career::pointers(career().entries));
}

void ReadAndAnalyse50000Rows(benchmark::State &state)
{
    const QByteArray bytes = largeFile(rowCount);
    (void)career();
    for (auto _ : state) {
        const CSVImportAnalysisResult result = analyseLargeFile(bytes);
        // Using a field of the result keeps the analysis from being optimised away.
        benchmark::DoNotOptimize(result.summary.rowsRead);
    }
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(ReadAndAnalyse50000Rows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest file the import takes: 64 MiB in the most rows it takes (100,000), read from disk and
// analysed. Run it alone (--benchmark_filter) for its own peak memory.
void ReadAndAnalyseTheLargestAllowedFile(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("largest.csv"));
    {
        // Splitting on '\n' leaves an empty final element after the trailing newline. Summing size
        // + 1 over all elements therefore overcounts by exactly one, which the next lines
        // subtract.
        const QList<QByteArray> lines = largeFile(ImportLimits::maximumRowCount).split('\n');
        qint64 unpadded = 0;
        for (const QByteArray &line : lines)
            unpadded += line.size() + 1;
        // Every row's notes are padded so that the file comes to the size limit exactly.
        const qint64 rowCount = ImportLimits::maximumRowCount;
        // Bytes still needed to reach the limit. This assumes the unpadded file is no larger than
        // the limit.
        const qint64 spare = ImportLimits::csvMaximumFileSize - (unpadded - 1);
        QByteArray padded;
        padded.reserve(ImportLimits::csvMaximumFileSize);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            if (lines[index].isEmpty())
                continue;
            padded.append(lines[index]);
            if (index > 0)
                padded.append(QByteArray(spare / rowCount + (index <= spare % rowCount ? 1 : 0), 'n'));
            padded.append('\n');
        }
        QFile file(path);
        // A short write aborts, so the timed read always sees a file of exactly the size limit.
        if (!file.open(QIODevice::WriteOnly) || file.write(padded) != ImportLimits::csvMaximumFileSize)
            std::abort();
    }
    (void)career();
    for (auto _ : state) {
        VelorineCSVImportError error;
        // Reading from disk is inside the loop, so file input counts in the time. On failure the
        // benchmark is marked skipped and the loop ends.
        const auto reading = VelorineCSVImport::readCSV(path, &error);
        if (!reading) {
            state.SkipWithError(qPrintable(error.description()));
            break;
        }
        const CSVImportAnalysisResult result =
            VelorineCSVImport::analyse(path, *reading, Career::pointers(career().salons),
                                       Career::pointers(career().images), Career::pointers(career().entries));
        benchmark::DoNotOptimize(result.summary.rowsRead);
    }
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(ReadAndAnalyseTheLargestAllowedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void EffectiveResultUnder1000Overrides(benchmark::State &state)
{
    const CSVImportAnalysisResult analysed = analyseLargeFile(largeFile(rowCount));
    CSVImportReviewResolution resolution;
    for (int i = 0; i < 1000; ++i) {
        // A stride of 47 spreads the 1,000 overrides over rows 0 to 46,953. The four override
        // kinds rotate: for example, i = 5 gives row 235 a salon name override of "International
        // Salon 5".
        const CSVImportRow &row = analysed.rows[i * 47];
        switch (i % 4) {
        case 0: resolution.statusOverrides.insert(row.id, EntryStatus::acceptance); break;
        case 1: resolution.salonNameOverrides.insert(row.id, QStringLiteral("International Salon %1").arg(i)); break;
        case 2: resolution.imageTitleOverrides.insert(row.id, QStringLiteral("Image Title %1").arg(i)); break;
        default: resolution.closingDateOverrides.insert(row.id, std::nullopt); break;
        }
    }
    for (auto _ : state) {
        // Each iteration applies the overrides to the same unchanged analysis.
        const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
        benchmark::DoNotOptimize(effective.summary.proposedNewEntries);
    }
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(EffectiveResultUnder1000Overrides)->Unit(benchmark::kMillisecond)->Iterations(5);

void Commit20000ReadyRows(benchmark::State &state)
{
    // Against an empty store, so every row is ready: 20,000 entries, their salons and images.
    QString text = headingLine;
    // Titles repeat every 6,000 rows and salons every 799, so the 20,000 entries share 6,000
    // images and 799 salons.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("Image %1,Salon %2,2024-03-01,,Nature,PI,Acceptance,12,,,,\n").arg(i % 6000).arg(i % 799);
    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSVText(text, &error);
    // With empty salon, image and entry lists, nothing matches an existing record, so every row
    // proposes new records.
    const CSVImportAnalysisResult result = VelorineCSVImport::analyse(QStringLiteral("ready.csv"), *reading, {}, {}, {});
    const CSVReadyRows ready = VelorineCSVImport::readyRows(result);
    // Aborts rather than timing a commit of fewer rows than the name claims.
    if (ready.rows.size() != 20000) {
        std::fprintf(stderr, "expected 20000 ready rows, got %lld\n", qlonglong(ready.rows.size()));
        std::abort();
    }
    for (auto _ : state) {
        // Creating the folder and opening a new store are left out of the time. Each iteration
        // commits into a store of its own, so no iteration sees another's records.
        state.PauseTiming();
        QTemporaryDir folder;
        StoreError storeError;
        auto container = ModelContainer::open(folder.filePath(QStringLiteral("VelorineV2.store")), &storeError);
        state.ResumeTiming();
        CSVImportCommitError commitError;
        const auto summary = VelorineCSVImport::commit(result, ready, container->mainContext(),
                                                       QStringLiteral("backup.velorinebackup"), &commitError);
        benchmark::DoNotOptimize(summary);
        state.PauseTiming();
        // The store is closed untimed while its folder still exists. The folder itself is removed
        // when the iteration's scope ends.
        container.reset();
        state.ResumeTiming();
    }
    state.counters["peakRSS_MB"] = peakResidentMegabytes();
}
BENCHMARK(Commit20000ReadyRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
