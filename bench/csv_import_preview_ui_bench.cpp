// Time of the CSV import preview window at a large file (offscreen): opening the preview of a
// 20,000-row analysis, shown and laid out, beside an empty window of the same size opened the same
// way; one picker choice, after which the cells, the counts and the buttons follow the new
// decisions; and one keystroke in the row resolver's image title field, which the preview follows
// as well. A summary with the load average follows the table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include "BenchmarkMain.h"
#include "CSVReviewAnalysis.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/CSVImportRowResolverView.h"
#include "import/VelorineCSVImportPreviewView.h"

namespace {

const CSVImportAnalysisResult &analysis()
{
    static const CSVImportAnalysisResult result = csvReviewAnalysis(20000, false, true);
    return result;
}

const CSVImportAnalysisResult &analysisWithUntitledRow()
{
    static const CSVImportAnalysisResult result = csvReviewAnalysis(20000, true, true);
    return result;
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

void OpenPreviewOf20000Rows(benchmark::State &state)
{
    (void)analysis();
    for (auto _ : state) {
        VelorineCSVImportPreviewView view(analysis(), [] {}, [](const CSVImportAnalysisResult &) { return false; });
        view.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view.table()->model()->rowCount());
    }
}
BENCHMARK(OpenPreviewOf20000Rows)->Unit(benchmark::kMillisecond)->Iterations(5);

void PickerChoiceUpdatesTheWindow(benchmark::State &state)
{
    VelorineCSVImportPreviewView view(analysis(), [] {}, [](const CSVImportAnalysisResult &) { return false; });
    view.show();
    QApplication::processEvents();
    QAbstractItemModel *model = view.table()->model();
    // Row 0's class "Colour" is flagged: its picker offers "Choose" and the eleven classes.
    const QModelIndex cell = model->index(0, 4);
    int option = 1;
    for (auto _ : state) {
        model->setData(cell, option, CSVImportPreviewTableModel::pickerIndexRole);
        QApplication::processEvents();
        option = option % 11 + 1;
    }
}
BENCHMARK(PickerChoiceUpdatesTheWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

void ResolverKeystrokeUpdatesTheWindow(benchmark::State &state)
{
    VelorineCSVImportPreviewView view(analysisWithUntitledRow(), [] {},
                                      [](const CSVImportAnalysisResult &) { return false; });
    view.show();
    QApplication::processEvents();
    view.openResolverForLine(0);
    QApplication::processEvents();
    QLineEdit *title = view.resolver()->imageTitleField();
    QString text;
    for (auto _ : state) {
        // A letter typed, and every twentieth keystroke the field emptied again.
        text = text.size() >= 20 ? QString() : text + QLatin1Char('a' + text.size() % 26);
        title->setText(text);
        Q_EMIT title->textEdited(text);
        QApplication::processEvents();
    }
}
BENCHMARK(ResolverKeystrokeUpdatesTheWindow)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv, {}, [](const BenchmarkFigures &figures) {
        printLoadAverage(std::to_string(analysis().rows.size()) + " rows");
        printBesideReference(figures, {"OpenPreviewOf20000Rows"}, "EmptyWindowOfTheSameSize",
                             "empty window of the same size");
        printAgainstTargets(figures,
                            {{"PickerChoiceUpdatesTheWindow", 16}, {"ResolverKeystrokeUpdatesTheWindow", 16}});
    });
}
