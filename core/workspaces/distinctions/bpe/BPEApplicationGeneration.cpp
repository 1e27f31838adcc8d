/*
 * Runs a save panel, then the generator on the chosen path, and turns what happened into one
 * outcome: cancelled, failed with a sentence, or generated with the result.
 */
#include "workspaces/distinctions/bpe/BPEApplicationGeneration.h"

#include "platform/FilePanelPresenter.h"
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"
#include "workspaces/distinctions/shared/ApplicationDocumentWriting.h"

namespace BPEApplicationGeneration {

BPEApplicationGenerationOutcome run(const BPECrownApplicationPDFSnapshot &snapshot, const QString &givenNames,
                                    const QString &surname, FilePanelPresenter &filePanels, const QString &templatePath,
                                    BusyIndicator *busy)
{
    SavePanelRequest request;
    request.title = QStringLiteral("Save BPE Crown Application");
    request.suggestedName = BPEApplicationReview::suggestedFileName(snapshot, givenNames, surname);
    request.allowedExtensions = {QStringLiteral("pdf")};
    request.canCreateDirectories = true;
    const std::optional<QString> path = filePanels.runSavePanel(request);
    // A dismissed panel, or one giving an empty path, returns the default outcome,
    // Kind::cancelled, and nothing is written.
    if (!path || path->isEmpty())
        return {};
    // The error starts as cannotCreatePDF, so a generator that returns no result without setting
    // it still leaves a sentence to show.
    BPECrownApplicationPDFError error = BPECrownApplicationPDFError::cannotCreatePDF();
    std::optional<BPECrownApplicationPDFGenerationResult> result;
    const std::optional<QString> failure = ApplicationDocumentWriting::besideTheWindows(
        busy, QStringLiteral("Writing the BPE Crown application…"), "bpe-application",
        [&] { result = BPECrownApplicationPDFGenerator::generate(snapshot, *path, &error, templatePath); });
    // A failure reported by the writing helper comes first; only when the helper itself ran does a
    // missing result fall back to the generator's error.
    if (failure)
        return {BPEApplicationGenerationOutcome::Kind::failed, std::nullopt, *failure};
    if (!result)
        return {BPEApplicationGenerationOutcome::Kind::failed, std::nullopt, error.description()};
    // The panel is told of the saved file only after a result exists, so a failed write is never
    // reported as saved.
    filePanels.fileSaved(request, *path);
    return {BPEApplicationGenerationOutcome::Kind::generated, std::move(result), {}};
}

} // namespace BPEApplicationGeneration
