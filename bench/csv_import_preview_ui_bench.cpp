// Time of the CSV import preview window at a large file (offscreen): opening the preview of a
// 20,000-row analysis, shown and laid out; and one picker choice, after which the cells, the
// counts and the buttons follow the new decisions.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cstdio>

#include "BenchmarkMain.h"
#include "import/CSVImportAnalysis.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "import/VelorineCSVReader.h"

namespace {

CSVImportAnalysisResult largeAnalysis()
{
    QString text = QStringLiteral("Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,"
                                  "PSA Path,FIAP Reference,Judge\n");
    for (int i = 0; i < 20000; ++i) {
        const QString entryClass = i % 10 == 0 ? QStringLiteral("Colour") : QStringLiteral("Nature");
        text += QStringLiteral("Image %1,Salon %2,%3/03/2025,England,%4,PI,Acceptance,%5,PIDC,2025/%2,J\n")
                    .arg(i % 7000)
                    .arg(i % 900)
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                    .arg(entryClass)
                    .arg(i % 20);
    }
    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSVText(text, &error);
    if (!reading) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        std::abort();
    }
    return VelorineCSVImport::analyse(QStringLiteral("large.csv"), *reading, {}, {}, {});
}

const CSVImportAnalysisResult &analysis()
{
    static const CSVImportAnalysisResult result = largeAnalysis();
    return result;
}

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

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
