// The backup service at a large career: 50,000 entries with 1,000 photographs of about 300 KB,
// each path measured beside its references in the same iteration, with the ratio printed:
//   SafetyBackup   a verified safety backup (encoded while hashed, written, moved into place and
//                  read back in one streaming pass) against SQLite's own backup of the same store
//                  (sqlite3_backup_*, in process) and against one plain read of the backup file
//   ApplyRestore   applying a staged restore of that career (decode, validate, insert, check the
//                  counts and the whole file) into an empty store, against SQLite's restore of
//                  the same records (sqlite3_backup_* from a store file into an empty one) and
//                  against one plain read of the backup file
//   ApplyRestoreOverRecords  the same restore into a store that holds the career already, so that
//                  a verified safety backup of those records is written first; against SQLite's
//                  backup of the store plus its restore of the records, and against one plain
//                  read of each of the two backup files
//   ApplyRestoreOverOtherRecords  the same over a store that holds another career of the same size
//                  (other images, other photographs), so that every photograph is written anew
//   VerifyLargeBackup  reading and verifying (decode with the photographs checked, validate, count,
//                  hash) a backup past 4 GiB (4.7 GB): the same career with a photograph of
//                  about 1.4 MB for every one of its 2,500 images; its peak memory is printed beside the
//                  file's size, the largest photograph and the bytes of the records the reading
//                  keeps (the heap's bytes in use, as malloc counts them). The file is written in the
//                  temporary folder (TMPDIR) and removed at the end
//   BackupUnanswered/0  the manual backup of that career (made, saved beside the chosen file and
//                  read back there) with the windows' busy feedback active, as the application
//                  makes it: the longest time the main thread's timers went unanswered meanwhile
//                  (unanswered_ms; a timer asks every millisecond), the most processor time the
//                  thread used between two answers (unanswered_cpu_ms) and, within the longest
//                  pause, how long it waited runnable for a processor (unanswered_queued_ms)
//   BackupUnanswered/1  the same for a store over 1 GB (1,000 photographs of about 1.1 MB)
// Memory is sampled from /proc/self/status every 2 ms while each operation runs: anon_MB is the
// growth of RssAnon (the heap: decoded photographs, records, buffers), file_MB that of RssFile
// (pages of mapped files, which the system can drop at will). The career is generated once per
// run in a temporary folder.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <sqlite3.h>
#include <string>
#include <thread>

#include "BenchmarkMain.h"
#include "CareerGenerator.h"
#include "LoopTurns.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "platform/AtomicFile.h"
#include "platform/BusyIndicator.h"
#include "platform/HashingDevice.h"
#include "platform/ScriptedPresenters.h"
#include "store/ModelContainer.h"

namespace {

// One field of /proc/self/status in MB ("RssAnon", "RssFile").
double statusMB(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0;
    }
    return 0;
}

// The bytes in use in the heap, in MB, as malloc counts them (without the pages it holds free).
double liveHeapMB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

// Samples RssAnon and RssFile on a thread of its own while it lives; the peaks are the growth
// over the values at its start.
class MemorySampler
{
public:
    MemorySampler()
    {
        malloc_trim(0);
        m_anonStart = statusMB("RssAnon");
        m_fileStart = statusMB("RssFile");
        m_anonPeak = m_anonStart;
        m_filePeak = m_fileStart;
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~MemorySampler() { stop(); }

    void stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
            sample();
        }
    }
    double anonGrowthMB() const { return m_anonPeak - m_anonStart; }
    double fileGrowthMB() const { return m_filePeak - m_fileStart; }

private:
    void sample()
    {
        m_anonPeak = std::max(m_anonPeak, statusMB("RssAnon"));
        m_filePeak = std::max(m_filePeak, statusMB("RssFile"));
    }

    double m_anonStart = 0, m_fileStart = 0, m_anonPeak = 0, m_filePeak = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// SQLite's own copy of a database file into another, page by page, as the sqlite3 shell's
// .backup and .restore do.
void sqliteCopy(const QString &from, const QString &to)
{
    QFile::remove(to);
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open_v2(to.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup || sqlite3_backup_step(backup, -1) != SQLITE_DONE) {
        std::fprintf(stderr, "SQLite backup failed: %s\n", sqlite3_errmsg(target));
        std::abort();
    }
    sqlite3_backup_finish(backup);
    sqlite3_close(target);
    sqlite3_close(source);
}

// Reads a file once from start to end, as the least any reader of it must do.
void plainRead(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    for (qint64 got; (got = file.read(buffer.data(), buffer.size())) > 0;)
        total += got;
    benchmark::DoNotOptimize(total);
}

