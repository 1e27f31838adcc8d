// A child process for the bounded-import tests: reads and analyses one outside file against the
// records of a store, as the import does before its review window opens, and says what came of it.
// The tests run it under an address-space and a CPU-time limit, which a program built with the
// sanitizers cannot run under.
//
//   velorine_bounded_import_child workbook|csv FILE STORE
//
// It prints "read", the rows read, the rows ignored and the rows analysed, or "refused" and the
// message the import would show; and exits with 0 in both cases. Its backup modes
// ("backup MODE PATH") are in BoundedBackupChild.cpp.

#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstring>

#include "BoundedBackupChild.h"
#include "import/CSVImportAnalysis.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/VelorineCSVReader.h"
#include "store/ModelContainer.h"

namespace {

int report(qint64 rowsRead, qint64 rowsIgnored, qint64 rowsAnalysed)
{
    std::printf("read %lld %lld %lld\n", static_cast<long long>(rowsRead),
                static_cast<long long>(rowsIgnored), static_cast<long long>(rowsAnalysed));
    return 0;
}

int refusal(const QString &description)
{
    std::printf("refused\n%s\n", qPrintable(description));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s workbook|csv FILE STORE\n", argv[0]);
        return 2;
    }
    const QString kind = QString::fromLocal8Bit(argv[1]);
    if (kind == QLatin1String("backup"))
        return runBoundedBackupMode(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    const QString path = QString::fromLocal8Bit(argv[2]);
    StoreError storeError;
    auto container = ModelContainer::open(QString::fromLocal8Bit(argv[3]), &storeError);
    if (!container) {
        std::fprintf(stderr, "%s\n", qPrintable(storeError.description()));
        return 1;
    }
    ModelContext &context = container->mainContext();
    const QList<SalonModel *> salons = context.fetchSalons();
    const QList<ImageModel *> images = context.fetchImages();
    const QList<EntryModel *> entries = context.fetchEntries();
    if (kind == QLatin1String("workbook")) {
        FIAPPixorooWorkbookReadFailure failure;
        const auto reading = FIAPPixorooImport::readWorkbook(path, &failure);
        if (!reading)
            return refusal(failure.description());
        const ImportAnalysisResult result =
            FIAPPixorooImport::analyse(path, *reading, salons, images, entries);
        return report(result.summary.rowsRead, result.summary.rowsIgnored, result.rows.size());
    }
    if (kind == QLatin1String("csv")) {
        VelorineCSVImportError error;
        const auto reading = VelorineCSVImport::readCSV(path, &error);
        if (!reading)
            return refusal(error.description());
        const CSVImportAnalysisResult result =
            VelorineCSVImport::analyse(path, *reading, salons, images, entries);
        return report(result.summary.rowsRead, result.summary.rowsIgnored, result.rows.size());
    }
    return 2;
}
