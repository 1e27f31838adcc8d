// Time of the workbook import review window at a large workbook (offscreen): opening the review
// of 20,000 analysed rows, shown and laid out, beside an empty window of the same size opened the
// same way; one class picker choice and one image choice, after which the cells, the counts and
// the import button follow the new choices. A summary with the load average follows the table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>

#include "BenchmarkMain.h"
#include "BenchmarkStore.h"
#include "WorkbookReviewAnalysis.h"
#include "import/FIAPPixorooImportPreviewView.h"
#include "import/FIAPPixorooImportTableModel.h"

namespace {

using Column = FIAPPixorooImportPreviewState::Column;

const ImportAnalysisResult &analysis()
{
    static const ImportAnalysisResult result = workbookReviewAnalysis(20000);
    return result;
}

// The first line whose analysed row has the issue the control settles.
int lineWith(bool (*has)(const ImportProposalRow &))
{
    const QList<ImportProposalRow> &rows = analysis().rows;
    for (int line = 0; line < rows.size(); ++line) {
        if (has(rows[line]))
            return line;
    }
    stopBenchmark(QStringLiteral("no row of the kind"));
}

void EmptyWindowOfTheSameSize(benchmark::State &state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(1180, 720);
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(EmptyWindowOfTheSameSize)->Unit(benchmark::kMillisecond)->Iterations(5);

void OpenReviewOf20000Rows(benchmark::State &state)
{
    (void)analysis();
    for (auto _ : state) {
        FIAPPixorooImportPreviewView view(
            analysis(), [] {}, [](const ImportAnalysisResult &) { return false; });
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.table()->model()->rowCount());
    }
}
BENCHMARK(OpenReviewOf20000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void PickerChoiceUpdatesTheWindow(benchmark::State &state)
{
    FIAPPixorooImportPreviewView view(
        analysis(), [] {}, [](const ImportAnalysisResult &) { return false; });
    view.show();
    QApplication::processEvents();
    QAbstractItemModel *model = view.table()->model();
    const QModelIndex cell = model->index(lineWith(FIAPPixorooImportReviewResolution::hasEntryClassIssue),
                                          int(Column::entryClass));
    view.table()->scrollTo(cell);
    bool nature = false;
    for (auto _ : state) {
        nature = !nature;
        model->setData(cell, nature ? QStringLiteral("Nature") : QStringLiteral("Street"), Qt::EditRole);
        QApplication::processEvents();
    }
}
BENCHMARK(PickerChoiceUpdatesTheWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void ImageChoiceUpdatesTheWindow(benchmark::State &state)
{
    FIAPPixorooImportPreviewView view(
        analysis(), [] {}, [](const ImportAnalysisResult &) { return false; });
    view.show();
    QApplication::processEvents();
    QAbstractItemModel *model = view.table()->model();
    const QModelIndex cell =
        model->index(lineWith(FIAPPixorooImportReviewResolution::hasImageMatchIssue), int(Column::review));
    view.table()->scrollTo(cell);
    // "Choose image", "Use existing image: …", "Keep as new image: …" in turn.
    int option = 0;
    for (auto _ : state) {
        option = (option + 1) % 3;
        model->setData(cell, option, FIAPPixorooImportTableModel::ImageOptionRole);
        QApplication::processEvents();
    }
}
BENCHMARK(ImageChoiceUpdatesTheWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, {}, [](const BenchmarkFigures &figures) {
        printLoadAverage(std::to_string(analysis().rows.size()) + " rows");
        printBesideReference(figures, {"OpenReviewOf20000Rows"}, "EmptyWindowOfTheSameSize",
                             "empty window of the same size");
        printAgainstTargets(figures, {{"PickerChoiceUpdatesTheWindow", 16}, {"ImageChoiceUpdatesTheWindow", 16}});
    });
}