struct Fixture {
    QTemporaryDir folder;
    QString careerPath;
    QString populatedStore;

    Fixture()
    {
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        careerPath = folder.filePath(QStringLiteral("career.velorinebackup"));
        {
            const BackupDocument career = CareerGenerator::generate(
                {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 2026});
            QFile file(careerPath);
            file.open(QIODevice::WriteOnly);
            BackupEncoder().encode(career, file);
        }
        populatedStore = folder.filePath(QStringLiteral("populated/VelorineV2.store"));
        StoreError error(StoreError::Kind::other, {});
        auto container = ModelContainer::open(populatedStore, &error);
        BackupError backupError = BackupError::invalidBackup();
        const auto document =
            SalonDatabaseBackupManager::readBackupFile(careerPath, BackupDecoder::Thumbnails::keep, &backupError);
        if (!document || SalonDatabaseBackupManager::restore(*document, container->mainContext())) {
            std::fprintf(stderr, "The career could not be stored.\n");
            std::abort();
        }
    }

    QString pendingPath() const
    {
        return folder.filePath(QStringLiteral("data/Velorine/Pending Restore.velorinebackup"));
    }

    // A store of another career of the same size, made when first asked for.
    const QString &otherStore()
    {
        if (m_otherStore.isEmpty()) {
            m_otherStore = folder.filePath(QStringLiteral("other/VelorineV2.store"));
            StoreError error(StoreError::Kind::other, {});
            auto container = ModelContainer::open(m_otherStore, &error);
            const BackupDocument other = CareerGenerator::generate(
                {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 300 * 1024, .seed = 2027});
            if (!container || SalonDatabaseBackupManager::restore(other, container->mainContext())) {
                std::fprintf(stderr, "The other career could not be stored.\n");
                std::abort();
            }
        }
        return m_otherStore;
    }

private:
    QString m_otherStore;
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void reportRatios(benchmark::State &state, double seconds, double sqliteSeconds, double readSeconds)
{
    const double n = double(state.iterations());
    state.counters["sqlite_ms"] = sqliteSeconds / n * 1000.0;
    state.counters["read_ms"] = readSeconds / n * 1000.0;
    state.counters["x_sqlite"] = seconds / sqliteSeconds;
    state.counters["x_read"] = seconds / readSeconds;
}

void SafetyBackup(benchmark::State &state)
{
    Fixture &f = fixture();
    const QString sqliteCopyPath = f.folder.filePath(QStringLiteral("sqlite-backup.store"));
    double total = 0, sqliteTotal = 0, readTotal = 0, anon = 0, file = 0, size = 0;
    for (auto _ : state) {
        auto container = ModelContainer::open(f.populatedStore, nullptr);
        std::optional<QString> location;
        {
            MemorySampler memory;
            const double seconds = secondsOf([&] {
                BackupError error = BackupError::invalidBackup();
                location = SalonDatabaseBackupManager::createSafetyBackup(container->mainContext(),
                                                                          QStringLiteral("Benchmark"), &error);
                if (!location)
                    state.SkipWithError(error.description().toStdString().c_str());
            });
            memory.stop();
            state.SetIterationTime(seconds);
            total += seconds;
            anon = std::max(anon, memory.anonGrowthMB());
            file = std::max(file, memory.fileGrowthMB());
        }
        container.reset();
        if (!location)
            break;
        size = double(QFileInfo(*location).size()) / 1e6;
        sqliteTotal += secondsOf([&] { sqliteCopy(f.populatedStore, sqliteCopyPath); });
        readTotal += secondsOf([&] { plainRead(*location); });
        QFile::remove(*location);
        QFile::remove(sqliteCopyPath);
    }
    reportRatios(state, total, sqliteTotal, readTotal);
    state.counters["backup_MB"] = size;
    state.counters["anon_MB"] = anon;
    state.counters["file_MB"] = file;
}

void ApplyRestore(benchmark::State &state)
{
    Fixture &f = fixture();
    double total = 0, sqliteTotal = 0, readTotal = 0, anon = 0, file = 0;
    int round = 0;
    for (auto _ : state) {
        QDir().mkpath(QFileInfo(f.pendingPath()).absolutePath());
        AtomicFile::copy(f.careerPath, f.pendingPath());
        const QString folder = f.folder.filePath(QStringLiteral("restored%1").arg(++round));
        const QString store = folder + QStringLiteral("/VelorineV2.store");
        auto container = ModelContainer::open(store, nullptr);
        {
            MemorySampler memory;
            const double seconds = secondsOf([&] {
                if (const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container))
                    state.SkipWithError(error->description().toStdString().c_str());
            });
            memory.stop();
            state.SetIterationTime(seconds);
            total += seconds;
            anon = std::max(anon, memory.anonGrowthMB());
            file = std::max(file, memory.fileGrowthMB());
        }
        container.reset();
        sqliteTotal += secondsOf([&] { sqliteCopy(f.populatedStore, folder + QStringLiteral("/sqlite.store")); });
        readTotal += secondsOf([&] { plainRead(f.careerPath); });
        QDir(folder).removeRecursively();
    }
    reportRatios(state, total, sqliteTotal, readTotal);
    state.counters["backup_MB"] = double(QFileInfo(f.careerPath).size()) / 1e6;
    state.counters["anon_MB"] = anon;
    state.counters["file_MB"] = file;
}

