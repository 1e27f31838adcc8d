// Qt's messages are dropped in every fuzz target, but for a fatal one (which then ends the run as
// it would anyway). The image plugins' libraries, the SVG renderer and the allocation limit warn
// of nearly every damaged input through Qt: a thumbnail campaign wrote about 50 MB of warnings
// every three minutes, which cost time and buried libFuzzer's own lines.
// What a library writes to standard error itself, past Qt (libpng's errors), is dropped by the
// campaign's -close_fd_mask=2 instead (see README.md here).

#include <QString>
#include <QtGlobal>
#include <cstdio>

namespace {

void dropAllButFatal(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Installed before LLVMFuzzerInitialize, so that the set-up is silent too.
struct SilentMessages {
    SilentMessages() { qInstallMessageHandler(dropAllButFatal); }
} silentMessages;

} // namespace
