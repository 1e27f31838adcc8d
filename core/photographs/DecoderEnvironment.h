#pragma once

// The environment the photograph decoder is started with: only what Qt needs to load its image
// plugins and draw text offscreen, never what would lead it to a display, a session bus or the
// user's programs. The variables that say where typefaces, their configuration and their caches
// are follow the application's (the XDG folders given explicitly, so that the decoder needs no
// home folder); the locale's, so that text is matched to the typefaces of the user's language; the
// library path, so that the decoder finds the Qt the application runs on. Nothing else passes:
// not DISPLAY, WAYLAND_DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, HOME, PATH or
// LD_PRELOAD; the runtime folder is one of the decoder's own.

#include <QProcessEnvironment>

namespace DecoderEnvironment {

// The variables in which the application tells the decoder who started it, and that an earlier
// decoder of the same run has already said what confinement the kernel lacks.
inline constexpr char parentVariable[] = "VELORINE_DECODER_PARENT";
inline constexpr char restartVariable[] = "VELORINE_DECODER_RESTART";

// The decoder's environment, made from the application's. `runtimeFolder` is the decoder's own
// XDG_RUNTIME_DIR (Qt looks there as it starts, and makes one in the temporary folder when none is
// given); `parentPid` is the application's process (the decoder ends at once when it finds it has
// another parent); `restart` says that an earlier decoder of this run has already said what
// confinement the kernel lacks.
QProcessEnvironment forDecoder(const QProcessEnvironment &application, const QString &runtimeFolder,
                               qint64 parentPid, bool restart);

// An empty folder that only the user may enter, made once for the application's run and removed
// when it ends: the decoders' runtime folder, in place of the user's, which holds the sockets of
// the display and the session bus. Empty when none could be made.
QString runtimeFolder();

} // namespace DecoderEnvironment
