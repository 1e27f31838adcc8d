/*
 * Drives every edit-session case through each ending that can reach it, under each of the three
 * answers. Alert answers are queued in advance and every alert the application raises is recorded.
 * `end` performs one ending and then settles, `target` predicts which section the ending shows,
 * and `endingsOf` limits each session to the endings its lock leaves open. The main test compares
 * the question's text and buttons, then checks the section, the session and the store through the
 * case's own `check`. The narrower tests cover a typed salon note, a CSV review's Escape key, the
 * commands disabled while a section is locked, and the award editor outliving a section switch.
 */
#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include "app/AppActions.h"
#include "app/ContentView.h"
#include "app/VelorineRootView.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "images/ImageHistoryView.h"
#include "images/ImageRecordDetailView.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/FIAPPixorooImportPreviewView.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "salons/SalonEntriesSection.h"
#include "salons/SalonEntriesTableView.h"
#include "salons/SalonNameHeader.h"
#include "workspaces/AppNavigationState.h"

using namespace Qt::Literals::StringLiterals;
using namespace EditSessionFixture;

// Every way an edit session with unsaved changes can end while the application goes on: leaving
// its section by any command, "Go to Image", "Show in Salon", closing a review window, starting a
// new database. Each asks as quitting does, without saying the application ends: "Save" stores,
// "Don't Save" drops, "Cancel" keeps the session, its text and the section shown.

