// A child process for the crash-recovery tests: runs one store operation to its end, so that the
// test can kill it with SIGKILL at any moment of the way and then look at what it left.
//
//   velorine_crash_child first-start STORE     opens (creates) the store
//   velorine_crash_child restore STORE         applies the pending restore of $XDG_DATA_HOME/Velorine
//   velorine_crash_child safety-backup STORE   writes a verified safety backup of the store

#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s first-start|restore|safety-backup STORE\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    StoreError error;
    auto container = ModelContainer::open(QString::fromLocal8Bit(argv[2]), &error);
    if (!container) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
        return 1;
    }
    if (mode == QLatin1String("restore")) {
        if (const auto failure = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container)) {
            std::fprintf(stderr, "%s\n", qPrintable(failure->description()));
            return 1;
        }
    } else if (mode == QLatin1String("safety-backup")) {
        BackupError failure = BackupError::invalidBackup();
        if (!SalonDatabaseBackupManager::createSafetyBackup(container->mainContext(), QStringLiteral("Crash Test"),
                                                            &failure)) {
            std::fprintf(stderr, "%s\n", qPrintable(failure.description()));
            return 1;
        }
    } else if (mode != QLatin1String("first-start")) {
        return 2;
    }
    return 0;
}
