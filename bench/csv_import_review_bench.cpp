// Time of the CSV review's logic at large files, without the windows: the effective result of
// 50,000 rows under 1,000 decisions derived afresh (what opening a review pays); the review state
// of 20,000 rows made (the logic of opening the preview); one picker choice on 20,000 rows; and
// one keystroke of the row resolver's title field on 20,000 rows, which hands the preview the
// whole decisions. A summary with the load average follows the table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchmarkMain.h"
#include "CSVReviewAnalysis.h"
#include "import/CSVImportReviewResolution.h"
#include "workspaces/import/CSVImportPreviewState.h"

namespace {

const CSVImportAnalysisResult &rows20000()
{
    static const CSVImportAnalysisResult result = csvReviewAnalysis(20000, true, false);
    return result;
}

const CSVImportAnalysisResult &rows50000()
{
    static const CSVImportAnalysisResult result = csvReviewAnalysis(50000, true, false);
    return result;
}

void EffectiveResultOf50000RowsUnder1000Decisions(benchmark::State &state)
{
    const CSVImportAnalysisResult &analysed = rows50000();
    CSVImportReviewResolution resolution;
    for (int i = 0; i < 1000; ++i) {
        const CSVImportRow &row = analysed.rows[i * 47];
        switch (i % 4) {
        case 0: resolution.statusOverrides.insert(row.id, EntryStatus::acceptance); break;
        case 1: resolution.salonNameOverrides.insert(row.id, QStringLiteral("Salon %1").arg(i)); break;
        case 2: resolution.imageTitleOverrides.insert(row.id, QStringLiteral("Image %1").arg(i)); break;
        default: resolution.closingDateOverrides.insert(row.id, std::nullopt); break;
        }
    }
    for (auto _ : state) {
        const CSVImportAnalysisResult effective = resolution.effectiveResult(analysed);
        benchmark::DoNotOptimize(effective.summary.proposedNewEntries);
    }
}
BENCHMARK(EffectiveResultOf50000RowsUnder1000Decisions)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReviewStateOf20000Rows(benchmark::State &state)
{
    (void)rows20000();
    for (auto _ : state) {
        CSVImportPreviewState review(rows20000());
        benchmark::DoNotOptimize(review.canImport());
    }
}
BENCHMARK(ReviewStateOf20000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void PickerChoiceOn20000Rows(benchmark::State &state)
{
    CSVImportPreviewState review(rows20000());
    // Line 10's class "Colour" is flagged: its picker offers "Choose" and the eleven classes.
    int option = 1;
    for (auto _ : state) {
        review.choosePickerOption(CSVPreviewField::entryClass, 10, option);
        benchmark::DoNotOptimize(review.effectiveResult().summary.recordsNeedingReview);
        option = option % 11 + 1;
    }
}
BENCHMARK(PickerChoiceOn20000Rows)->Unit(benchmark::kMillisecond)->Iterations(40);

void ResolverKeystrokeOn20000Rows(benchmark::State &state)
{
    CSVImportPreviewState review(rows20000());
    CSVImportReviewResolution resolution = review.resolution();
    const QUuid untitled = review.analysedRow(0).id;
    QString text;
    for (auto _ : state) {
        // A letter typed, and every twentieth keystroke the field emptied again.
        text = text.size() >= 20 ? QString() : text + QLatin1Char('a' + text.size() % 26);
        resolution.imageTitleOverrides.insert(untitled, text);
        review.setResolution(resolution);
        benchmark::DoNotOptimize(review.effectiveResult().summary.recordsNeedingReview);
    }
}
BENCHMARK(ResolverKeystrokeOn20000Rows)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, {}, [](const BenchmarkFigures &figures) {
        printLoadAverage("CSV review");
        printAgainstTargets(figures, {{"EffectiveResultOf50000RowsUnder1000Decisions", 100},
                                      {"ReviewStateOf20000Rows", 300},
                                      {"PickerChoiceOn20000Rows", 16},
                                      {"ResolverKeystrokeOn20000Rows", 16}});
    });
}
