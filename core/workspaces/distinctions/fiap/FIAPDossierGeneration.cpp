/*
 * Runs the dossier export from choosing a path to reporting a failure. Validation and content
 * copying happen in the caller's flow; only the writing goes through besideTheWindows. A generator
 * error thrown inside that closure is caught there and carried out in a captured optional.
 */
#include "workspaces/distinctions/fiap/FIAPDossierGeneration.h"

#include <exception>

#include "documents/FIAPDossierGenerator.h"
#include "platform/AlertPresenter.h"
#include "platform/FilePanelPresenter.h"
#include "workspaces/distinctions/shared/ApplicationDocumentWriting.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"

namespace FIAPDossierGeneration {

Outcome generateDossier(FIAPApplicationEvidenceReview &review, const FIAPDossierStep &step, FilePanelPresenter &panels,
                        AlertPresenter &alerts, const QDateTime &now, BusyIndicator *busy)
{
    // Stored before the save panel opens, so the representative choices are kept even when the
    // user cancels.
    review.storeRepresentativeChoices();
    SavePanelRequest request;
    request.title = QStringLiteral("Save FIAP Dossier");
    request.suggestedName = step.suggestedDossierFileName();
    request.allowedExtensions = {QStringLiteral("xlsx")};
    request.canCreateDirectories = true;
    const std::optional<QString> path = panels.runSavePanel(request);
    // An empty path is treated like a cancel: the outcome keeps its default cancelled kind and no
    // alert is shown.
    if (!path || path->isEmpty())
        return {};

    const FIAPDossierSnapshot snapshot = step.makeDossierSnapshot(now);
    Outcome outcome;
    try {
        // The checks and the copy read records, here; the writing reads only the copy.
        FIAPDossierGenerator::validate(snapshot);
        const FIAPDossierContent content = FIAPDossierGenerator::contentOf(snapshot);
        const std::optional<QString> templatePath = FIAPDossierGenerator::templatePath();
        std::optional<FIAPDossierGeneratorError> error;
        const std::optional<QString> failure = ApplicationDocumentWriting::besideTheWindows(
            busy, QStringLiteral("Writing the FIAP dossier…"), "fiap-dossier", [&] {
                try {
                    outcome.result = FIAPDossierGenerator::write(content, templatePath, *path);
                } catch (const FIAPDossierGeneratorError &thrown) {
                    error = thrown;
                }
            });
        // A generator error is reported in preference to the helper's own failure text when both
        // are present.
        if (error)
            outcome.errorMessage = error->description();
        else if (failure)
            outcome.errorMessage = *failure;
    } catch (const FIAPDossierGeneratorError &error) {
        outcome.errorMessage = error.description();
    } catch (const std::exception &error) {
        // Any other standard exception from validation or content building is reported with its
        // what() text, decoded as local 8-bit.
        outcome.errorMessage = QString::fromLocal8Bit(error.what());
    }
    // Success needs both a result and no error text; a result that arrives with an error is
    // discarded below and counts as failed.
    if (outcome.result && outcome.errorMessage.isEmpty()) {
        outcome.kind = Outcome::Kind::generated;
        panels.fileSaved(request, *path);
        return outcome;
    }
    outcome.result.reset();
    outcome.kind = Outcome::Kind::failed;
    AlertRequest alert;
    alert.style = AlertStyle::critical;
    alert.message = QString::fromUtf8(failureTitle);
    alert.informativeText = outcome.errorMessage;
    // The single OK button has the cancel role; the outcome is failed whichever way the alert is
    // dismissed.
    alert.buttons = {{QStringLiteral("OK"), AlertButton::Role::cancel}};
    alerts.runModal(alert);
    return outcome;
}

} // namespace FIAPDossierGeneration
