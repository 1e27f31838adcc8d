#pragma once

// The one container of the application's records: the store file and its main context.

#include <QString>
#include <memory>
#include <optional>

#include "store/ModelContext.h"
#include "store/StoreError.h"

class RecordStore;

class ModelContainer
{
public:
    // GenericDataLocation + "/Velorine", the application's own folder.
    static QString defaultStoreFolder();
    // The store file in that folder.
    static QString defaultStorePath();

    // Opens the store at path and loads its records into the main context. A missing file is
    // created as an empty store. A file that is not a Velorine store, has a schema version this
    // build cannot read, or fails the integrity check (quick on a routine opening, full after a
    // run that did not close the store) is left untouched, and the result is null
    // with *error (when given) naming the problem. An existing file is never deleted, moved or
    // recreated.
    static std::unique_ptr<ModelContainer> open(const QString &path, StoreError *error);

    // As open(), except that the file's integrity check may still run when the container is
    // returned, while the caller goes on (building its windows): finishOpeningCheck() waits for
    // the verdict. Until then nothing is written; a save waits for the verdict first and fails
    // with it.
    static std::unique_ptr<ModelContainer> openBeforeItsCheckEnds(const QString &path, StoreError *error);
    // As openBeforeItsCheckEnds(), read-only, because of `reason` (a sentence saying why nothing
    // can be written): nothing whatever is written to the store or beside it, and every save fails
    // as StoreError::Kind::readOnly, naming the reason (see RecordStore).
    static std::unique_ptr<ModelContainer> openReadOnly(const QString &path, const QString &reason,
                                                        StoreError *error);
    // Why the store was opened read-only; none when saves can write it.
    std::optional<QString> readOnlyReason() const;

    // The integrity check's verdict on the opened file: none when it passed. A container whose
    // file failed it must not be used.
    std::optional<StoreError> finishOpeningCheck();

    ~ModelContainer();
    ModelContainer(const ModelContainer &) = delete;
    ModelContainer &operator=(const ModelContainer &) = delete;

    ModelContext &mainContext() { return *m_context; }
    // SQLite's full integrity check of the store file (run after a restore has replaced every
    // record). None when the file is sound.
    std::optional<StoreError> checkIntegrity();
    QString storePath() const { return m_path; }

private:
    static std::unique_ptr<ModelContainer> open(const QString &path, StoreError *error, bool awaitCheck,
                                                std::optional<QString> readOnlyReason = std::nullopt);
    ModelContainer(QString path, std::unique_ptr<RecordStore> store, std::unique_ptr<ModelContext> context);

    QString m_path;
    std::unique_ptr<RecordStore> m_store;
    std::unique_ptr<ModelContext> m_context;
};
