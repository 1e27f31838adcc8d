#pragma once

// One running Velorine per store. Two copies saving to one store would overwrite each other's
// records, so the first holds a lock on the application folder for its whole run and listens for
// the others; a later start asks the running copy to bring its window to the front and ends.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstanceGuard : public QObject
{
    Q_OBJECT

public:
    enum class Outcome {
        // This process holds the lock and listens for later starts.
        acquired,
        // Another copy holds the lock and was asked to come to the front.
        runningCopyActivated,
        // Another copy holds the lock but could not be reached.
        runningCopyUnreachable,
        // The lock file could not be created (the folder cannot be written).
        lockUnavailable,
    };

    // Guards the application folder (created if needed).
    explicit SingleInstanceGuard(QString folder, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    Outcome acquire();

    // The message for a copy that could not reach the running one.
    static QString alreadyRunningMessage();

Q_SIGNALS:
    // A later start asked this copy to show itself.
    void activationRequested();

private:
    QString serverName() const;

    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
};
