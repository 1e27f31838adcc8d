// Time of building the GPU Crown workbook in memory (all thirteen parts, then the ZIP archive)
// for a career with many evidence rows, and of reading its biggest sheet back with the XLSX
// reader.

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QGuiApplication>

#include "BenchmarkMain.h"
#include "documents/GPUCrownWorkbookGenerator.h"
#include "formats/XLSXWorkbookReader.h"
#include "formats/ZipArchive.h"

namespace {

GPUCrownWorkbookSnapshot snapshotWithRecords(qsizetype count)
{
    GPUCrownWorkbookSnapshot snapshot;
    snapshot.applicant.fullName = QStringLiteral("Ann Marie Smith");
    snapshot.requestedCrown = GPULevel::crown3;
    snapshot.applicationDate = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    for (qsizetype i = 0; i < count; ++i) {
        GPUCrownEvidenceRecord record{QStringLiteral("Image %1 & friends").arg(i), QStringLiteral("Salon %1").arg(i % 300),
                                      2015 + i % 11, QStringLiteral("Switzerland"), QStringLiteral("NOT GPU"),
                                      i % 7 == 0 ? QStringLiteral("HM (Honourable Mention)") : QString(),
                                      i % 13 == 0 ? QStringLiteral("FIAP Gold Medal") : QString()};
        (i % 3 == 0 ? snapshot.gpuRecords : snapshot.notGPURecords).append(record);
    }
    return snapshot;
}

void BM_BuildWorkbook(benchmark::State &state)
{
    const GPUCrownWorkbookSnapshot snapshot = snapshotWithRecords(state.range(0));
    for (auto _ : state) {
        ZipError error;
        auto archive = ZipArchive::createArchiveData(GPUCrownWorkbookGenerator::packageParts(snapshot), &error);
        benchmark::DoNotOptimize(archive);
    }
}
BENCHMARK(BM_BuildWorkbook)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ReadEvidenceSheet(benchmark::State &state)
{
    ZipError zipError;
    const QByteArray archive =
        *ZipArchive::createArchiveData(GPUCrownWorkbookGenerator::packageParts(snapshotWithRecords(state.range(0))),
                                       &zipError);
    for (auto _ : state) {
        XLSXReaderError error;
        auto reader = XLSXWorkbookReader::open(archive, QStringLiteral("GPU.xlsx"), &error);
        auto sheet = reader->parseWorksheet(QStringLiteral("xl/worksheets/sheet3.xml"), &error);
        benchmark::DoNotOptimize(sheet);
    }
}
BENCHMARK(BM_ReadEvidenceSheet)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

// Rows are fitted to their texts in measured fonts, which needs the GUI application.
int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
