#pragma once

// "Generate FIAP Dossier…": fixes the representative of every chosen photograph, asks where to
// save the workbook, builds the snapshot and runs the dossier generator. A failure is reported in
// the "FIAP dossier could not be generated" alert with the error's own sentence; a success is not
// confirmed (the caller ends the workflow).

#include <QDateTime>
#include <QString>
#include <optional>

#include "documents/FIAPDossierTypes.h"

class AlertPresenter;
class BusyIndicator;
class FIAPApplicationEvidenceReview;
class FIAPDossierStep;
class FilePanelPresenter;

namespace FIAPDossierGeneration {

inline constexpr const char *failureTitle = "FIAP dossier could not be generated";

struct Outcome {
    enum class Kind {
        // The dossier was written; result holds it.
        generated,
        // The save panel was cancelled: nothing was written (the representative map was).
        cancelled,
        // The generator failed; the alert was shown with errorMessage.
        failed,
    };
    Kind kind = Kind::cancelled;
    std::optional<FIAPDossierGenerationResult> result;
    QString errorMessage;
};

// The snapshot is checked and its records' values copied here; the dossier is written from the
// copy beside the windows, within a span of `busy` (ApplicationDocumentWriting).
Outcome generateDossier(FIAPApplicationEvidenceReview &review, const FIAPDossierStep &step, FilePanelPresenter &panels,
                        AlertPresenter &alerts, const QDateTime &now, BusyIndicator *busy = nullptr);

} // namespace FIAPDossierGeneration
