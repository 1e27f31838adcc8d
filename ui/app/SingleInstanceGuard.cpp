#include "app/SingleInstanceGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/FolderWritability.h"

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

bool SingleInstanceGuard::activateRunningCopy() const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(activateRequest);
    if (!socket.waitForBytesWritten(1000))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstanceGuard::lockHolderIsGone() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    if (!m_lock.getLockInfo(&pid, &host, &application) || pid <= 0)
        return false;
    if (!host.isEmpty() && host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void SingleInstanceGuard::listen(bool takeOver)
{
    // Holding the lock, a socket of that name can only be a dead copy's leftover.
    if (takeOver)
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
}

SingleInstanceGuard::Outcome SingleInstanceGuard::acquire()
{
    QDir().mkpath(m_folder);
    if (m_lock.tryLock(0)) {
        listen(true);
        return Outcome::acquired;
    }
    const bool stale = m_lock.error() == QLockFile::LockFailedError && lockHolderIsGone();
    if (m_lock.error() == QLockFile::LockFailedError && !stale)
        return activateRunningCopy() ? Outcome::runningCopyActivated : Outcome::runningCopyUnreachable;

    // Nobody holds the lock. A copy that could not take it either (on the same full disk) may
    // still listen: it is asked to come to the front.
    if (activateRunningCopy())
        return Outcome::runningCopyActivated;
    const QString folder = QDir::toNativeSeparators(QDir(m_folder).absolutePath());
    const QString cause = FolderWritability::problem(m_folder).value_or(
        QStringLiteral("The lock file “%1” could not be made.").arg(QDir::toNativeSeparators(m_lock.fileName())));
    m_unavailableReason =
        stale ? QStringLiteral("A lock left in the folder “%1” by a copy of Velorine that no longer runs cannot be "
                               "removed, because nothing can be written there. %2")
                    .arg(folder, cause)
              : QStringLiteral("Nothing can be written in the folder “%1”. %2").arg(folder, cause);
    // Later starts reach this copy; a socket another copy listens on is never removed.
    listen(false);
    return Outcome::lockUnavailable;
}
