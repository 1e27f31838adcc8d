// The Distinctions section's tour: the six Progress columns, the League Tables, a records browser
// with a chosen image, the three tabs of the FIAP records review and a review sheet.

#include <QDialog>

#include "TourSteps.h"
#include "app/MainWindow.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/fiap/FIAPEmbeddedRecordsReview.h"
#include "distinctions/shell/ProgressColumn.h"
#include "distinctions/browsers/RecordsBrowser.h"
#include "workspaces/AppNavigationState.h"

namespace {

DistinctionsView *distinctionsView(TourContext &tour)
{
    return tour.window ? tour.window->findChild<DistinctionsView *>() : nullptr;
}

void distinctionsTour(TourContext &tour)
{
    for (AppDistinctionSection section : allCases<AppDistinctionSection>()) {
        tour.navigation.openDistinction(section);
        tour.settle();
        tour.save(tour.window, QStringLiteral("distinctions-progress-") + rawValue(section).toLower());
    }

    DistinctionsView *view = distinctionsView(tour);
    tour.ok &= view != nullptr;
    if (!view)
        return;

    // A records browser with the second image chosen.
    tour.navigation.openDistinction(AppDistinctionSection::gpu);
    tour.settle();
    if (auto *browser = view->progressColumn()->findChild<RecordsBrowser *>()) {
        if (browser->groups().size() > 1)
            Q_EMIT browser->selectionChosen(browser->groups().at(1).id);
        tour.settle();
        tour.save(tour.window, QStringLiteral("distinctions-gpu-browser-selection"));
    }

    // The FIAP records review, tab by tab.
    tour.navigation.openDistinction(AppDistinctionSection::fiap);
    tour.settle();
    if (auto *review = view->progressColumn()->findChild<FIAPEmbeddedRecordsReview *>()) {
        for (FIAPEmbeddedReviewTab tab : allCases<FIAPEmbeddedReviewTab>()) {
            review->selectTab(tab);
            tour.settle();
            tour.save(tour.window, QStringLiteral("distinctions-fiap-review-") + rawValue(tab).toLower());
        }
        review->selectTab(FIAPEmbeddedReviewTab::eligible);
    }

    tour.navigation.openDistinctionsWorkspace(AppDistinctionsWorkspace::leagueTables);
    tour.settle();
    tour.save(tour.window, QStringLiteral("distinctions-league-tables"));

    // A review sheet over the Progress workspace.
    tour.navigation.openDistinction(AppDistinctionSection::psa);
    tour.settle();
    view->presentPSAReview();
    tour.settle();
    if (QDialog *sheet = view->presentedSheet()) {
        tour.save(sheet, QStringLiteral("distinctions-psa-review-sheet"));
        tour.save(tour.window, QStringLiteral("distinctions-psa-review-window"));
        sheet->reject();
    }
    tour.settle();
    tour.navigation.openDistinction(AppDistinctionSection::fiap);
    tour.navigation.setSelectedSection(AppSection::salons);
    tour.settle();
}

const bool distinctionsRegistered = TourSteps::add(50, QStringLiteral("distinctions"), &distinctionsTour);

} // namespace
