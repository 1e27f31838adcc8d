// The backup service at a large career: 50,000 entries with 1,000 photographs of about 300 KB.
//   SafetyBackup   a safety backup with its double verification (the encoded file is decoded and
//                  validated before it is moved into place, and again once it is there)
//   ApplyRestore   applying a staged restore of that career into an empty store
// Each reports its peak resident memory during the operation (peak_MB) beside the memory in use
// when it started (start_MB). The career is generated once per run in a temporary folder.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <fstream>
#include <malloc.h>
#include <string>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "platform/AtomicFile.h"
#include "store/ModelContainer.h"

namespace {

// Resident memory in MB from /proc/self/status ("VmRSS" now, "VmHWM" the peak).
double residentMB(const std::string &field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

// Returns freed memory to the system and starts measuring the peak resident memory afresh.
void resetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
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
        SalonDatabaseBackupManager::restore(*document, container->mainContext());
    }

    QString pendingPath() const
    {
        return folder.filePath(QStringLiteral("data/Velorine/Pending Restore.velorinebackup"));
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void SafetyBackup(benchmark::State &state)
{
    Fixture &f = fixture();
    double peak = 0;
    double start = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto container = ModelContainer::open(f.populatedStore, nullptr);
        resetPeak();
        start = residentMB("VmRSS");
        state.ResumeTiming();

        BackupError error = BackupError::invalidBackup();
        const auto location = SalonDatabaseBackupManager::createSafetyBackup(container->mainContext(),
                                                                             QStringLiteral("Benchmark"), &error);
        if (!location)
            state.SkipWithError(error.description().toStdString().c_str());

        state.PauseTiming();
        peak = residentMB("VmHWM");
        if (location) {
            state.counters["file_MB"] = double(QFileInfo(*location).size()) / (1024.0 * 1024.0);
            QFile::remove(*location);
        }
        container.reset();
        state.ResumeTiming();
    }
    state.counters["start_MB"] = start;
    state.counters["peak_MB"] = peak;
}

void ApplyRestore(benchmark::State &state)
{
    Fixture &f = fixture();
    double peak = 0;
    double start = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir().mkpath(QFileInfo(f.pendingPath()).absolutePath());
        AtomicFile::copy(f.careerPath, f.pendingPath());
        const QString store = f.folder.filePath(QStringLiteral("restored%1/VelorineV2.store").arg(++round));
        auto container = ModelContainer::open(store, nullptr);
        resetPeak();
        start = residentMB("VmRSS");
        state.ResumeTiming();

        if (const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container))
            state.SkipWithError(error->description().toStdString().c_str());

        state.PauseTiming();
        peak = residentMB("VmHWM");
        container.reset();
        QDir(QFileInfo(store).absolutePath()).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["start_MB"] = start;
    state.counters["peak_MB"] = peak;
}

BENCHMARK(SafetyBackup)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ApplyRestore)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