// Applies the staged career over a copy of `populated`.
void applyRestoreOver(benchmark::State &state, const QString &populated)
{
    Fixture &f = fixture();
    const QString automatic = f.folder.filePath(QStringLiteral("data/Velorine/Automatic Backups"));
    double total = 0, sqliteTotal = 0, readTotal = 0, anon = 0, file = 0;
    int round = 0;
    for (auto _ : state) {
        QDir().mkpath(QFileInfo(f.pendingPath()).absolutePath());
        AtomicFile::copy(f.careerPath, f.pendingPath());
        const QString folder = f.folder.filePath(QStringLiteral("over%1").arg(++round));
        const QString store = folder + QStringLiteral("/VelorineV2.store");
        QDir().mkpath(folder);
        sqliteCopy(populated, store);
        auto container = ModelContainer::open(store, nullptr);
        {
            MemorySampler memory;
            const double seconds = secondsOf([&] {
                if (const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container))
                    state.SkipWithError(error->description().toStdString().c_str());
            });
            memory.stop();
            state.SetIterationTime(seconds);
            total += seconds;
            anon = std::max(anon, memory.anonGrowthMB());
            file = std::max(file, memory.fileGrowthMB());
        }
        container.reset();
        const QStringList written = QDir(automatic).entryList(QDir::Files);
        sqliteTotal += secondsOf([&] {
            sqliteCopy(populated, folder + QStringLiteral("/sqlite-backup.store"));
            sqliteCopy(populated, folder + QStringLiteral("/sqlite-restore.store"));
        });
        readTotal += secondsOf([&] {
            for (const QString &name : written)
                plainRead(QDir(automatic).filePath(name));
            plainRead(f.careerPath);
        });
        QDir(folder).removeRecursively();
        QDir(automatic).removeRecursively();
    }
    reportRatios(state, total, sqliteTotal, readTotal);
    state.counters["backup_MB"] = double(QFileInfo(f.careerPath).size()) / 1e6;
    state.counters["anon_MB"] = anon;
    state.counters["file_MB"] = file;
}

void ApplyRestoreOverRecords(benchmark::State &state)
{
    applyRestoreOver(state, fixture().populatedStore);
}

void ApplyRestoreOverOtherRecords(benchmark::State &state)
{
    applyRestoreOver(state, fixture().otherStore());
}

// A backup past 4 GiB: the career's records, and a photograph for every image, each one of a few
// drawn photographs with the image's number after it. The photographs are handed to the encoder
// one at a time, so the file is written without holding them.
struct LargeBackup {
    QString path;
    WrittenBackup written;
    double largestPhotographMB = 0;

    LargeBackup()
    {
        Fixture &f = fixture();
        path = f.folder.filePath(QStringLiteral("large.velorinebackup"));
        BackupDocument career = CareerGenerator::generate({.entries = 50000, .images = 2500, .seed = 2026});
        QList<QByteArray> drawn;
        for (quint32 seed = 0; seed < 8; ++seed)
            drawn.append(CareerGenerator::photograph(seed, 1600 * 1024));
        for (ImageRecord &image : career.images)
            image.thumbnailDeferred = true;
        qint64 largest = 0;
        career.deferredThumbnail = [&](qsizetype index, std::optional<BackupError> &) -> std::optional<QByteArray> {
            QByteArray bytes = drawn.at(index % drawn.size()) + QByteArray::number(index);
            largest = std::max<qint64>(largest, bytes.size());
            return bytes;
        };
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        HashingDevice hashing(file);
        BackupEncoder().encode(career, hashing);
        hashing.finish();
        written = {hashing.result(), {career.images.size(), career.salons.size(), career.entries.size()}};
        largestPhotographMB = double(largest) / 1e6;
    }
};

