// Time and memory of the FIAP engine on a generated career of 50,000 entries, 2,500 images (1,000
// of them with a photograph of about 300 KB) and the salons the generator makes for them (seed
// 2026), beside the floor of the same work done by SQLite in the same run:
//   SqlGroupByFloor               one query over the store file that reads every entry that can
//                                 count for FIAP (a result, a salon with FIAP patronage, an
//                                 image) with its salon and image, groups them by image (count,
//                                 distinct countries, earliest closing, the entries' ids) and
//                                 orders the groups by title, through the index on the entries'
//                                 images with SQLite's default page cache
//   SqlGroupByFloorWarm           the same query scanning the entries in file order with a page
//                                 cache that holds the whole file: the floor once the store is warm
//   FIAPStatus, FIAPAudit,        the engine's three calls of a Distinctions refresh, one at a
//   FIAPTargetStatus              time (the target is the one of a photographer with no award:
//                                 NFIAP)
//   FIAPStatusAuditTargetStatus   the three in one iteration: the figure compared with the floor
//   FIAPStatusAndAudit            the status for the target and the audit from one pass, as the
//                                 FIAP card makes them
// The store is written by a child process, so that generating the career leaves nothing in this
// process; the resident memory after opening the store and loading its records is the baseline,
// and the peak of the whole process after a first evaluation (which also reads what the engine
// reads lazily, such as photographs) is reported against it. A summary with the ratio, the memory
// and the load average follows the table.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>

#include "BenchmarkMain.h"
#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "engines/FIAPEngine.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

namespace {

constexpr FIAPDistinction target = FIAPDistinction::nfiap;

// Kibibytes of a line of /proc/self/status such as "VmRSS:".
double statusMB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix(field);
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return 0;
}

int writeStore(const QString &path)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const BackupDocument career = CareerGenerator::generate(
        {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 2026});
    StoreError error;
    auto container = ModelContainer::open(path, &error);
    if (!container) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    if (const auto failure = SalonDatabaseBackupManager::restore(career, container->mainContext())) {
        std::fprintf(stderr, "%s\n", qPrintable(failure->description()));
        return 1;
    }
    return 0;
}

struct Career {
    QString storePath;
    std::unique_ptr<ModelContainer> container;
    QList<EntryModel *> entries;
    double openResidentMB = 0;
    double openPeakMB = 0;
    double evaluatedPeakMB = 0;
};

Career *career = nullptr;

// Reads every entry that can count for FIAP with its salon and image and groups them by image.
// The index on the entries' images lets the planner read them image by image without sorting;
// scanning the entries in file order and grouping in a temporary tree is faster on a warm cache.
void sqlGroupBy(benchmark::State &state, bool warm)
{
    sqlite3 *database = nullptr;
    if (sqlite3_open_v2(career->storePath.toUtf8().constData(), &database, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK)
        std::abort();
    // A page cache that holds the whole file, as the records are held in memory for the engine.
    if (warm)
        sqlite3_exec(database, "PRAGMA cache_size = -1048576", nullptr, nullptr, nullptr);
    const QByteArray sql = QByteArray(R"sql(
        SELECT i.id, i.title, COUNT(*), COUNT(DISTINCT trim(s.countryValue)), MIN(s.closingDate), group_concat(e.id)
        FROM entry e )sql") +
                           (warm ? "NOT INDEXED " : "") + R"sql(
        JOIN salon s ON s.pk = e.salon_pk
        JOIN image i ON i.pk = e.image_pk
        WHERE e.statusValue NOT IN ('Pending', 'Rejected') AND s.hasFIAPPatronage = 1
          AND trim(s.countryValue) <> ''
        GROUP BY e.image_pk
        ORDER BY i.title COLLATE NOCASE)sql";
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        std::abort();
    qint64 groups = 0;
    for (auto _ : state) {
        groups = 0;
        qint64 bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++groups;
            bytes += sqlite3_column_bytes(statement, 0) + sqlite3_column_bytes(statement, 1) +
                     sqlite3_column_int64(statement, 2) + sqlite3_column_int64(statement, 3) +
                     sqlite3_column_bytes(statement, 5);
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 5));
        }
        sqlite3_reset(statement);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["groups"] = double(groups);
    sqlite3_finalize(statement);
    sqlite3_close(database);
}

