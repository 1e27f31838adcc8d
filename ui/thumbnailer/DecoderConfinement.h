#pragma once

// The photograph decoder's confinement, as the sandboxed image loaders of the Linux desktops have
// it. A hostile photograph may take over an image plugin; what it then holds is a process that
// reads the typefaces and image plugins it needs and nothing else, writes nowhere, opens no
// socket, starts no program and ends when the application ends.
//
// The decoder calls, in this order:
//   endWithParent()  first of all: the kernel kills it when the application ends.
//   prepare()        once its Qt application object exists: loads every image plugin and the
//                    typefaces' catalogue while it may still read anything.
//   confine()        then: the file system through Landlock, the system calls through a seccomp
//                    filter. Each layer the kernel lacks is left out; the others still apply.

#include <QString>
#include <QStringList>

namespace DecoderConfinement {

// Asks the kernel to kill this process when its parent ends. False when the parent named in
// DecoderEnvironment::parentVariable has already ended (this process was handed to another), so that the
// caller ends at once; true otherwise, also when no parent is named (started by hand).
bool endWithParent();

// Loads every image plugin Qt offers and the catalogue of typefaces, so that none of them needs a
// file confine() no longer lets it read.
void prepare();

// The files and folders the confined decoder may still read: the typefaces' folders, the font
// configuration and its caches, the image plugins' folders, the folders of the libraries loaded
// (a library that loads another on demand finds it) and the linker's cache.
QStringList readablePaths();

// What confine() applied: the Landlock ABI the kernel offers (0 for none) and whether each layer
// holds.
struct Outcome {
    int landlockAbi = 0;
    bool fileSystem = false;
    bool systemCalls = false;
    // One sentence per layer left out, with the reason.
    QStringList lacking;
};

// Confines this process for the rest of its life: read-only access to `readable` and nothing else
// on the file system, no TCP (Landlock ABI 4 and later), no abstract UNIX sockets or signals to
// processes outside (ABI 6 and later); and a seccomp filter that answers EPERM to every call that
// makes a socket, starts a program or a process, traces one, or changes the system, while threads
// still start. Call it while this process has a single thread: Landlock confines the calling
// thread and those it starts later.
Outcome confine(const QStringList &readable);

} // namespace DecoderConfinement
