#pragma once

// The start-up of the record store, in order: the store's location is printed, the container is
// opened, and a restore staged at the previous run is applied, all before any window exists. A
// failure of either step is the application's only fatal error: the caller reports the message
// and exits with a failure status; nothing is deleted, moved or recreated.

#include <QString>
#include <QTextStream>
#include <memory>

class ModelContainer;

namespace AppStartup {

// "Database store location:" and, on the next line, the store's path.
QString storeLocationLines(const QString &storePath);
// The fatal report for a store that could not be opened or restored.
QString fatalMessage(const QString &storePath, const QString &errorDescription);

struct Result {
    // The opened container with any staged restore applied; null after a failure.
    std::unique_ptr<ModelContainer> container;
    // The fatal report when the container is null.
    QString fatalMessage;
};

Result openStore(const QString &storePath, QTextStream &output);

} // namespace AppStartup
