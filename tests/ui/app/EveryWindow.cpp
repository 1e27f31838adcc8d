/*
 * Builds the table of named cases that the tests over every window iterate. Each case opens one
 * window or sheet over an EditingApplication fixture the way a user would reach it and returns the
 * widget to inspect. Cases drive the fixture through section changes, button clicks and prepared
 * file-panel answers. They call settle between steps so queued work runs before the next widget is
 * looked up. A widget is found either through the view that presents it or with shown, which picks
 * the newest visible top-level window of a class; a case returns nullptr when the widget it needs
 * does not appear.
 */
#include "ui/app/EveryWindow.h"

#include <QPointer>
#include <QTableView>
#include <memory>

#include "PixorooWorkbookGenerator.h"
#include "app/FirstRunWelcomeView.h"
#include "app/MainWindow.h"
#include "app/VelorineRootView.h"
#include "core/workspaces/distinctions/fiap/FIAPApplicationCareer.h"
#include "distinctions/fiap/FIAPApplicationWorkflow.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/shell/ProgressColumn.h"
#include "documents/BPECrownApplicationPDFGenerator.h"
#include "engines/FIAPEngine.h"
#include "images/ImageLibraryView.h"
#include "images/RenameMasterImageView.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonResultsEditorView.h"
#include "workspaces/distinctions/fiap/FIAPApplicationStoredChoices.h"
#include "workspaces/distinctions/gpu/GPUCrownApplicationReviewSnapshot.h"
#include "workspaces/images/ImageLibraryController.h"

using namespace Qt::Literals::StringLiterals;
using EditSessionFixture::EditingApplication;
using EditSessionFixture::settle;

