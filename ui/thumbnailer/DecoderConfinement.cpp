#include "DecoderConfinement.h"

#include "photographs/DecoderEnvironment.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImageReader>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <link.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

// The system headers may be older than the kernel: the rights and scopes of later Landlock ABIs,
// as the kernel defines them.
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif
#ifndef LANDLOCK_ACCESS_FS_IOCTL_DEV
#define LANDLOCK_ACCESS_FS_IOCTL_DEV (1ULL << 15)
#endif
#ifndef LANDLOCK_ACCESS_NET_BIND_TCP
#define LANDLOCK_ACCESS_NET_BIND_TCP (1ULL << 0)
#define LANDLOCK_ACCESS_NET_CONNECT_TCP (1ULL << 1)
#endif
#ifndef LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET
#define LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET (1ULL << 0)
#define LANDLOCK_SCOPE_SIGNAL (1ULL << 1)
#endif

namespace DecoderConfinement {

namespace {

// The ruleset's attributes as ABI 6 has them; an older kernel takes the longer structure as long
// as the fields it does not know are zero.
struct RulesetAttributes {
    quint64 handledAccessFs = 0;
    quint64 handledAccessNet = 0;
    quint64 scoped = 0;
};

int landlockAbi()
{
    const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return abi < 0 ? 0 : int(abi);
}

// Every right over files this ABI knows: all of them are handled, so that those no rule grants
// are refused.
quint64 fileRights(int abi)
{
    quint64 rights = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                     LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                     LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                     LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                     LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2)
        rights |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3)
        rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
    if (abi >= 5)
        rights |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
    return rights;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Restricts this thread, and every thread it starts from now on, to reading `readable`.
bool restrictFileSystem(int abi, const QStringList &readable, QString *why)
{
    RulesetAttributes attributes;
    attributes.handledAccessFs = fileRights(abi);
    if (abi >= 4)
        attributes.handledAccessNet = LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
    if (abi >= 6)
        attributes.scoped = LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET | LANDLOCK_SCOPE_SIGNAL;
    const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) {
        *why = errorText(errno);
        return false;
    }
    for (const QString &path : readable) {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_PATH | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        landlock_path_beneath_attr rule{};
        rule.parent_fd = descriptor;
        // A directory's right to be listed cannot be given on a file.
        rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
        if (QFileInfo(path).isDir())
            rule.allowed_access |= LANDLOCK_ACCESS_FS_READ_DIR;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        ::close(descriptor);
    }
    const bool restricted = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    if (!restricted)
        *why = errorText(errno);
    ::close(ruleset);
    return restricted;
}

// The calls that make or use a socket, start a program or a process, reach into another process,
// or change the system. Those a kernel does not have are passed over.
constexpr const char *refusedCalls[] = {
    "socket", "socketpair", "connect", "bind", "listen", "accept", "accept4",
    "execve", "execveat", "fork", "vfork",
    "ptrace", "process_vm_readv", "process_vm_writev", "pidfd_getfd",
    "mount", "umount2", "pivot_root", "chroot", "unshare", "setns", "move_mount", "open_tree", "fsopen",
    "fsmount", "fsconfig", "fspick", "mount_setattr",
    "keyctl", "add_key", "request_key", "bpf", "perf_event_open", "userfaultfd",
    // io_uring opens files and sockets with no system call of its own for this filter to see.
    "io_uring_setup", "io_uring_enter", "io_uring_register",
    "open_by_handle_at", "init_module", "finit_module", "delete_module", "kexec_load", "kexec_file_load",
    "reboot", "swapon", "swapoff", "acct", "settimeofday", "clock_settime", "clock_adjtime", "adjtimex",
    "sethostname", "setdomainname", "iopl", "ioperm", "syslog",
};