void VerifyLargeBackup(benchmark::State &state)
{
    static LargeBackup large;
    const double fileMB = double(QFileInfo(large.path).size()) / 1e6;
    double total = 0, readTotal = 0, peak = 0, records = 0;
    for (auto _ : state) {
        const double liveBefore = liveHeapMB();
        MemorySampler memory;
        std::optional<BackupDocument> document;
        const double seconds = secondsOf([&] {
            BackupError error = BackupError::invalidBackup();
            document = SalonDatabaseBackupManager::verifyBackupFile(large.path, large.written, &error);
            if (!document)
                state.SkipWithError(error.description().toStdString().c_str());
        });
        memory.stop();
        // What the reading keeps once it is done: the records, as the bytes they hold in the heap.
        records = std::max(records, liveHeapMB() - liveBefore);
        peak = std::max(peak, memory.anonGrowthMB());
        document.reset();
        state.SetIterationTime(seconds);
        total += seconds;
        readTotal += secondsOf([&] { plainRead(large.path); });
    }
    const double n = double(state.iterations());
    const double target = 1.5 * large.largestPhotographMB + records;
    state.counters["read_ms"] = readTotal / n * 1000.0;
    state.counters["x_read"] = total / readTotal;
    state.counters["file_MB"] = fileMB;
    state.counters["photo_MB"] = large.largestPhotographMB;
    state.counters["records_MB"] = records;
    state.counters["peak_MB"] = peak;
    std::printf("\nVerifyLargeBackup: file %.0f MB; largest photograph %.2f MB; records kept %.1f MB; peak %.1f MB "
                "(aimed at no more than 1.5 x photograph + records = %.1f MB)\n",
                fileMB, large.largestPhotographMB, records, peak, target);
}

// A store over 1 GB, made when first asked for.
const QString &largeStore()
{
    static const QString path = [] {
        const QString store = fixture().folder.filePath(QStringLiteral("large/VelorineV2.store"));
        StoreError error(StoreError::Kind::other, {});
        auto container = ModelContainer::open(store, &error);
        const BackupDocument career = CareerGenerator::generate(
            {.entries = 50000, .images = 2500, .photographs = 1000, .photographBytes = 1100 * 1024, .seed = 2028});
        if (!container || SalonDatabaseBackupManager::restore(career, container->mainContext())) {
            std::fprintf(stderr, "The large store could not be made.\n");
            std::abort();
        }
        return store;
    }();
    return path;
}

void BackupUnanswered(benchmark::State &state)
{
    const QString store = state.range(0) == 0 ? fixture().populatedStore : largeStore();
    const QString target = fixture().folder.filePath(QStringLiteral("manual.velorinebackup"));
    const double storeMB = double(QFileInfo(store).size()) / 1e6;
    LoopTurns::Unanswered longest;
    for (auto _ : state) {
        auto container = ModelContainer::open(store, nullptr);
        // The application reads every entry once its window is on screen, before any backup.
        container->mainContext().loadAllEntries();
        ScriptedAlertPresenter alerts;
        ScriptedFilePanelPresenter panels;
        panels.saveAnswers = {target};
        SalonDatabaseBackupManager manager(alerts, panels, [] { return true; });
        LoopTurns::SilentBusyIndicator busy;
        manager.setBusyIndicator(&busy);
        LoopTurns::Unanswered quiet;
        double seconds = 0;
        {
            const LoopTurns::Watch watch(quiet);
            seconds = secondsOf([&] { manager.backUpDatabase(*container); });
        }
        if (alerts.requests.size() != 1 || alerts.requests.first().message != QStringLiteral("Backup Verified")) {
            state.SkipWithError("The backup failed.");
            break;
        }
        state.SetIterationTime(seconds);
        longest.keepLonger(quiet);
        QFile::remove(target);
    }
    state.counters["unanswered_ms"] = longest.wall;
    state.counters["unanswered_cpu_ms"] = longest.cpu;
    state.counters["unanswered_queued_ms"] = longest.queued;
    state.counters["store_MB"] = storeMB;
}

BENCHMARK(SafetyBackup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ApplyRestore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ApplyRestoreOverRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(ApplyRestoreOverOtherRecords)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(VerifyLargeBackup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BackupUnanswered)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, {}, [](const BenchmarkFigures &) {
        printLoadAverage("backup_bench (x_sqlite: the time over SQLite's own copy, taken in the same iteration)");
    });
}
