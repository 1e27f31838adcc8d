#include "workspaces/distinctions/fiap/FIAPDossierGeneration.h"

#include <exception>

#include "documents/FIAPDossierGenerator.h"
#include "platform/AlertPresenter.h"
#include "platform/FilePanelPresenter.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"

namespace FIAPDossierGeneration {

Outcome generateDossier(FIAPApplicationEvidenceReview &review, const FIAPDossierStep &step, FilePanelPresenter &panels,
                        AlertPresenter &alerts, const QDateTime &now)
{
    review.storeRepresentativeChoices();
    SavePanelRequest request;
    request.title = QStringLiteral("Save FIAP Dossier");
    request.suggestedName = step.suggestedDossierFileName();
    request.allowedExtensions = {QStringLiteral("xlsx")};
    request.canCreateDirectories = true;
    const std::optional<QString> path = panels.runSavePanel(request);
    if (!path || path->isEmpty())
        return {};

    const FIAPDossierSnapshot snapshot = step.makeDossierSnapshot(now);
    Outcome outcome;
    try {
        outcome.result = FIAPDossierGenerator::generate(snapshot, *path);
        outcome.kind = Outcome::Kind::generated;
        panels.fileSaved(request, *path);
        return outcome;
    } catch (const FIAPDossierGeneratorError &error) {
        outcome.errorMessage = error.description();
    } catch (const std::exception &error) {
        outcome.errorMessage = QString::fromLocal8Bit(error.what());
    }
    outcome.kind = Outcome::Kind::failed;
    AlertRequest alert;
    alert.style = AlertStyle::critical;
    alert.message = QString::fromUtf8(failureTitle);
    alert.informativeText = outcome.errorMessage;
    alert.buttons = {{QStringLiteral("OK"), AlertButton::Role::cancel}};
    alerts.runModal(alert);
    return outcome;
}

} // namespace FIAPDossierGeneration
