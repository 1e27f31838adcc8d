/*
 * Opens the record store file together with its main context and owns both. Three entry points
 * differ only in whether the opening integrity check is awaited and whether the store is
 * read-only. Every opening failure arrives as a StoreError and becomes a null container, with the
 * error copied out when a pointer is given. Callers that do not await the check must later call
 * finishOpeningCheck, which, like checkIntegrity, turns a thrown StoreError into a returned value.
 */
#include "store/ModelContainer.h"

#include <QDir>
#include <QStandardPaths>

#include "store/RecordStore.h"

QString ModelContainer::defaultStoreFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Velorine");
}

QString ModelContainer::defaultStorePath()
{
    return defaultStoreFolder() + QStringLiteral("/VelorineV2.store");
}

ModelContainer::ModelContainer(QString path, std::unique_ptr<RecordStore> store, std::unique_ptr<ModelContext> context)
    : m_path(std::move(path)), m_store(std::move(store)), m_context(std::move(context))
{
}

ModelContainer::~ModelContainer()
{
    // The context goes before the store it reads from.
    m_context.reset();
}

std::unique_ptr<ModelContainer> ModelContainer::open(const QString &path, StoreError *error)
{
    return open(path, error, true);
}

std::unique_ptr<ModelContainer> ModelContainer::openBeforeItsCheckEnds(const QString &path, StoreError *error)
{
    return open(path, error, false);
}

std::unique_ptr<ModelContainer> ModelContainer::openReadOnly(const QString &path, const QString &reason,
                                                             StoreError *error)
{
    return open(path, error, false, reason);
}

std::optional<QString> ModelContainer::readOnlyReason() const
{
    return m_store->readOnlyReason();
}

std::unique_ptr<ModelContainer> ModelContainer::open(const QString &path, StoreError *error, bool awaitCheck,
                                                     std::optional<QString> readOnlyReason)
{
    try {
        auto store = std::make_unique<RecordStore>(path, std::move(readOnlyReason));
        // The records load while the file's integrity check runs beside them; the check's verdict
        // decides, whatever the loading met.
        std::unique_ptr<ModelContext> context;
        try {
            context = std::make_unique<ModelContext>(*store);
        } catch (const StoreError &) {
            // If the check fails, finishOpeningCheck throws its own error, and that error reaches
            // the caller. The loading error is rethrown only when the check passes.
            store->finishOpeningCheck();
            throw;
        }
        if (awaitCheck)
            store->finishOpeningCheck();
        // Plain new is needed because the constructor is private, out of make_unique's reach.
        return std::unique_ptr<ModelContainer>(new ModelContainer(path, std::move(store), std::move(context)));
    } catch (const StoreError &failure) {
        // With a null error pointer the caller learns of a failure only from the null result.
        if (error)
            *error = failure;
        return nullptr;
    }
}

std::optional<StoreError> ModelContainer::finishOpeningCheck()
{
    try {
        m_store->finishOpeningCheck();
    } catch (const StoreError &failure) {
        return failure;
    }
    return std::nullopt;
}

std::optional<StoreError> ModelContainer::checkIntegrity()
{
    try {
        m_store->checkIntegrity();
    } catch (const StoreError &failure) {
        return failure;
    }
    return std::nullopt;
}
