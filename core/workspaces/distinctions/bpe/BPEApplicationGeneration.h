#pragma once

// "Generate PDF…" of the BPE review sheet: a save panel for a PDF with the suggested name, then
// the generator over the sheet's snapshot. The sheet shows the outcome: the written path, an
// alert, or nothing after a cancel.

#include <QString>
#include <optional>

#include "documents/BPECrownApplicationPDFGenerator.h"

class BusyIndicator;
class FilePanelPresenter;

struct BPEApplicationGenerationOutcome {
    enum class Kind { cancelled, generated, failed };
    Kind kind = Kind::cancelled;
    std::optional<BPECrownApplicationPDFGenerationResult> result;
    // The generator's sentence (failed).
    QString message;
};

namespace BPEApplicationGeneration {

// `templatePath` is the bundled form template unless a test gives another. The PDF is written from
// the snapshot beside the windows, within a span of `busy` (ApplicationDocumentWriting).
BPEApplicationGenerationOutcome run(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                                    const QString &surname, FilePanelPresenter &filePanels,
                                    const QString &templatePath = BPECrownApplicationPDFGenerator::templateResourcePath(),
                                    BusyIndicator *busy = nullptr);

} // namespace BPEApplicationGeneration
