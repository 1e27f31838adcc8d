// Time of the CSV import preview window at a large file (offscreen): opening the preview of a
// 20,000-row analysis, shown and laid out, beside an empty window of the same size opened the same
// way; one picker choice, after which the cells, the counts and the buttons follow the new
// decisions; and one keystroke in the row resolver's image title field, which the preview follows
// as well. A summary with the load average follows the table.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "BenchmarkMain.h"
#include "import/CSVImportAnalysis.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/CSVImportRowResolverView.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "import/VelorineCSVReader.h"

namespace {

// With an untitled first row, whose resolver shows the image title field.
CSVImportAnalysisResult largeAnalysis(bool untitledFirstRow = false)
{
    QString text = QStringLiteral("Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,"
                                  "PSA Path,FIAP Reference,Judge\n");
    if (untitledFirstRow)
        text += QStringLiteral(",Salon 1,01/03/2025,England,Nature,PI,Acceptance,4,PIDC,2025/1,J\n");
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

const CSVImportAnalysisResult &analysisWithUntitledRow()
{
    static const CSVImportAnalysisResult result = largeAnalysis(true);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%lld rows; load average %.2f %.2f %.2f\n", qint64(analysis().rows.size()), load[0], load[1],
                load[2]);
    const auto empty = reporter.milliseconds.find("EmptyWindowOfTheSameSize");
    const auto open = reporter.milliseconds.find("OpenPreviewOf20000Rows");
    if (empty != reporter.milliseconds.end() && open != reporter.milliseconds.end())
        std::printf("opening the preview: %.1f ms; empty window of the same size: %.1f ms; %.2f x\n", open->second,
                    empty->second, open->second / empty->second);
    for (const char *name : {"PickerChoiceUpdatesTheWindow", "ResolverKeystrokeUpdatesTheWindow"}) {
        const auto figure = reporter.milliseconds.find(name);
        if (figure != reporter.milliseconds.end())
            std::printf("%s: %.1f ms against a frame of 16 ms\n", name, figure->second);
    }
    return 0;
}
