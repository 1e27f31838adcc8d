/*
 * Carries out the header's probes inside the decoder's own process, so a test sees what
 * confinement lets through. answer strips the prefix, splits kind from argument at the first space
 * and makes the matching system call. Results pass through refused or outcome, which report only
 * the error's symbolic name.
 */
#include "DecoderProbes.h"

#include <QFile>
#include <QStringList>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace DecoderProbes {

namespace {

QString refused(int error)
{
    // strerrorname_np gives the symbolic name, such as EPERM, not a localized message; a null name
    // becomes "unknown".
    const char *name = strerrorname_np(error);
    return QStringLiteral("refused (%1)").arg(QString::fromLatin1(name ? name : "unknown"));
}

// "allowed" when `result` is not negative (the descriptor it names is closed), else the refusal.
QString outcome(int result)
{
    if (result < 0)
        return refused(errno);
    ::close(result);
    return QStringLiteral("allowed");
}

QString connected(int family, const sockaddr *address, socklen_t length)
{
    const int descriptor = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0)
        return refused(errno);
    const int result = ::connect(descriptor, address, length);
    // errno is saved before close, which may overwrite it, so the refusal names connect's own
    // error.
    const int error = errno;
    ::close(descriptor);
    return result == 0 ? QStringLiteral("allowed") : refused(error);
}

QString environmentNames()
{
    QStringList names;
    for (char **entry = environ; *entry; ++entry) {
        const QString variable = QString::fromLocal8Bit(*entry);
        // The name is the text before the first '='; an entry without '=' stays whole.
        const QString name = variable.section(QLatin1Char('='), 0, 0);
        const bool withValue = name == QLatin1String("QT_QPA_PLATFORM") || name == QLatin1String("XDG_RUNTIME_DIR");
        names.append(withValue ? variable : name);
    }
    return names.join(QLatin1Char(' '));
}

} // namespace

std::optional<QString> answer(const QByteArray &bytes)
{
    if (!bytes.startsWith(prefix))
        return std::nullopt;
    // sizeof prefix counts the terminating zero, hence minus one: the probe begins just after the
    // newline.
    const QByteArray probe = bytes.mid(qsizetype(sizeof prefix) - 1);
    const qsizetype space = probe.indexOf(' ');
    const QByteArray kind = space < 0 ? probe : probe.first(space);
    // Without a space the whole rest is the kind and the argument is empty, as for "fork" or
    // "environment".
    const QByteArray argument = space < 0 ? QByteArray() : probe.sliced(space + 1);
    if (kind == "read")
        return outcome(::open(argument.constData(), O_RDONLY | O_CLOEXEC));
    if (kind == "list")
        return outcome(::open(argument.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (kind == "write")
        return outcome(::open(argument.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
    if (kind == "unix") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copying stops one byte short of sun_path, and the zeroed structure keeps the path
        // terminated; a longer path is cut.
        std::strncpy(address.sun_path, argument.constData(), sizeof address.sun_path - 1);
        return connected(AF_UNIX, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    if (kind == "tcp") {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // A malformed port gives 0, and the cast keeps 16 bits: 65537 becomes port 1.
        address.sin_port = htons(quint16(argument.toUInt()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return connected(AF_INET, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    }
    if (kind == "exec") {
        char *const arguments[] = {const_cast<char *>(argument.constData()), nullptr};
        ::execv(argument.constData(), arguments);
        // execv returns only when it fails; had it succeeded this process would be the new program
        // and no reply would follow.
        return refused(errno);
    }
    if (kind == "spawn") {
        pid_t child = 0;
        char *const arguments[] = {const_cast<char *>(argument.constData()), nullptr};
        // posix_spawn returns its error instead of setting errno; the child inherits this
        // environment and is reaped before "allowed".
        const int error = ::posix_spawn(&child, argument.constData(), nullptr, nullptr, arguments, environ);
        if (error != 0)
            return refused(error);
        ::waitpid(child, nullptr, 0);
        return QStringLiteral("allowed");
    }
    if (kind == "fork") {
        const pid_t child = ::fork();
        if (child < 0)
            return refused(errno);
        if (child == 0)
            _exit(0);
        ::waitpid(child, nullptr, 0);
        return QStringLiteral("allowed");
    }
    if (kind == "environment")
        return environmentNames();
    // The prefix matched, so an unknown kind still gets a reply rather than nullopt.
    return QStringLiteral("unknown probe");
}

} // namespace DecoderProbes