namespace EveryWindow {

namespace {

// Shows the distinctions section first so its view exists, then finds it anywhere under the main
// window; findChild gives nullptr if no such view was made.
DistinctionsView *distinctions(EditingApplication &v)
{
    v.showSection(AppSection::distinctions);
    return v.window->findChild<DistinctionsView *>();
}

// The FIAP application workflow over the main window, for ten NFIAP-eligible works with the
// applicant's details filled in; `steps` presses of Continue go past the preflight and the
// photograph selection.
QWidget *fiapWorkflow(EditingApplication &v, int steps)
{
    // The career and its work IDs are statics built on the first call only, guarded by the isEmpty
    // check, so all three workflow cases and any repeat runs share the same ten works and the same
    // IDs.
    static FIAPApplicationCareer career;
    static QStringList works;
    if (works.isEmpty()) {
        for (ImageModel *work : career.addWorks(10, 3, 5))
            works.append(work->id());
    }
    FIAPApplicationCareer::fillApplicant(v.app.defaults);
    // Stores the encoded IDs of works 7, 2, 9, 0 and 4 under the nfiap selection key in the same
    // defaults the workflow receives through its services.
    v.app.defaults.setString(FIAPApplicationStoredChoices::selectionKey(FIAPDistinction::nfiap),
                             encodeStoredIDs({works[7], works[2], works[9], works[0], works[4]}));
    // The preflight is fed the engine's status and audit computed over the shared career's
    // entries, with nfiap as the target.
    FIAPApplicationPreflightPresentation presentation;
    presentation.status = FIAPEngine::status(career.entries, FIAPDistinction::nfiap);
    presentation.audit = FIAPEngine::audit(career.entries);
    presentation.targetDistinction = FIAPDistinction::nfiap;
    FIAPApplicationWorkflow::Services services;
    services.defaults = &v.app.defaults;
    services.alerts = &v.app.alerts;
    services.filePanels = &v.app.filePanels;
    // The close callback is created before start returns the workflow, so it captures a shared
    // QPointer that is filled in just after; QPointer reads null once the workflow is destroyed,
    // and the callback then does nothing.
    auto started = std::make_shared<QPointer<FIAPApplicationWorkflow>>();
    FIAPApplicationWorkflow *workflow = FIAPApplicationWorkflow::start(
        presentation, services,
        [started] {
            if (*started)
                (*started)->closeAll();
        },
        v.window.get());
    *started = workflow;
    // Each stage settles before the next sheet is read so that sheet exists; steps 0 returns the
    // preflight, 1 the selection sheet, and any other value, such as 2, presses Continue twice and
    // returns the evidence sheet.
    workflow->preflightSheet()->open();
    settle();
    if (steps == 0)
        return workflow->preflightSheet();
    workflow->preflightSheet()->continueButton()->click();
    settle();
    if (steps == 1)
        return workflow->selectionSheet();
    workflow->selectionSheet()->continueButton()->click();
    settle();
    return workflow->evidenceSheet();
}

} // namespace

// Each call builds a fresh list; the case names are what PrintTo writes into test output. The
// lambdas without a declared return type return whatever openWindow gives back.
QList<WindowCase> windowCases()
{
    using V = EditingApplication;
    return {
        {"MainWindow", [](V &v) -> QWidget * { return v.window.get(); }},
        {"Welcome",
         [](V &v) -> QWidget * {
             // A separate main window is built from the same services and set to delete itself on
             // close, and its welcome sheet is read only after events settle.
             auto *window = new MainWindow(v.app.services(), true);
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             settle();
             return window->rootView()->welcomeSheet();
         }},
        {"WelcomeWithImportChoices",
         [](V &v) -> QWidget * {
             // If the root view has no welcome sheet, nothing is clicked and nullptr is returned.
             auto *window = new MainWindow(v.app.services(), true);
             window->setAttribute(Qt::WA_DeleteOnClose);
             window->show();
             settle();
             FirstRunWelcomeView *welcome = window->rootView()->welcomeSheet();
             if (welcome)
                 welcome->importCard()->click();
             return welcome;
         }},
        {"About", [](V &v) { return v.app.windows.openWindow(WindowIdentifiers::about); }},
        {"QuickStart", [](V &v) { return v.app.windows.openWindow(WindowIdentifiers::quickStart); }},
        {"Help", [](V &v) { return v.app.windows.openWindow(WindowIdentifiers::help); }},
        {"Settings", [](V &v) { return v.app.windows.openWindow(WindowIdentifiers::settings); }},
        {"EntryEditor",
         [](V &v) -> QWidget * {
             // The fixture's entry is selected first so editSelectedEntry has an entry to edit;
             // the editor is then found as a visible top-level window.
             v.salonDetail()->state().selectEntry(v.entryID);
             v.salonDetail()->editSelectedEntry();
             return shown<SalonEntryEditorView>();
         }},
        {"EnterResults",
         [](V &v) -> QWidget * {
             v.salonDetail()->enterResults();
             return shown<SalonResultsEditorView>();
         }},
        {"RenameImage",
         [](V &v) -> QWidget * {
             // The images section must be shown before the library is used; the selection is set
             // and the rename requested for that selected image, then events settle before the
             // sheet is read.
             v.showSection(AppSection::images);
             v.images()->library().setSelectedImageID(v.dawnID);
             v.images()->library().requestRename(v.images()->library().selectedImage());
             settle();
             return v.images()->renameSheet();
         }},
        {"FIAPAwardDetails",
         [](V &v) -> QWidget * {
             DistinctionsView *view = distinctions(v);
             view->selectSection(DistinctionsSection::fiap);
             settle();
             // The progress card is looked up under the whole main window after the fiap section
             // is selected; without one the case returns nullptr.
             auto *card = v.window->findChild<FIAPProgressCardView *>();
             if (!card)
                 return nullptr;
             card->awardButton()->click();
             return card->awardEditor();
         }},
        {"PSAReview",
         [](V &v) -> QWidget * {
             DistinctionsView *view = distinctions(v);
             view->selectSection(DistinctionsSection::psa);
             settle();
             // The progress header's action button opens the sheet that presentedSheet then
             // returns.
             view->progressColumn()->header()->actionButton()->click();
             return view->presentedSheet();
         }},
        {"GPUReview",
         [](V &v) -> QWidget * {
             DistinctionsView *view = distinctions(v);
             // An empty snapshot and a no-op callback are enough to present the review sheet.
             view->presentGPUReview(GPUCrownApplicationReviewSnapshot{}, [] {});
             return view->presentedSheet();
         }},
        {"BPEReview",
         [](V &v) -> QWidget * {
             DistinctionsView *view = distinctions(v);
             // Presents the review with an empty snapshot and two fixed name strings.
             view->presentBPEReview(BPECrownApplicationPDFSnapshot{}, u"Ana"_s, u"Doe"_s);
             return view->presentedSheet();
         }},
        {"FIAPPreflight", [](V &v) { return fiapWorkflow(v, 0); }},
        {"FIAPPhotographSelection", [](V &v) { return fiapWorkflow(v, 1); }},
        {"FIAPEvidenceReview", [](V &v) { return fiapWorkflow(v, 2); }},
        {"CSVImportReview",
         [](V &v) -> QWidget * {
             EditSessionFixture::openCSVReviewWithDecisions(v);
             return shown<VelorineCSVImportPreviewView>();
         }},
        {"CSVRowResolver",
         [](V &v) -> QWidget * {
             // A closing date that is no date leaves the row for the user to resolve.
             v.app.filePanels.openAnswers = {v.writeFile(u"dates.csv"_s,
                                                         "Image Title,Salon Name,Closing Date,Country,"
                                                         "Entry Class\nHail,Salon,bad,,Nature\n")};
             // The coordinator is a temporary destroyed at the end of this statement, so the
             // preview is found afterwards as a visible top-level window rather than through the
             // coordinator.
             VelorineCSVImportCoordinator(*v.app.container, v.app.alerts, v.app.filePanels,
                                          &v.app.unsavedWork)
                 .start();
             auto *preview = shown<VelorineCSVImportPreviewView>();
             if (!preview)
                 return nullptr;
             settle();
             // Row 0 is the file's only data row, the one with the unusable date, so selecting it
             // gives the resolver that row.
             preview->table()->selectRow(0);
             preview->resolveSelectedRow();
             settle();
             return preview->resolver();
         }},
        {"WorkbookImportReview",
         [](V &v) -> QWidget * {
             // One result row is packed into a single named sheet of a generated workbook, and the
             // file panel answers with that file's path.
             const QList<QStringList> rows{
                 {u"2025/123"_s, u"Moor Salon"_s, u"Colour"_s, u"Kestrel"_s, u"YES"_s}};
             v.app.filePanels.openAnswers = {v.writeFile(
                 u"results.xlsx"_s, PixorooWorkbookGenerator::package(
                                        {PixorooWorkbookGenerator::pixorooSheet(u"FIAP"_s, rows)}))};
             auto *coordinator = new FIAPPixorooImportCoordinator(*v.app.container, v.backups, v.app.alerts,
                                                                  v.app.filePanels, &v.app.unsavedWork);
             // A false return from start means no preview opened; otherwise the newest preview
             // window, the last in the list, is returned.
             if (!coordinator->start())
                 return nullptr;
             return FIAPPixorooImportCoordinator::openPreviewWindows().last().data();
         }},
    };
}

} // namespace EveryWindow
