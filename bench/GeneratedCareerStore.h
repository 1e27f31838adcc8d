#pragma once

// A store in a temporary folder filled with a generated career, for the benchmarks that time the
// Distinctions logic and windows: British English as the default locale, the data folder inside
// the temporary folder, and the records restored from the generated backup document.

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "BenchmarkStore.h"
#include "CareerGenerator.h"

struct GeneratedCareerStore {
    QTemporaryDir folder;
    std::unique_ptr<ModelContainer> container;
    QList<EntryModel *> entries;

    explicit GeneratedCareerStore(const CareerOptions &options)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toUtf8());
        const BackupDocument document = CareerGenerator::generate(options);
        container = openBenchmarkStore(folder.filePath(QStringLiteral("VelorineV2.store")));
        restoreBenchmarkRecords(document, container->mainContext());
        entries = container->mainContext().fetchEntries();
    }
};
