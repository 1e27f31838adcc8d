#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <sys/stat.h>

// An X server of the test's own (Xvfb) on a display number it chose, that the test can kill as a
// display server dies. A server killed leaves its socket in the temporary folder; it is taken away
// with it.
class DisplayServer
{
public:
    DisplayServer()
    {
        // The server writes its display's number to standard output once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24")});
        if (!m_server.waitForStarted(10000))
            return;
        QByteArray printed;
        QDeadlineTimer deadline(30000);
        while (!printed.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
            m_server.waitForReadyRead(100);
            printed += m_server.readAllStandardOutput();
        }
        bool number = false;
        m_number = printed.trimmed().toInt(&number);
        if (!number)
            m_number = -1;
        struct stat socket {
        };
        if (m_number >= 0 && ::stat(QFile::encodeName(socketPath()).constData(), &socket) == 0)
            m_socket = socket.st_ino;
    }
    ~DisplayServer() { kill(); }
    DisplayServer(const DisplayServer &) = delete;
    DisplayServer &operator=(const DisplayServer &) = delete;

    static bool isInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty(); }

    // ":N", or empty when the server did not start.
    QString display() const { return m_number < 0 ? QString() : QStringLiteral(":%1").arg(m_number); }

    // Ends the server at once, as a crash does, then takes its socket away, unless another server
    // has made its own for the display's number since.
    void kill()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.kill();
        m_server.waitForFinished(10000);
        struct stat socket {
        };
        if (m_socket != 0 && ::stat(QFile::encodeName(socketPath()).constData(), &socket) == 0 &&
            socket.st_ino == m_socket)
            QFile::remove(socketPath());
    }

private:
    QString socketPath() const { return QStringLiteral("/tmp/.X11-unix/X%1").arg(m_number); }

    QProcess m_server;
    int m_number = -1;
    ino_t m_socket = 0;
};
