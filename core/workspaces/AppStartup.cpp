#include "workspaces/AppStartup.h"

#include "backup/SalonDatabaseBackupManager.h"
#include "store/ModelContainer.h"

namespace AppStartup {

QString storeLocationLines(const QString &storePath)
{
    return QStringLiteral("Database store location:\n") + storePath + u'\n';
}

QString fatalMessage(const QString &storePath, const QString &errorDescription)
{
    return QStringLiteral("Velorine could not open or restore its database.\n\nStore location:\n") +
           storePath + QStringLiteral("\n\nError:\n") + errorDescription +
           QStringLiteral("\n\nThe database has not been automatically deleted.");
}

Result openStore(const QString &storePath, QTextStream &output)
{
    output << storeLocationLines(storePath);
    output.flush();

    StoreError storeError;
    std::unique_ptr<ModelContainer> container = ModelContainer::open(storePath, &storeError);
    if (!container)
        return Result{nullptr, fatalMessage(storePath, storeError.description())};

    if (const auto restoreError = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container))
        return Result{nullptr, fatalMessage(storePath, restoreError->description())};
    return Result{std::move(container), {}};
}

} // namespace AppStartup
