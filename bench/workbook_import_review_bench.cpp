// Time of the workbook import review's logic at large workbooks, without the windows: the
// reviewed result of 50,000 rows under 1,000 choices derived afresh; the review state of 20,000
// rows made (the logic of opening the review window); and on 20,000 rows one class picker choice,
// one image choice and one class choice that a bulk label spreads to 2,000 rows. A summary with
// the load average follows the table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "BenchmarkMain.h"
#include "BenchmarkStore.h"
#include "WorkbookReviewAnalysis.h"
#include "import/FIAPPixorooImportReviewResolution.h"
#include "workspaces/import/FIAPPixorooImportPreviewState.h"

namespace {

const ImportAnalysisResult &rows20000()
{
    static const ImportAnalysisResult result = workbookReviewAnalysis(20000);
    return result;
}

const ImportAnalysisResult &rows50000()
{
    static const ImportAnalysisResult result = workbookReviewAnalysis(50000);
    return result;
}

// The first row at or after `from` with a picker or review control of the kind.
qsizetype rowWith(const FIAPPixorooImportPreviewState &review, bool (*has)(const ImportProposalRow &),
                  qsizetype from = 0)
{
    for (qsizetype row = from; row < review.rowCount(); ++row) {
        if (has(review.analysed().rows[row]))
            return row;
    }
    stopBenchmark(QStringLiteral("no row of the kind"));
}

void ReviewedResultOf50000RowsUnder1000Choices(benchmark::State &state)
{
    const ImportAnalysisResult &analysed = rows50000();
    FIAPPixorooImportReviewResolution resolution;
    int choices = 0;
    for (const ImportProposalRow &row : analysed.rows) {
        if (choices == 1000)
            break;
        if (row.state != ImportMatchState::needsReview)
            continue;
        switch (choices++ % 4) {
        case 0: resolution.entryClassOverrides.insert(row.id, EntryClass::nature); break;
        case 1: resolution.resultOverrides.insert(row.id, EntryStatus::acceptance); break;
        case 2: resolution.imageChoices.insert(row.id, FIAPPixorooImageReviewChoice::useExisting); break;
        default: resolution.imageChoices.insert(row.id, FIAPPixorooImageReviewChoice::keepAsNew); break;
        }
    }
    for (auto _ : state) {
        const ImportAnalysisResult reviewed = resolution.apply(analysed);
        benchmark::DoNotOptimize(reviewed.summary.proposedNewEntries);
    }
}
BENCHMARK(ReviewedResultOf50000RowsUnder1000Choices)->Unit(benchmark::kMillisecond)->Iterations(5);

void ReviewStateOf20000Rows(benchmark::State &state)
{
    (void)rows20000();
    for (auto _ : state) {
        FIAPPixorooImportPreviewState review(rows20000());
        benchmark::DoNotOptimize(review.canImport());
    }
}
BENCHMARK(ReviewStateOf20000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void PickerChoiceOn20000Rows(benchmark::State &state)
{
    FIAPPixorooImportPreviewState review(rows20000());
    const qsizetype row = rowWith(review, FIAPPixorooImportReviewResolution::hasEntryClassIssue);
    bool nature = false;
    for (auto _ : state) {
        nature = !nature;
        review.setEntryClass(row, nature ? EntryClass::nature : EntryClass::street);
        benchmark::DoNotOptimize(review.reviewed().summary.recordsNeedingReview);
    }
}
BENCHMARK(PickerChoiceOn20000Rows)->Unit(benchmark::kMillisecond)->Iterations(40);

void ImageChoiceOn20000Rows(benchmark::State &state)
{
    FIAPPixorooImportPreviewState review(rows20000());
    const qsizetype row = rowWith(review, FIAPPixorooImportReviewResolution::hasImageMatchIssue);
    int option = 0;
    for (auto _ : state) {
        option = (option + 1) % 3;
        review.setImageChoice(row, option == 0   ? std::nullopt
                                   : option == 1 ? std::optional(FIAPPixorooImageReviewChoice::useExisting)
                                                 : std::optional(FIAPPixorooImageReviewChoice::keepAsNew));
        benchmark::DoNotOptimize(review.reviewed().summary.recordsNeedingReview);
    }
}
BENCHMARK(ImageChoiceOn20000Rows)->Unit(benchmark::kMillisecond)->Iterations(40);

// A class chosen on a row whose bulk label is on: it is stored for the label's 2,000 rows.
void BulkClassChoiceOn20000Rows(benchmark::State &state)
{
    FIAPPixorooImportPreviewState review(rows20000());
    const qsizetype row = rowWith(review, FIAPPixorooImportReviewResolution::hasEntryClassIssue);
    review.setBulkEntryClass(row, true);
    bool nature = false;
    for (auto _ : state) {
        nature = !nature;
        review.setEntryClass(row, nature ? EntryClass::nature : EntryClass::street);
        benchmark::DoNotOptimize(review.reviewed().summary.recordsNeedingReview);
    }
}
BENCHMARK(BulkClassChoiceOn20000Rows)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv, {}, [](const BenchmarkFigures &figures) {
        printLoadAverage("workbook review");
        printAgainstTargets(figures, {{"ReviewedResultOf50000RowsUnder1000Choices", 100},
                                      {"ReviewStateOf20000Rows", 300},
                                      {"PickerChoiceOn20000Rows", 16},
                                      {"ImageChoiceOn20000Rows", 16},
                                      {"BulkClassChoiceOn20000Rows", 16}});
    });
}