bool filterSystemCalls(QString *why)
{
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) {
        *why = QStringLiteral("the filter could not be made");
        return false;
    }
    // Threads that exist already are filtered as well; a failure is the kernel's own error.
    int result = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1);
    if (result == 0)
        result = seccomp_attr_set(filter, SCMP_FLTATR_API_SYSRAWRC, 1);
    for (const char *name : refusedCalls) {
        const int call = seccomp_syscall_resolve_name(name);
        if (result == 0 && call != __NR_SCMP_ERROR)
            result = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), call, 0);
    }
    // A thread is a clone sharing this process; any other clone makes a process.
    if (result == 0)
        result = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(clone), 1,
                                  SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, 0));
    // clone3's flags are behind a pointer the filter cannot read: the C library, told that the
    // call does not exist, starts its threads with clone.
    if (result == 0)
        result = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(clone3), 0);
    // Typing into the terminal the application was started from.
    for (const unsigned long request : {TIOCSTI, TIOCLINUX}) {
        if (result == 0)
            result = seccomp_rule_add(filter, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(ioctl), 1,
                                      SCMP_A1(SCMP_CMP_MASKED_EQ, 0xFFFFFFFFu, request));
    }
    if (result == 0)
        result = seccomp_load(filter);
    seccomp_release(filter);
    if (result != 0)
        *why = errorText(-result);
    return result == 0;
}

void addFontconfigList(FcStrList *list, QStringList *paths)
{
    if (!list)
        return;
    while (const FcChar8 *path = FcStrListNext(list))
        paths->append(QFile::decodeName(reinterpret_cast<const char *>(path)));
    FcStrListDone(list);
}

int addLibraryFolder(dl_phdr_info *info, size_t, void *data)
{
    if (info->dlpi_name && info->dlpi_name[0] == '/')
        static_cast<QStringList *>(data)->append(QFileInfo(QFile::decodeName(info->dlpi_name)).absolutePath());
    return 0;
}

} // namespace

bool endWithParent()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The parent may have ended before the request above: this process then belongs to another.
    bool named = false;
    const qint64 parent = qEnvironmentVariable(DecoderEnvironment::parentVariable).toLongLong(&named);
    return !named || qint64(getppid()) == parent;
}

void prepare()
{
    // Each plugin is loaded when a reader first asks it about a picture; what a plugin says of the
    // empty one it is shown is no one's concern.
    const QtMessageHandler handler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    for (const QByteArray &format : QImageReader::supportedImageFormats()) {
        QBuffer empty;
        empty.open(QIODevice::ReadOnly);
        QImageReader reader(&empty, format);
        reader.canRead();
    }
    qInstallMessageHandler(handler);
    QFontDatabase::families();
}

QStringList readablePaths()
{
    QStringList paths;
    FcConfig *configuration = FcConfigGetCurrent();
    addFontconfigList(FcConfigGetFontDirs(configuration), &paths);
    addFontconfigList(FcConfigGetConfigFiles(configuration), &paths);
    addFontconfigList(FcConfigGetCacheDirs(configuration), &paths);
    // The folders of the configuration files: the ones it includes are read from there.
    for (const QString &path : QStringList(paths)) {
        if (QFileInfo(path).isFile())
            paths.append(QFileInfo(path).absolutePath());
    }
    const QByteArray fontFolder = qgetenv("QT_QPA_FONTDIR");
    if (!fontFolder.isEmpty())
        paths.append(QFile::decodeName(fontFolder));
    // Only the image plugins' folder of each plugin path: one of them is the application's own.
    for (const QString &pluginPath : QCoreApplication::libraryPaths())
        paths.append(pluginPath + QStringLiteral("/imageformats"));
    dl_iterate_phdr(addLibraryFolder, &paths);
    paths.append(QStringLiteral("/etc/ld.so.cache"));
    paths.removeDuplicates();
    return paths;
}

Outcome confine(const QStringList &readable)
{
    Outcome outcome;
    // Neither layer may be undone by starting a program that gains privileges, and an unprivileged
    // process may set them only under this promise.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        outcome.lacking.append(QStringLiteral("the kernel refused to withhold new privileges (%1): the "
                                              "photograph decoder runs unconfined")
                                   .arg(errorText(errno)));
        return outcome;
    }
    outcome.landlockAbi = landlockAbi();
    QString why;
    if (outcome.landlockAbi == 0)
        outcome.lacking.append(QStringLiteral("the kernel offers no Landlock: the photograph decoder may "
                                              "read every file the user can"));
    else if (!(outcome.fileSystem = restrictFileSystem(outcome.landlockAbi, readable, &why)))
        outcome.lacking.append(QStringLiteral("Landlock refused the photograph decoder's rules (%1): it may "
                                              "read every file the user can")
                                   .arg(why));
    if (!(outcome.systemCalls = filterSystemCalls(&why)))
        outcome.lacking.append(QStringLiteral("the kernel refused the photograph decoder's seccomp filter (%1): "
                                              "it may open sockets and start programs")
                                   .arg(why));
    return outcome;
}

} // namespace DecoderConfinement
