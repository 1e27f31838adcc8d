// The Salons section's tour: a salon with entries, the same with unsaved changes, a duplicated
// draft, a new blank draft, the Enter Results sheet (as it opens, and with a row given the result
// whose name is longest), and the entry editor adding (with its list and with an image chosen) and
// editing (with the locked image card).

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>


#include "TourSteps.h"
#include "app/MainWindow.h"
#include "models/SalonModel.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonsView.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

// The sheet of that kind open now (a closed one may wait for its deletion).
template <typename Sheet> Sheet *openSheet(QWidget *parent)
{
    for (Sheet *sheet : parent->findChildren<Sheet *>()) {
        if (sheet->isVisible())
            return sheet;
    }
    return nullptr;
}

SalonModel *salonWithMostEntries(const SalonsSection &section)
{
    SalonModel *best = nullptr;
    for (SalonModel *salon : section.displayedSalons()) {
        if (!best || salon->entries().size() > best->entries().size())
            best = salon;
    }
    return best;
}

void salonsTour(TourContext &tour)
{
    tour.navigation.setSelectedSection(AppSection::salons);
    tour.settle();
    auto *salons = tour.window->findChild<SalonsView *>();
    tour.ok &= salons != nullptr;
    if (!salons)
        return;
    SalonsSection &section = salons->section();
    if (SalonModel *salon = salonWithMostEntries(section))
        section.select(salon->id());
    tour.settle();
    SalonDetailView *detail = salons->detailView();
    tour.ok &= detail != nullptr;
    if (!detail)
        return;
    // Opening a salon is no edit: the list stays unlocked.
    tour.ok &= !detail->state().hasUnsavedChanges() && !section.isEditOpen();
    tour.save(tour.window, QStringLiteral("salons-with-entries"));

    QPlainTextEdit *notes = detail->form()->notesField();
    notes->setPlainText(notes->toPlainText() + QStringLiteral(" Prints posted on 2 March."));
    tour.settle();
    tour.save(tour.window, QStringLiteral("salons-unsaved-changes"));
    detail->cancelChanges();
    tour.settle();

    detail->enterResults();
    tour.settle(300);
    if (auto *sheet = openSheet<SalonResultsEditorView>(detail)) {
        tour.save(sheet, QStringLiteral("salons-enter-results"));
        // The first row given the result whose name is longest, as the user chooses it.
        if (QComboBox *status = sheet->statusPicker(0)) {
            int longest = 0;
            for (int item = 1; item < status->count(); ++item) {
                if (status->fontMetrics().horizontalAdvance(status->itemText(item))
                    > status->fontMetrics().horizontalAdvance(status->itemText(longest)))
                    longest = item;
            }
            status->setCurrentIndex(longest);
            Q_EMIT status->activated(longest);
            tour.settle();
            tour.save(sheet, QStringLiteral("salons-enter-results-longest-result"));
        }
        sheet->reject();
    } else {
        tour.ok = false;
    }
    tour.settle();

    detail->addEntry();
    tour.settle(300);
    if (auto *editor = openSheet<SalonEntryEditorView>(detail)) {
        tour.save(editor, QStringLiteral("entry-editor-adding"));
        if (editor->imageList() && editor->imageList()->count() > 0) {
            Q_EMIT editor->imageList()->itemClicked(editor->imageList()->item(0));
            tour.settle();
            tour.save(editor, QStringLiteral("entry-editor-image-chosen"));
        }
        editor->reject();
    } else {
        tour.ok = false;
    }
    tour.settle();

    if (!detail->state().salon()->entries().isEmpty()) {
        detail->state().selectEntry(detail->state().salon()->entries().first()->id());
        detail->editSelectedEntry();
        tour.settle(400);
        if (auto *editor = openSheet<SalonEntryEditorView>(detail)) {
            tour.save(editor, QStringLiteral("entry-editor-editing"));
            editor->reject();
        }
        tour.settle();
    }

    section.makeDuplicateSalonDraft();
    tour.settle();
    tour.save(tour.window, QStringLiteral("salons-duplicated-draft"));
    section.discardDraftSalon();
    tour.settle();
    section.makeNewSalonDraft();
    tour.settle();
    tour.save(tour.window, QStringLiteral("salons-new-draft"));
    section.discardDraftSalon();
    tour.settle();
    if (salons->detailView())
        salons->detailView()->cancelChanges();
}

const bool salonsRegistered = TourSteps::add(30, QStringLiteral("salons"), &salonsTour);

} // namespace
