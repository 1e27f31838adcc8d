// The backup modes of the bounded child: what the application does with a backup, run under the
// limits the hostile-backup tests set.
//
//   velorine_bounded_import_child backup check FILE     checks a chosen backup, as before it is staged
//   velorine_bounded_import_child backup write STORE    writes and reads back a safety backup of the store
//                                                       ("Bounded …" among the automatic backups)
//   velorine_bounded_import_child backup restore STORE  applies the pending restore of $XDG_DATA_HOME/Velorine
//
// Each prints "accepted", "written" or "restored" and the counts of images, salons and entries
// (of the backup checked, of the store backed up, of the store restored), or "refused" and the message the
// application would show; and exits with 0 in both cases. The peak resident memory goes to the
// standard error as "peak <MB> MB".

#include "BoundedBackupChild.h"

#include <QFile>
#include <cstdio>

#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"

namespace {

int counted(const char *outcome, qint64 images, qint64 salons, qint64 entries)
{
    std::printf("%s %lld %lld %lld\n", outcome, static_cast<long long>(images), static_cast<long long>(salons),
                static_cast<long long>(entries));
    return 0;
}

int refused(const QString &description)
{
    std::printf("refused\n%s\n", qPrintable(description));
    return 0;
}

// The high-water mark of this program's resident memory (getrusage's would count the process it
// was started from, which it replaced).
void reportPeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            std::fprintf(stderr, "peak %lld MB\n", line.mid(6).trimmed().split(' ').first().toLongLong() / 1024);
    }
}

int run(const QString &mode, const QString &path)
{
    BackupError error = BackupError::invalidBackup();
    if (mode == QLatin1String("check")) {
        const auto document = SalonDatabaseBackupManager::readBackupFile(path, BackupDecoder::Thumbnails::checkOnly,
                                                                          &error);
        if (!document)
            return refused(error.description());
        return counted("accepted", document->images.size(), document->salons.size(), document->entries.size());
    }
    StoreError storeError;
    auto container = ModelContainer::open(path, &storeError);
    if (!container) {
        std::fprintf(stderr, "%s\n", qPrintable(storeError.description()));
        return 1;
    }
    if (mode == QLatin1String("write")) {
        if (!SalonDatabaseBackupManager::createSafetyBackup(container->mainContext(), QStringLiteral("Bounded"),
                                                            &error))
            return refused(error.description());
        const RecordCounts counts = SalonDatabaseBackupManager::recordCounts(container->mainContext());
        return counted("written", counts.images, counts.salons, counts.entries);
    }
    if (mode == QLatin1String("restore")) {
        if (const auto failure = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container))
            return refused(failure->description());
        const RecordCounts counts = SalonDatabaseBackupManager::recordCounts(container->mainContext());
        return counted("restored", counts.images, counts.salons, counts.entries);
    }
    return 2;
}

} // namespace

int runBoundedBackupMode(const QString &mode, const QString &path)
{
    const int status = run(mode, path);
    reportPeakMemory();
    return status;
}
