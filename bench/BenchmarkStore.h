#pragma once

// What the benchmarks do around a store before they time anything: open one, save or restore
// records into it. A failure stops the program with its reason, since a benchmark without its
// records has nothing to time.

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "backup/BackupDocument.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"

[[noreturn]] inline void stopBenchmark(const QString &reason)
{
    std::fprintf(stderr, "%s\n", qPrintable(reason));
    std::abort();
}

// The store at the path, made if it does not exist.
inline std::unique_ptr<ModelContainer> openBenchmarkStore(const QString &path)
{
    StoreError error;
    auto container = ModelContainer::open(path, &error);
    if (!container)
        stopBenchmark(error.description());
    return container;
}

inline void saveBenchmarkRecords(ModelContext &context)
{
    if (const auto failure = context.save())
        stopBenchmark(failure->description());
}

inline void restoreBenchmarkRecords(const BackupDocument &document, ModelContext &context)
{
    if (const auto failure = SalonDatabaseBackupManager::restore(document, context))
        stopBenchmark(failure->description());
}
