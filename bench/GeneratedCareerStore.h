#pragma once

// A store in a temporary folder filled with a generated career, for the benchmarks that time the
// Distinctions logic and windows: British English as the default locale, the data folder inside
// the temporary folder, and the records restored from the generated backup document.

#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "CareerGenerator.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

struct GeneratedCareerStore {
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    QList<EntryModel *> entries;

    explicit GeneratedCareerStore(const CareerOptions &options)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        const BackupDocument document = CareerGenerator::generate(options);
        StoreError error;
        container = ModelContainer::open(folder.filePath(QStringLiteral("VelorineV2.store")), &error);
        if (!container) {
            std::fprintf(stderr, "%s\n", qPrintable(error.description()));
            std::abort();
        }
        if (const auto failure = SalonDatabaseBackupManager::restore(document, container->mainContext())) {
            std::fprintf(stderr, "%s\n", qPrintable(failure->description()));
            std::abort();
        }
        entries = container->mainContext().fetchEntries();
    }
};
