/*
 * Runs the save flow for the GPU Crown workbook: the user picks an xlsx path, the card's workbook
 * snapshot is taken, and the generator writes it beside the windows under the busy indicator. The
 * outcome tells cancelled, saved and failed apart, and carries the path and a message for the card
 * to show.
 */
#include "workspaces/distinctions/gpu/GPUWorkbookProduction.h"

#include <QFileInfo>

#include "documents/GPUCrownWorkbookGenerator.h"
#include "platform/FilePanelPresenter.h"
#include "workspaces/distinctions/shared/ApplicationDocumentWriting.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"

QString GPUWorkbookProductionOutcome::savedLine() const
{
    return QStringLiteral("Saved ") + QFileInfo(path).fileName();
}

namespace GPUWorkbookProduction {

QString alertTitle()
{
    return QStringLiteral("GPU Crown Workbook");
}

GPUWorkbookProductionOutcome run(const GPUProgressCardModel &card, FilePanelPresenter &filePanels, const QDateTime &now,
                                 BusyIndicator *busy)
{
    SavePanelRequest request;
    request.title = QStringLiteral("Save GPU Crown Workbook");
    request.suggestedName = suggestedGPUWorkbookFileName(now);
    request.allowedExtensions = {QStringLiteral("xlsx")};
    request.canCreateDirectories = true;
    const std::optional<QString> path = filePanels.runSavePanel(request);
    // A dismissed panel or an empty path returns the default outcome, cancelled, before any
    // snapshot is made.
    if (!path || path->isEmpty())
        return {};
    // The snapshot holds plain values only: the workbook is written from it beside the windows.
    const GPUCrownWorkbookSnapshot snapshot = card.makeWorkbookSnapshot(now);
    std::optional<GPUCrownWorkbookGeneratorError> error;
    const std::optional<QString> failure = ApplicationDocumentWriting::besideTheWindows(
        busy, QStringLiteral("Writing the GPU Crown workbook…"), "gpu-workbook",
        [&] { error = GPUCrownWorkbookGenerator::generate(snapshot, *path); });
    // A failure of the writing itself is reported ahead of a generator error, and both keep the
    // chosen path.
    if (failure)
        return {GPUWorkbookProductionOutcome::Kind::failed, *path, *failure};
    if (error)
        return {GPUWorkbookProductionOutcome::Kind::failed, *path, error->description()};
    // The panel presenter hears of the file only after a write that had neither a failure nor an
    // error.
    filePanels.fileSaved(request, *path);
    return {GPUWorkbookProductionOutcome::Kind::saved, *path, {}};
}

} // namespace GPUWorkbookProduction
