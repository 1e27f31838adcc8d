// The GPU and BPE cards and their review sheets: the GPU card and its review sheet, the BPE card
// with its post-crown section, and the BPE review sheet before and after a PDF was written.

#include <QDialog>
#include <QTemporaryDir>

#include "TourSteps.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "distinctions/bpe/BPECrownApplicationReviewSheet.h"
#include "distinctions/bpe/BPEProgressCardView.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/gpu/GPUProgressCardView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "workspaces/distinctions/bpe/BPEApplicationReview.h"
#include "platform/ScriptedPresenters.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerSettings.h"
#include "workspaces/AppNavigationState.h"

namespace {

// Returns null when the tour has no window, or when no DistinctionsView has been made under it
// yet.
DistinctionsView *distinctionsView(TourContext &tour)
{
    return tour.window ? tour.window->findChild<DistinctionsView *>() : nullptr;
}

// Settles first so the presented sheet is laid out, then captures it twice: the sheet alone as
// "<name>-sheet" and the whole window as "<name>-window". Rejecting it afterwards means the next
// step starts with no sheet open. If no sheet was presented, the tour is marked failed but still
// settles, so later steps run.
void saveSheet(TourContext &tour, DistinctionsView &view, const QString &name)
{
    tour.settle();
    if (QDialog *sheet = view.presentedSheet()) {
        tour.save(sheet, name + QStringLiteral("-sheet"));
        tour.save(tour.window, name + QStringLiteral("-window"));
        sheet->reject();
    } else {
        tour.ok = false;
    }
    tour.settle();
}

void gpuAndBPETour(TourContext &tour)
{
    // These defaults are where the BPE award settings below are staged and then restored.
    UserDefaults &defaults = *tour.velorine.services().defaults;
    tour.navigation.openDistinction(AppDistinctionSection::gpu);
    tour.settle();
    DistinctionsView *view = distinctionsView(tour);
    tour.ok &= view != nullptr;
    if (!view)
        return;
    // If the progress column holds any other card, the cast yields null. The tour is then marked
    // failed, but it still goes on to the BPE part.
    auto *gpu = qobject_cast<GPUProgressCardView *>(view->progressColumn()->card());
    tour.ok &= gpu != nullptr;
    if (gpu) {
        // Gives the card a saved workbook by file name, so the capture shows that state rather
        // than an empty one.
        gpu->showSavedWorkbook(QStringLiteral("Saved GPU_Crown_Application_2026.xlsx"));
        tour.settle();
        tour.save(tour.window, QStringLiteral("distinctions25-gpu-card"));
        gpu->presentReview();
        saveSheet(tour, *view, QStringLiteral("distinctions25-gpu-review"));
    }

    // The BPE card once BPE5* and ABPE are recorded, with the post-crown section.
    const QString crown = PhotographerSettings::awardedBPECrownLevel.read(defaults);
    // All four award settings are read before anything is written, so the exact prior values can
    // be written back after the post-crown capture, including unset dates held as empty optionals.
    const std::optional<QDateTime> bpe5Date = PhotographerSettings::bpe5AwardDate.read(defaults);
    const bool abpe = PhotographerSettings::isABPEAwarded.read(defaults);
    const std::optional<QDateTime> abpeDate = PhotographerSettings::abpeAwardDate.read(defaults);
    // Staged values: the highest crown plus ABPE, each with a fixed UTC award time. They make the
    // card show its post-crown section.
    PhotographerSettings::awardedBPECrownLevel.write(defaults, QStringLiteral("BPE5*"));
    PhotographerSettings::bpe5AwardDate.write(defaults, QDateTime(QDate(2022, 6, 1), QTime(12, 0), Qt::UTC));
    PhotographerSettings::isABPEAwarded.write(defaults, true);
    PhotographerSettings::abpeAwardDate.write(defaults, QDateTime(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC));
    tour.navigation.openDistinction(AppDistinctionSection::bpe);
    tour.settle();
    tour.save(tour.window, QStringLiteral("distinctions25-bpe-card-post-crown"));
    // Writing the saved values back returns the card to the user's own state. The next settle and
    // capture then show the ordinary BPE card.
    PhotographerSettings::awardedBPECrownLevel.write(defaults, crown);
    PhotographerSettings::bpe5AwardDate.write(defaults, bpe5Date);
    PhotographerSettings::isABPEAwarded.write(defaults, abpe);
    PhotographerSettings::abpeAwardDate.write(defaults, abpeDate);
    tour.settle();
    tour.save(tour.window, QStringLiteral("distinctions25-bpe-card"));

    // The card is looked up again because opening the BPE section changed which card the progress
    // column holds.
    auto *bpe = qobject_cast<BPEProgressCardView *>(view->progressColumn()->card());
    tour.ok &= bpe != nullptr;
    if (bpe) {
        bpe->prepareApplication();
        tour.settle();
        // The same review, generated into a temporary file through scripted panels.
        if (view->bpeApplicationReview()) {
            // Copied by value, so the snapshot and names stay usable after saveSheet rejects the
            // presented review.
            const BPEApplicationReviewPresentation presentation = *view->bpeApplicationReview();
            saveSheet(tour, *view, QStringLiteral("distinctions25-bpe-review"));
            // The temporary folder, and the PDF written into it, are removed when this block ends.
            QTemporaryDir folder;
            // The scripted panel answers the save prompt with a path inside the temporary folder,
            // named as the review suggests, so generatePDF writes there without a real file
            // dialog.
            ScriptedFilePanelPresenter panels;
            ScriptedAlertPresenter alerts;
            panels.saveAnswers = {folder.filePath(BPEApplicationReview::suggestedFileName(
                presentation.snapshot, presentation.givenNames, presentation.surname))};
            // This second review sheet is built on the stack and parented to the window, not
            // presented through the view. It is closed here and destroyed at the end of the block.
            BPECrownApplicationReviewSheet sheet(presentation.snapshot, presentation.givenNames, presentation.surname, panels,
                                                 alerts, tour.window);
            sheet.show();
            sheet.generatePDF();
            tour.settle();
            // The step counts as passed only if generation recorded a result.
            tour.ok &= sheet.generationResult().has_value();
            tour.save(&sheet, QStringLiteral("distinctions25-bpe-review-generated"));
            sheet.close();
        } else {
            tour.ok = false;
        }
    }
    // Leaves the app on the FIAP distinction and the salons section, the state the tour steps end
    // in.
    tour.navigation.openDistinction(AppDistinctionSection::fiap);
    tour.navigation.setSelectedSection(AppSection::salons);
    tour.settle();
}

// The namespace-scope constant is initialised by calling TourSteps::add, so the tour is registered
// during static initialisation with no explicit call.
const bool gpuAndBPERegistered = TourSteps::add(52, QStringLiteral("distinctions-gpu-bpe"), &gpuAndBPETour);

} // namespace