namespace {

// Each value is one distinct way a session can be ended while the application keeps running.
enum class Ending {
    goToImageButton,
    goToImageSpace,
    goToImageDoubleClick,
    showInSalon,
    viewMenu,
    navigationRequest,
    reviewEscape,
    reviewCloseButton,
    reviewWindowClose,
    startNewDatabase,
};

// Labels for `SCOPED_TRACE`. The empty string after the switch is returned only for a value
// outside the listed enumerators.
const char *name(Ending ending)
{
    switch (ending) {
    case Ending::goToImageButton: return "Go to Image button";
    case Ending::goToImageSpace: return "Space in the entries";
    case Ending::goToImageDoubleClick: return "double click on an entry";
    case Ending::showInSalon: return "Show in Salon";
    case Ending::viewMenu: return "View menu";
    case Ending::navigationRequest: return "navigation request";
    case Ending::reviewEscape: return "Escape";
    case Ending::reviewCloseButton: return "Close";
    case Ending::reviewWindowClose: return "window close";
    case Ending::startNewDatabase: return "Start New Database";
    }
    return "";
}

// Assumes the root view exists under the main window. A null result here would crash rather than
// fail.
ContentView *content(EditingApplication &v)
{
    return v.window->findChild<VelorineRootView *>()->contentView();
}

// CSV previews are checked before workbook previews, and null means no review is open. Each case
// opens at most one review, so the first window found is that case's window.
QWidget *reviewWindow()
{
    if (!VelorineCSVImportCoordinator::openPreviewWindows().isEmpty())
        return VelorineCSVImportCoordinator::openPreviewWindows().constFirst();
    if (!FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty())
        return FIAPPixorooImportCoordinator::openPreviewWindows().constFirst();
    return nullptr;
}

// The section an ending shows, from the section shown when it starts; none when it shows none.
std::optional<AppSection> target(Ending ending, AppSection from)
{
    // For example, the View menu used from Salons shows Images, and from anywhere else shows
    // Salons. A navigation request from Images shows Distinctions. Review endings and Start New
    // Database show no section, so the main test skips its section check for them.
    switch (ending) {
    case Ending::goToImageButton:
    case Ending::goToImageSpace:
    case Ending::goToImageDoubleClick: return AppSection::images;
    case Ending::showInSalon: return AppSection::salons;
    case Ending::viewMenu: return from == AppSection::salons ? AppSection::images : AppSection::salons;
    case Ending::navigationRequest:
        return from == AppSection::salons ? AppSection::images : AppSection::distinctions;
    default: return std::nullopt;
    }
}

// The signal is emitted directly instead of clicking a row. `settle` then lets the entries section
// enable "Go to Image" before the button is asserted.
void selectTheEntry(EditingApplication &v)
{
    Q_EMIT v.salonDetail()->entriesSection()->entrySelected(v.entryID);
    settle();
}

void end(EditingApplication &v, Ending ending)
{
    // Captured before anything runs, because the View menu and the navigation request choose their
    // destination from the section shown at the start.
    const AppSection from = v.app.navigation.selectedSection();
    switch (ending) {
    case Ending::goToImageButton: {
        selectTheEntry(v);
        QPushButton *button = v.salonDetail()->entriesSection()->goToImageButton();
        // As in the fixture's helper, this assertion only leaves `end`, which also skips the final
        // `settle`.
        ASSERT_TRUE(button->isEnabled());
        button->click();
        break;
    }
    case Ending::goToImageSpace:
        // The table needs focus for the Space key to reach it and not another widget.
        selectTheEntry(v);
        v.salonDetail()->entriesSection()->table()->setFocus();
        QTest::keyClick(v.salonDetail()->entriesSection()->table(), Qt::Key_Space);
        break;
    case Ending::goToImageDoubleClick: {
        QTableView *table = v.salonDetail()->entriesSection()->table();
        // Column 1 of row 0 is clicked first so the row is selected, then double-clicked. An
        // invalid rectangle would mean the row is not laid out.
        const QRect row = table->visualRect(table->model()->index(0, 1));
        ASSERT_TRUE(row.isValid());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
        break;
    }
    case Ending::showInSalon:
        // Works only while the image detail is shown, which is why `endingsOf` gives this ending
        // to the image notes session alone.
        v.images()->detail()->history()->openHistoryEntry(v.entryID);
        break;
    case Ending::viewMenu: {
        // Ctrl+1 or Ctrl+2, which reach the menu from any window of the application.
        const QString item = *target(ending, from) == AppSection::images ? u"view.images"_s : u"view.salons"_s;
        auto *action = v.window->findChild<QAction *>(item);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        break;
    }
    // From Salons, the request opens the Dusk image. From any other section it opens the GPU
    // distinction, so the target is always a different section.
    case Ending::navigationRequest:
        if (from == AppSection::salons)
            v.app.navigation.openImage(u"IMG-DUSK"_s);
        else
            v.app.navigation.openDistinction(AppDistinctionSection::gpu);
        break;
    case Ending::reviewEscape:
        QTest::keyClick(reviewWindow(), Qt::Key_Escape);
        break;
    case Ending::reviewCloseButton: {
        QWidget *window = reviewWindow();
        // `reviewWindow` returns only one of the two preview types, so a window that is not a CSV
        // preview is treated as a workbook preview.
        auto *close = qobject_cast<VelorineCSVImportPreviewView *>(window)
                          ? qobject_cast<VelorineCSVImportPreviewView *>(window)->closeButton()
                          : static_cast<FIAPPixorooImportPreviewView *>(window)->closeButton();
        close->click();
        break;
    }
    case Ending::reviewWindowClose:
        reviewWindow()->close();
        break;
    case Ending::startNewDatabase: {
        AppServices services = v.app.services();
        // The test's own backup manager is injected because the new-database flow runs through it.
        services.backupManager = &v.backups;
        AppActions::startNewDatabase(services);
        break;
    }
    }
    settle();
}

// The endings that can reach each kind of session. Sessions that lock the section (a salon's
// edits, a draft, image notes, a new image) keep the picker and the View menu disabled; a sheet
// blocks the main window but not the menu's shortcuts from another window.
QList<Ending> endingsOf(const QString &session)
{
    // The defaults at the end cover the entry editor, Enter Results, image rename and PSA rating,
    // which are reached by the View menu or Start New Database. The FIAP award session gets no
    // endings, because leaving a section does not end it.
    const QList<Ending> reviews{Ending::reviewEscape, Ending::reviewCloseButton, Ending::reviewWindowClose};
    if (session == u"salon name"_s)
        return {Ending::goToImageButton, Ending::goToImageSpace, Ending::goToImageDoubleClick,
                Ending::navigationRequest, Ending::startNewDatabase};
    if (session == u"image notes"_s)
        return {Ending::showInSalon, Ending::navigationRequest, Ending::startNewDatabase};
    if (session.contains(u"draft"_s) || session == u"new master image"_s)
        return {Ending::navigationRequest, Ending::startNewDatabase};
    if (session.contains(u"review"_s))
        return reviews;
    if (session == u"FIAP award details"_s)
        return {};
    return {Ending::viewMenu, Ending::startNewDatabase};
}

bool isReviewEnding(Ending ending)
{
    return ending == Ending::reviewEscape || ending == Ending::reviewCloseButton ||
           ending == Ending::reviewWindowClose;
}

// The answers are queued in the order the alerts come. For example, "CSV import review" with Save
// queues {0, 0, 0}, and Start New Database with Don't Save queues {1, 1}. Equating the request
// count with the answer count proves that each queued answer was consumed by exactly one alert.
TEST(EndingEditSessions, EveryEndingAsksAndSaveStoresDontSaveDropsCancelKeepsEverything)
{
    for (const SessionCase &c : sessionCases()) {
        for (const Ending ending : endingsOf(QString::fromLatin1(c.name))) {
            for (const Answer answer : {save, dontSave, cancel}) {
                SCOPED_TRACE(testing::Message() << c.name << ", " << name(ending) << ", answer " << int(answer));
                EditingApplication velorine;
                c.open(velorine);
                settle();
                ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
                const AppSection from = velorine.app.navigation.selectedSection();
                QWidget *shown = content(velorine)->currentContent();
                QList<int> answers{int(answer)};
                if (answer == save)
                    answers += c.answersOfItsSave;
                // The new database's own confirmation follows; it is declined, so the store stays.
                if (ending == Ending::startNewDatabase && answer != cancel)
                    answers += 1;
                velorine.app.alerts.answers = answers;

                end(velorine, ending);

                ASSERT_EQ(velorine.app.alerts.requests.size(), answers.size());
                const AlertRequest &question = velorine.app.alerts.requests[0];
                EXPECT_EQ(question.message, u"Do you want to save the changes to "_s + c.subject + u"?"_s);
                EXPECT_EQ(question.informativeText, u"Your changes will be lost if you don't save them."_s);
                // The check expects three buttons, answered by index: Save is 0, Don't Save is 1,
                // Cancel is 2.
                ASSERT_EQ(question.buttons.size(), 3);

                // After Cancel, quitting with Save both ends the kept session and proves that the
                // typed change survived, since `check(true)` needs it in the store.
                if (answer == cancel) {
                    // Nothing ended: the same section, the same session with the same changes.
                    EXPECT_EQ(velorine.app.navigation.selectedSection(), from);
                    EXPECT_EQ(content(velorine)->currentContent(), shown);
                    ASSERT_EQ(velorine.app.unsavedWork.unsavedSessions().size(), 1);
                    EXPECT_EQ(velorine.app.unsavedWork.unsavedSessions()[0]->unsavedChangesSubject(), c.subject);
                    if (isReviewEnding(ending)) {
                        ASSERT_TRUE(reviewWindow());
                        EXPECT_TRUE(reviewWindow()->isVisible());
                    }
                    // What was typed is still there: quitting now stores it.
                    velorine.app.alerts.answers = QList<int>{int(save)} + c.answersOfItsSave;
                    AppActions::quit(velorine.app.services());
                    settle();
                    c.check(velorine, true);
                    continue;
                }
                EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
                if (const std::optional<AppSection> to = target(ending, from)) {
                    EXPECT_EQ(velorine.app.navigation.selectedSection(), *to);
                }
                // The last alert is the new database's own confirmation. Declining it with 1 must
                // leave no reset in progress, so `check` still finds the original store.
                if (ending == Ending::startNewDatabase) {
                    EXPECT_EQ(velorine.app.alerts.requests.last().buttons[0].title, u"Back Up & Start New"_s);
                    EXPECT_FALSE(velorine.app.navigation.isDatabaseResetInProgress());
                }
                c.check(velorine, answer == save);
            }
        }
    }
}

// Typing a note puts the salon into draft editing, so "Go to Image" has something to ask about.
// Each row pairs an answer with the section it must show and the note that must be stored.
TEST(EndingEditSessions, GoToImageAsksBeforeATypedSalonNoteIsLostAndAnswersAsTold)
{
    struct Case {
        Answer answer;
        AppSection shown;
        QString storedNote;
    };
    const QList<Case> cases{{save, AppSection::images, u"Judge liked the light"_s},
                            {dontSave, AppSection::images, u"Old note"_s},
                            {cancel, AppSection::salons, u"Old note"_s}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << int(c.answer));
        EditingApplication velorine;
        velorine.typeSalonNote(u"Judge liked the light"_s);
        ASSERT_TRUE(velorine.app.navigation.isEditingSalonDraft());
        velorine.app.alerts.answers = {int(c.answer)};

        end(velorine, Ending::goToImageButton);

        ASSERT_EQ(velorine.app.alerts.requests.size(), 1);
        EXPECT_EQ(velorine.app.alerts.requests[0].message,
                  u"Do you want to save the changes to the salon “Harbour Salon”?"_s);
        EXPECT_EQ(velorine.app.navigation.selectedSection(), c.shown);
        // After Cancel, the typed text, the visible Save button and the absence of any requested
        // image show that nothing moved.
        if (c.answer == cancel) {
            EXPECT_EQ(velorine.salonDetail()->form()->notesField()->toPlainText(), u"Judge liked the light"_s);
            EXPECT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible());
            EXPECT_FALSE(velorine.app.navigation.requestedImageID());
        } else {
            // Go to Image selects the entry's image, Dawn. Returning to Salons shows whether the
            // answer kept or dropped the note.
            EXPECT_EQ(velorine.images()->library().selectedImageID(), velorine.dawnID);
            // Back in Salons, the salon shows what the answer left.
            velorine.app.navigation.selectSection(AppSection::salons);
            settle();
            EXPECT_EQ(velorine.salonDetail()->form()->notesField()->toPlainText(), c.storedNote);
            EXPECT_FALSE(velorine.app.navigation.isEditingSalonDraft());
        }
        // Reopening checks the stored note apart from what any widget displays.
        EXPECT_EQ(EditingApplication::salonNamed(velorine.reopen(), u"Harbour Salon"_s)->notes(), c.storedNote);
    }
}

