// Time of an import's commit at a large career: the career of 50,000 entries, 1,000 images and
// 1,000 photographs (the generator's, seed 21), and a file of 3,000 rows over it, about 2,000 of
// them ready (new salons and images among them): a CSV file (argument 0) or a FIAP/Pixoroo
// workbook (argument 1). The file is read and analysed before the clock starts; the commit then
// keys the stored entries, resolves or makes the salons and images, makes the entries and saves
// them in one transaction, under the windows' busy feedback as the application runs it. Beside
// the time:
//   unanswered_ms  the longest time the main thread's timer (asking every millisecond) went
//                  unanswered meanwhile; unanswered_cpu_ms the most processor time the main
//                  thread used between two answers, unanswered_queued_ms how long, within the
//                  longest time, it waited for a processor
//   added          the entries the commit added
// Each run works on a fresh copy of the career's store.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>

#include "BenchmarkMain.h"
#include "LoopTurns.h"
#include "BenchmarkStore.h"
#include "CareerGenerator.h"
#include "PixorooWorkbookGenerator.h"
#include "import/CSVImportAnalysis.h"
#include "import/CSVImportCommit.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/FIAPPixorooImportCommit.h"
#include "import/VelorineCSVReader.h"
#include "platform/BusyIndicator.h"

namespace {

struct Fixture {
    QTemporaryDir folder;
    QString store;
    QString csv;
    QString workbook;
};

// A CSV file of 3,000 rows over the career: rows naming its salons (by name and closing day, with
// their FIAP reference) and its images, in classes their entries hold or not, and rows of new
// salons and images.
QString writeCSV(ModelContext &context, const QString &path)
{
    const auto quoted = [](QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; };
    const QList<SalonModel *> salons = context.fetchSalons();
    const QList<ImageModel *> images = context.fetchImages();
    const QStringList classes = {QStringLiteral("Open Colour"), QStringLiteral("Nature"), QStringLiteral("Open Mono"),
                                 QStringLiteral("Street")};
    QString text = QStringLiteral("Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,"
                                  "PSA Path,FIAP Reference,PSA Reference,Notes\n");
    for (int i = 0; i < 3000; ++i) {
        const SalonModel *salon = salons.at((i * 7) % salons.size());
        const bool newSalon = i % 10 == 0;
        const QString title = i % 4 == 0 ? QStringLiteral("Imported Image %1").arg(i % 400)
                                         : images.at((i * 13) % images.size())->title();
        const QString closing = !newSalon && salon->closingDate()
                                    ? csvLocalDay(*salon->closingDate()).toString(QStringLiteral("dd/MM/yyyy"))
                                    : QStringLiteral("14/03/2024");
        text += QStringList{quoted(title),
                            quoted(newSalon ? QStringLiteral("Imported Salon %1").arg(i % 50) : salon->name()),
                            closing,
                            QStringLiteral("England"),
                            classes.at(i % classes.size()),
                            QStringLiteral("PI"),
                            QStringLiteral("Acceptance"),
                            QString::number(i % 20),
                            QString(),
                            quoted(newSalon ? QString() : salon->fiapReference()),
                            QString(),
                            quoted(QStringLiteral("note %1").arg(i))}
                    .join(u',')
                + u'\n';
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        stopBenchmark(QStringLiteral("The CSV file could not be written."));
    return path;
}

// A workbook of 3,000 rows over the career, as the CSV file.
QString writeWorkbook(ModelContext &context, const QString &path)
{
    const QList<SalonModel *> salons = context.fetchSalons();
    const QList<ImageModel *> images = context.fetchImages();
    const QStringList classes = {QStringLiteral("Open Colour"), QStringLiteral("Nature"),
                                 QStringLiteral("Monochrome"), QStringLiteral("Street")};
    QList<QStringList> rows;
    for (int i = 0; i < 3000; ++i) {
        const SalonModel *salon = salons.at((i * 11) % salons.size());
        const bool newSalon = i % 10 == 0;
        const QString title = i % 4 == 0 ? QStringLiteral("Workbook Image %1").arg(i % 400)
                                         : images.at((i * 17) % images.size())->title();
        const QString reference = newSalon ? QStringLiteral("2031/%1").arg(i % 50, 3, 10, QLatin1Char('0'))
                                           : (salon->fiapReference().isEmpty() ? QStringLiteral("-")
                                                                               : salon->fiapReference());
        rows.append({reference, newSalon ? QStringLiteral("Workbook Salon %1").arg(i % 50) : salon->name(),
                     classes.at(i % classes.size()), title, QStringLiteral("YES")});
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(PixorooWorkbookGenerator::package(
               {PixorooWorkbookGenerator::pixorooSheet(QStringLiteral("FIAP Results"), rows)}))
               < 0)
        stopBenchmark(QStringLiteral("The workbook could not be written."));
    return path;
}

Fixture &fixture()
{
    static Fixture made = [] {
        Fixture fixture;
        fixture.store = fixture.folder.filePath(QStringLiteral("Career.store"));
        auto container = openBenchmarkStore(fixture.store);
        restoreBenchmarkRecords(CareerGenerator::generate({.entries = 50000,
                                                           .images = 1000,
                                                           .photographs = 1000,
                                                           .photographBytes = 1500,
                                                           .seed = 21}),
                                container->mainContext());
        fixture.csv = writeCSV(container->mainContext(), fixture.folder.filePath(QStringLiteral("Career.csv")));
        fixture.workbook =
            writeWorkbook(container->mainContext(), fixture.folder.filePath(QStringLiteral("Career.xlsx")));
        return fixture;
    }();
    return made;
}

void Commit(benchmark::State &state)
{
    const bool workbook = state.range(0) == 1;
    const QString copy = fixture().folder.filePath(QStringLiteral("Copy.store"));
    LoopTurns::Unanswered longest;
    qint64 added = 0;
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-wal"));
        QFile::remove(copy + QStringLiteral("-shm"));
        if (!QFile::copy(fixture().store, copy))
            stopBenchmark(QStringLiteral("The career's store could not be copied."));
        auto container = openBenchmarkStore(copy);
        ModelContext &context = container->mainContext();
        context.loadAllEntries();
        QString failure;
        std::optional<CSVImportAnalysisResult> csv;
        std::optional<ImportReadyRecords> records;
        std::optional<CSVReadyRows> csvReady;
        if (workbook) {
            const auto analysis = FIAPPixorooImport::readAndAnalyse(fixture().workbook, context, &failure);
            if (!analysis)
                stopBenchmark(failure);
            records = FIAPPixorooImport::readyRecords(*analysis);
        } else {
            csv = VelorineCSVImport::readAndAnalyse(fixture().csv, context, &failure);
            if (!csv)
                stopBenchmark(failure);
            csvReady = VelorineCSVImport::readyRows(*csv);
        }

        LoopTurns::SilentBusyIndicator busy;
        LoopTurns::Unanswered quiet;
        QElapsedTimer clock;
        {
            BusyIndicator::Scope working(&busy, QStringLiteral("Importing the records…"));
            const LoopTurns::Watch watch(quiet);
            clock.start();
            if (workbook) {
                const auto summary =
                    FIAPPixorooImport::commit(*records, context, QStringLiteral("backup"), &failure);
                if (!summary)
                    stopBenchmark(failure);
                added = summary->addedEntries;
            } else {
                CSVImportCommitError error;
                const auto summary =
                    VelorineCSVImport::commit(*csv, *csvReady, context, QStringLiteral("backup"), &error);
                if (!summary)
                    stopBenchmark(error.description());
                added = summary->addedEntries;
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        longest.keepLonger(quiet);
    }
    state.counters["unanswered_ms"] = longest.wall;
    state.counters["unanswered_cpu_ms"] = longest.cpu;
    state.counters["unanswered_queued_ms"] = longest.queued;
    state.counters["added"] = double(added);
}

BENCHMARK(Commit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] { fixture(); }, [](const BenchmarkFigures &) {
        printLoadAverage("import_commit_bench");
    });
}
