#pragma once

// The writing of an application document (the GPU Crown workbook, the BPE Crown PDF, the FIAP
// dossier) beside the windows: the layout, the typefaces, the packing and the file's write take
// seconds on a long career, and the windows go on repainting and answering meanwhile.

#include <QString>
#include <functional>
#include <optional>

class BusyIndicator;

namespace ApplicationDocumentWriting {

// Runs `write` on a thread named `threadName` (see WorkerThread) within a span of `busy` labelled
// `label` (none: the calling thread only waits), and returns once it has ended. While it runs the
// windows repaint and show the progress, and no input reaches them: what was modal stays modal.
// `write` reads no record: it works on copies made before, and keeps its outcome itself. What it
// throws comes back as its sentence (failureDescription()); nothing when it ran to its end.
std::optional<QString> besideTheWindows(BusyIndicator *busy, const QString &label, const char *threadName,
                                        const std::function<void()> &write);

} // namespace ApplicationDocumentWriting