TEST(EndingEditSessions, EscapeInACSVReviewWithADecisionAsksAndCancelKeepsTheWindowAndItsDecisions)
{
    EditingApplication velorine;
    openCSVReviewWithDecisions(velorine);
    VelorineCSVImportPreviewView *review = VelorineCSVImportCoordinator::openPreviewWindows().constFirst();
    const CSVImportReviewResolution decisions = review->state().resolution();
    // Two answers are queued for two separate Escapes. The first uses Cancel and the second uses
    // Don't Save.
    velorine.app.alerts.answers = {int(cancel), int(dontSave)};

    QTest::keyClick(review, Qt::Key_Escape);
    settle();

    ASSERT_EQ(velorine.app.alerts.requests.size(), 1);
    EXPECT_EQ(velorine.app.alerts.requests[0].message,
              u"Do you want to save the changes to the decisions in the CSV import review of “records.csv”?"_s);
    ASSERT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().size(), 1);
    EXPECT_TRUE(review->isVisible());
    // Cancel must leave the decisions exactly as they were, compared through the resolution
    // captured before Escape.
    EXPECT_EQ(review->state().resolution(), decisions);

    // "Don't Save" closes it; a review without decisions closes at once.
    QTest::keyClick(review, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
    // Only two requests exist after the second Escape, so closing the review raised nothing beyond
    // the one save question.
    EXPECT_EQ(velorine.app.alerts.requests.size(), 2);

    velorine.app.filePanels.openAnswers = {velorine.writeFile(u"plain.csv"_s,
                                                              "Image Title,Salon Name,Closing Date,Country,Entry "
                                                              "Class,Image Type,Status,Score,PSA Path\nKestrel,"
                                                              "Moor Salon,,,,,Acceptance")};
    // This review has no decisions, so its Escape closes it without an alert, and the request
    // count stays at 2.
    VelorineCSVImportCoordinator(*velorine.app.container, velorine.app.alerts, velorine.app.filePanels,
                                 &velorine.app.unsavedWork)
        .start();
    ASSERT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().size(), 1);
    QTest::keyClick(VelorineCSVImportCoordinator::openPreviewWindows().constFirst(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
    EXPECT_EQ(velorine.app.alerts.requests.size(), 2);
}

// Each listed session must disable the section picker and all six commands that would switch
// section or reset the store.
TEST(EndingEditSessions, ASectionLockedByAnEditOffersNoWayOutButTheOnesThatAsk)
{
    for (const char *session : {"salon name", "new salon draft", "image notes", "new master image"}) {
        SCOPED_TRACE(session);
        EditingApplication velorine;
        // A fresh application is built for each session, and only the case with that name is
        // opened in it.
        for (const SessionCase &c : sessionCases()) {
            if (QString::fromLatin1(c.name) == QString::fromLatin1(session))
                c.open(velorine);
        }
        settle();
        ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
        EXPECT_FALSE(content(velorine)->sectionPicker()->isEnabled());
        for (const QString &item : {u"view.salons"_s, u"view.images"_s, u"view.distinctions"_s, u"distinctions.fiap"_s,
                                    u"distinctions.leagueTables"_s, u"database.startNew"_s})
            EXPECT_FALSE(velorine.window->findChild<QAction *>(item)->isEnabled()) << item.toStdString();
    }
    {
        // A draft offers no "Go to Image": its double click leaves nothing.
        EditingApplication velorine;
        // A duplicate draft shows the copied entry. Double-clicking it must neither switch section
        // nor raise an alert, and the draft stays open.
        velorine.salons()->section().makeDuplicateSalonDraft();
        settle();
        QTableView *table = velorine.salonDetail()->entriesSection()->table();
        const QRect row = table->visualRect(table->model()->index(0, 1));
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
        settle();
        EXPECT_EQ(velorine.app.navigation.selectedSection(), AppSection::salons);
        EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
        EXPECT_TRUE(velorine.app.navigation.isEditingSalonDraft());
    }
}

// Switching to Salons through the View menu must raise no alert and leave the editor's session in
// place. Quitting with Save then stores the change, which `check` confirms.
TEST(EndingEditSessions, TheAwardEditorOutlivesASectionSwitchWithItsChangesAndIsNotAskedAbout)
{
    // The editor belongs to the main window, not to the Distinctions section: leaving the section
    // ends nothing, so nothing is asked and its change is still there to save.
    for (const SessionCase &c : sessionCases()) {
        if (QString::fromLatin1(c.name) != u"FIAP award details"_s)
            continue;
        EditingApplication velorine;
        c.open(velorine);
        settle();
        FIAPAwardDetailsEditor *editor = velorine.window->findChild<FIAPProgressCardView *>()->awardEditor();
        ASSERT_TRUE(editor);
        velorine.window->findChild<QAction *>(u"view.salons"_s)->trigger();
        settle();
        EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
        EXPECT_EQ(velorine.app.navigation.selectedSection(), AppSection::salons);
        ASSERT_EQ(velorine.app.unsavedWork.unsavedSessions().size(), 1);
        EXPECT_EQ(velorine.app.unsavedWork.unsavedSessions()[0]->unsavedChangesSubject(), c.subject);
        velorine.app.alerts.answers = {int(save)};
        AppActions::quit(velorine.app.services());
        settle();
        c.check(velorine, true);
    }
}

} // namespace
