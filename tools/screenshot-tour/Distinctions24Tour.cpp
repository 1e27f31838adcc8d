// The PSA, IAAP and UKICPG progress cards and the PSA star application review: each card at the
// top and scrolled to its records browser, and the review sheet as it opens, with a rating being
// recorded (date known) and on another path.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "TourSteps.h"
#include "app/MainWindow.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/psa/PSAStarApplicationReviewSheet.h"
#include "distinctions/shell/ProgressColumn.h"
#include "workspaces/AppNavigationState.h"

namespace {

void chooseText(QComboBox *picker, const QString &text)
{
    const int index = picker->findText(text);
    if (index < 0)
        return;
    picker->setCurrentIndex(index);
    Q_EMIT picker->activated(index);
}

void federationCardsTour(TourContext &tour)
{
    // The Distinctions view is made when its section is shown.
    tour.navigation.openDistinction(AppDistinctionSection::psa);
    tour.navigation.openDistinctionsWorkspace(AppDistinctionsWorkspace::progress);
    tour.settle();
    DistinctionsView *view = tour.window ? tour.window->findChild<DistinctionsView *>() : nullptr;
    tour.ok &= view != nullptr;
    if (!view)
        return;
    for (AppDistinctionSection section :
         {AppDistinctionSection::psa, AppDistinctionSection::iaap, AppDistinctionSection::ukicpg}) {
        tour.navigation.openDistinction(section);
        tour.settle();
        const QString name = QStringLiteral("federation-card-") + rawValue(section).toLower();
        tour.save(view->progressColumn(), name);
        if (QScrollBar *bar = view->progressColumn()->verticalScrollBar(); bar && bar->maximum() > 0) {
            bar->setValue(bar->maximum());
            tour.settle();
            tour.save(view->progressColumn(), name + QStringLiteral("-bottom"));
            bar->setValue(0);
        }
    }

    tour.navigation.openDistinction(AppDistinctionSection::psa);
    tour.settle();
    view->presentPSAReview();
    tour.settle();
    auto *sheet = qobject_cast<PSAStarApplicationReviewSheet *>(view->presentedSheet());
    tour.ok &= sheet != nullptr;
    if (!sheet)
        return;
    tour.save(sheet, QStringLiteral("psa-review-sheet-opened"));

    // The form: the first path with a calculated star gets its rating recorded with a date.
    for (int index = 0; index < sheet->pathPicker()->count(); ++index) {
        chooseText(sheet->pathPicker(), sheet->pathPicker()->itemText(index));
        if (sheet->review().status().currentStar != PSAStarLevel::none)
            break;
    }
    chooseText(sheet->levelPicker(), QStringLiteral("1 Star"));
    if (!sheet->dateToggle()->isChecked())
        sheet->dateToggle()->click();
    if (sheet->saveButton()->isEnabled())
        sheet->saveButton()->click();
    tour.settle();
    if (auto *scroll = sheet->findChild<QScrollArea *>(QStringLiteral("psaReviewScroll")))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    tour.settle();
    tour.save(sheet, QStringLiteral("psa-review-sheet-saved"));
    chooseText(sheet->pathPicker(), QStringLiteral("3D"));
    tour.settle();
    tour.save(sheet, QStringLiteral("psa-review-sheet-other-path"));
    sheet->reject();
    tour.settle();
    tour.navigation.openDistinction(AppDistinctionSection::fiap);
    tour.navigation.setSelectedSection(AppSection::salons);
    tour.settle();
}

const bool federationCardsRegistered = TourSteps::add(51, QStringLiteral("distinctions-federation-cards"), &federationCardsTour);

} // namespace
