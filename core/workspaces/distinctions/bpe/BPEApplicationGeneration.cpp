#include "workspaces/distinctions/bpe/BPEApplicationGeneration.h"

#include "platform/FilePanelPresenter.h"
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"

namespace BPEApplicationGeneration {

BPEApplicationGenerationOutcome run(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                                    const QString &surname, FilePanelPresenter &filePanels, const QString &templatePath)
{
    SavePanelRequest request;
    request.title = QStringLiteral("Save BPE Crown Application");
    request.suggestedName = BPEApplicationReview::suggestedFileName(snapshot, givenNames, surname);
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.canCreateDirectories = true;
    const std::optional<QString> path = filePanels.runSavePanel(request);
    if (!path || path->isEmpty())
        return {};
    BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
    std::optional<BPECrownApplicationPDFGenerationResult> result =
        BPECrownApplicationPDFGenerator::generate(snapshot, *path, &error, templatePath);
    if (!result)
        return {BPEApplicationGenerationOutcome::Kind::failed, std::nullopt, error.description()};
    filePanels.fileSaved(request, *path);
    return {BPEApplicationGenerationOutcome::Kind::generated, std::move(result), {}};
}

} // namespace BPEApplicationGeneration
