#include "app/SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace {

const QByteArray activateRequest = QByteArrayLiteral("activate\n");

} // namespace

SingleInstanceGuard::SingleInstanceGuard(QString folder, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_lock(QDir(m_folder).filePath(QStringLiteral(".velorine.lock")))
{
    // A lock left by a process that no longer runs is taken over; a live holder keeps it.
    m_lock.setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_server)
        m_server->close();
    if (m_lock.isLocked())
        m_lock.unlock();
}

QString SingleInstanceGuard::alreadyRunningMessage()
{
    return QStringLiteral("Velorine is already running.");
}

QString SingleInstanceGuard::serverName() const
{
    // One name per user and folder, short enough for a socket path, in the user's runtime folder
    // (XDG_RUNTIME_DIR), which the session's end clears: a copy that was killed leaves its socket
    // there, not in the system's temporary folder.
    const QByteArray key = QDir(m_folder).absolutePath().toUtf8() + '\n' + QByteArray::number(::getuid());
    const QString name = QStringLiteral("velorine-") +
                         QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? name : QDir(runtime).filePath(name);
}

SingleInstanceGuard::Outcome SingleInstanceGuard::acquire()
{
    QDir().mkpath(m_folder);
    if (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError)
            return Outcome::lockUnavailable;
        QLocalSocket socket;
        socket.connectToServer(serverName());
        if (socket.waitForConnected(1000)) {
            socket.write(activateRequest);
            if (socket.waitForBytesWritten(1000)) {
                socket.disconnectFromServer();
                return Outcome::runningCopyActivated;
            }
        }
        return Outcome::runningCopyUnreachable;
    }

    // Holding the lock, a socket of that name can only be a dead copy's leftover.
    QLocalServer::removeServer(serverName());
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().startsWith(activateRequest.trimmed()))
                    Q_EMIT activationRequested();
            });
        }
    });
    // Without the server a later start still finds the lock and says that Velorine runs.
    m_server->listen(serverName());
    return Outcome::acquired;
}
