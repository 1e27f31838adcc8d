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
        // No running copy holds the lock, and this one could not take it: the folder cannot be
        // written (a full or read-only disk, a missing permission), or a lock left by a copy that
        // no longer runs cannot be removed from it. unavailableReason() says which, in words.
        // This process listens for later starts all the same, where it can.
        lockUnavailable,
    };

    // Guards the application folder (created if needed).
    explicit SingleInstanceGuard(QString folder, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    Outcome acquire();
    // After lockUnavailable: why the lock could not be taken, as sentences naming the cause.
    const QString &unavailableReason() const { return m_unavailableReason; }

    // The message for a copy that could not reach the running one.
    static QString alreadyRunningMessage();

Q_SIGNALS:
    // A later start asked this copy to show itself.
    void activationRequested();

private:
    QString serverName() const;
    // Asks a copy listening under serverName() to come to the front; false when none answered.
    bool activateRunningCopy() const;
    // Whether the lock file names a process of this computer that no longer runs.
    bool lockHolderIsGone() const;
    // Listens for later starts; `takeOver` first removes a socket a dead copy left.
    void listen(bool takeOver);

    QString m_folder;
    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QString m_unavailableReason;
};
