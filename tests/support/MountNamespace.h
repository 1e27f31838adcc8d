#pragma once

// Real full and read-only disks for a test, for the superuser and for a normal user alike: the
// work runs in a child process with a mount namespace of its own (for a normal user, inside a user
// namespace of its own too, where it may mount), so that a tmpfs of a few kilobytes or a read-only
// bind mount exists for that child alone and goes with it. The child is forked, so it has a single
// thread when it makes the namespace (which the system requires); it hands its findings back as
// text through a pipe, and never returns into the test framework.

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace MountNamespace {

namespace detail {

inline bool writeText(const char *path, const std::string &text)
{
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return done;
}

// Enters namespaces of the child's own; the reason when the system refuses them.
inline std::optional<std::string> enter()
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no user namespace for a normal user: ") + std::strerror(errno);
        if (!writeText("/proc/self/setgroups", "deny")
            || !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return std::string("the user namespace's identities could not be set");
    }
    // Nothing mounted here reaches the namespace the test runs in.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("the mounts could not be made private: ") + std::strerror(errno);
    return std::nullopt;
}

} // namespace detail

// Every file and folder under `folder`, with its mode, size, times and bytes: two manifests differ
// when anything in the folder changed.
inline QString manifest(const QString &folder)
{
    QStringList lines;
    QDirIterator items(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString path = items.next();
        struct stat status {};
        ::lstat(QFile::encodeName(path).constData(), &status);
        QFile file(path);
        const QByteArray bytes = S_ISREG(status.st_mode) && file.open(QIODevice::ReadOnly) ? file.readAll() : "";
        lines.append(QStringLiteral("%1 %2 %3 %4.%5 %6")
                         .arg(path)
                         .arg(status.st_mode, 0, 8)
                         .arg(status.st_size)
                         .arg(status.st_mtim.tv_sec)
                         .arg(status.st_mtim.tv_nsec)
                         .arg(QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())));
    }
    lines.sort();
    return lines.join(u'\n');
}

// Runs `work` in the child and returns what it returned; none, with the reason in *skipped, when
// the system allows no such namespace here. A child that dies returns "child ended: …".
inline std::optional<std::string> run(const std::function<std::string()> &work, std::string *skipped)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        *skipped = "no pipe";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string text;
        if (const auto refused = detail::enter())
            text = "\x01" + *refused;
        else
            text = work();
        (void)!::write(channel[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        text.append(buffer, size_t(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!text.empty() && text[0] == '\x01') {
        *skipped = text.substr(1);
        return std::nullopt;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child ended: status " + std::to_string(status) + "; " + text;
    return text;
}

// Mounts an empty tmpfs of `bytes` at `path` (in the child). False when refused.
inline bool mountTmpfs(const QString &path, qint64 bytes)
{
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.c_str()) == 0;
}

// Makes the folder at `path` a read-only mount of itself (in the child). False when refused.
inline bool bindReadOnly(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mount(name.constData(), name.constData(), nullptr, MS_BIND | MS_REC, nullptr) == 0
           && ::mount(nullptr, name.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Fills the disk holding `folder` until nothing more can be written, with a file named `name`.
inline bool fill(const QString &folder, const QString &name = QStringLiteral("filling"))
{
    const int fd = ::open(QFile::encodeName(folder + u'/' + name).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    static const char block[4096] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    // What a page no longer holds, a byte may still take.
    while (::write(fd, block, 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace MountNamespace