void SqlGroupByFloor(benchmark::State &state)
{
    sqlGroupBy(state, false);
}
BENCHMARK(SqlGroupByFloor)->Unit(benchmark::kMillisecond);

void SqlGroupByFloorWarm(benchmark::State &state)
{
    sqlGroupBy(state, true);
}
BENCHMARK(SqlGroupByFloorWarm)->Unit(benchmark::kMillisecond);

void FIAPStatus(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FIAPEngine::status(career->entries));
}
BENCHMARK(FIAPStatus)->Unit(benchmark::kMillisecond);

void FIAPAudit(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FIAPEngine::audit(career->entries));
}
BENCHMARK(FIAPAudit)->Unit(benchmark::kMillisecond);

void FIAPTargetStatus(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FIAPEngine::status(career->entries, target));
}
BENCHMARK(FIAPTargetStatus)->Unit(benchmark::kMillisecond);

void FIAPStatusAuditTargetStatus(benchmark::State &state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(FIAPEngine::status(career->entries));
        benchmark::DoNotOptimize(FIAPEngine::audit(career->entries));
        benchmark::DoNotOptimize(FIAPEngine::status(career->entries, target));
    }
}
BENCHMARK(FIAPStatusAuditTargetStatus)->Unit(benchmark::kMillisecond);

// The FIAP card's status and audit in one pass over the entries.
void FIAPStatusAndAudit(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FIAPEngine::statusAndAudit(career->entries, target));
}
BENCHMARK(FIAPStatusAndAudit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write-store")
        return writeStore(QString::fromLocal8Bit(argv[2]));

    QCoreApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QTemporaryDir folder;
    qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
    Career shared;
    shared.storePath = folder.filePath(QStringLiteral("VelorineV2.store"));
    if (QProcess::execute(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--write-store"), shared.storePath}) != 0) {
        std::fprintf(stderr, "The career could not be written.\n");
        return 1;
    }
    StoreError error;
    shared.container = ModelContainer::open(shared.storePath, &error);
    if (!shared.container) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    shared.entries = shared.container->mainContext().fetchEntries();
    shared.openResidentMB = statusMB("VmRSS:");
    shared.openPeakMB = statusMB("VmHWM:");
    {
        const ::FIAPStatus status = FIAPEngine::status(shared.entries);
        const ::FIAPAudit audit = FIAPEngine::audit(shared.entries);
        const ::FIAPStatus targetStatus = FIAPEngine::status(shared.entries, target);
        std::printf(
            "FIAP: %lld counted of %lld recorded records, %lld excluded, %lld messages, %lld works; "
            "%lld qualifying %s works\n",
            qint64(status.records.size()), qint64(status.recordedRecords.size()),
            qint64(audit.excludedRecords.size()), qint64(audit.validationMessages.size()),
            qint64(status.workEligibility.size()),
            targetStatus.applicationWorkProgress ? targetStatus.applicationWorkProgress->qualifyingWorks : 0,
            qPrintable(shortCode(target)));
        shared.evaluatedPeakMB = statusMB("VmHWM:");
    }
    career = &shared;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("\n%lld entries; load average %.2f %.2f %.2f\n", qint64(shared.entries.size()), load[0],
                load[1], load[2]);
    const auto figure = reporter.milliseconds.find("FIAPStatusAuditTargetStatus");
    for (const char *name : {"SqlGroupByFloor", "SqlGroupByFloorWarm"}) {
        const auto floor = reporter.milliseconds.find(name);
        if (floor != reporter.milliseconds.end() && figure != reporter.milliseconds.end()) {
            std::printf("status + audit + target status: %.1f ms; %s: %.1f ms; %.2f x the floor\n",
                        figure->second, name, floor->second, figure->second / floor->second);
        }
    }
    std::printf("memory: open store %.1f MB resident (peak %.1f MB); process peak after the first evaluation "
                "%.1f MB, %.1f MB above the open store\n",
                shared.openResidentMB, shared.openPeakMB, shared.evaluatedPeakMB,
                shared.evaluatedPeakMB - shared.openResidentMB);
    return 0;
}
