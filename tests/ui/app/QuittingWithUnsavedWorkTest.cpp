/*
 * Checks what happens to unsaved edit sessions when the application is asked to end, through
 * Ctrl+Q, closing the main window, the Quit action's routine and the end of the desktop session.
 * Each case builds a fresh EditingApplication, makes some work unsaved, queues the alert answers,
 * and only then fires the trigger. The fake alerts service takes the queued answers in order, one
 * per request, and records every request, so each test can check both the questions asked and how
 * many there were. The outcome is then read back from the store, and also from the window, the
 * form and the navigation lock.
 */
#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/AppActions.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "salons/SalonNameHeader.h"

using namespace Qt::Literals::StringLiterals;
using namespace EditSessionFixture;

// Quitting, closing the main window and the session's end with edit sessions that hold unsaved
// changes: one alert names them, "Save" stores them, "Don't Save" drops them, "Cancel" keeps the
// application as it was.

namespace {

TEST(QuittingWithUnsavedWork, ATypedSalonNoteIsSavedDroppedOrKeptByTheAnswerToQuitOrClose)
{
    // The two ways the question reaches the user; both must lead to the same single alert and the
    // same outcome.
    enum class Trigger { controlQ, closeMainWindow };
    // storedNote is the note the store holds afterwards; staysOpen is whether the main window is
    // still visible and whether close() had to be refused.
    struct Case {
        Trigger trigger;
        Answer answer;
        QString storedNote;
        bool staysOpen;
    };
    // Each trigger crossed with each answer; only Cancel keeps the window open, and only Save
    // stores the typed note.
    const QList<Case> cases{
        {Trigger::controlQ, save, u"Entry fee paid"_s, false},
        {Trigger::controlQ, dontSave, u"Old note"_s, false},
        {Trigger::controlQ, cancel, u"Old note"_s, true},
        {Trigger::closeMainWindow, save, u"Entry fee paid"_s, false},
        {Trigger::closeMainWindow, dontSave, u"Old note"_s, false},
        {Trigger::closeMainWindow, cancel, u"Old note"_s, true},
    };
    for (const Case &c : cases) {
        // The answer is traced as its number, which is also the index of the button it presses.
        SCOPED_TRACE(testing::Message() << (c.trigger == Trigger::controlQ ? "Ctrl+Q" : "close")
                                        << ", answer " << int(c.answer));
        // A fresh application for each case, so that a note saved in one case cannot show up in
        // the next.
        EditingApplication velorine;
        velorine.typeSalonNote(u"Entry fee paid"_s);
        // The visible Save button is the sign that the note is unsaved; without that state there
        // would be no question to answer.
        ASSERT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible())
            << "Unsaved changes shows";
        // A single answer: a second alert would find nothing queued, and the size check below
        // would catch it as well.
        velorine.app.alerts.answers = {int(c.answer)};

        if (c.trigger == Trigger::controlQ)
            velorine.pressControlQ();
        else
            EXPECT_EQ(velorine.window->close(), !c.staysOpen);
        settle();

        // Exactly one alert for every answer; in particular, Save must store the note without
        // asking anything more.
        ASSERT_EQ(velorine.app.alerts.requests.size(), 1);
        const AlertRequest &alert = velorine.app.alerts.requests[0];
        EXPECT_EQ(alert.message,
                  u"Do you want to save the changes to the salon “Harbour Salon” before quitting?"_s);
        ASSERT_EQ(alert.buttons.size(), 3);
        // The answer is used as the button index, so the Answer values must follow the button
        // order Save, Don't Save, Cancel; for example, dontSave must be index 1 and titled "Don't
        // Save".
        EXPECT_EQ(alert.buttons[int(c.answer)].title,
                  (QStringList{u"Save"_s, u"Don't Save"_s, u"Cancel"_s}.at(int(c.answer))));
        EXPECT_EQ(velorine.window->isVisible(), c.staysOpen);
        if (c.staysOpen) {
            // Everything as it was: the typed note, its unsaved state, and the lock of the list.
            EXPECT_EQ(velorine.salonDetail()->form()->notesField()->toPlainText(), u"Entry fee paid"_s);
            EXPECT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible());
            // The draft flag is still set, so the salon list stays locked while the edit is open.
            EXPECT_TRUE(velorine.app.navigation.isEditingSalonDraft());
        }
        // The note is checked through the context that reopen gives, not through the form.
        ModelContext &stored = velorine.reopen();
        SalonModel *salon = EditingApplication::salonNamed(stored, u"Harbour Salon"_s);
        ASSERT_TRUE(salon);
        EXPECT_EQ(salon->notes(), c.storedNote);
    }
}

// Two independent applications: one whose store refuses the write, and one whose salon has a name
// that cannot be stored.
TEST(QuittingWithUnsavedWork, ASaveThatFailsKeepsTheApplicationOpenAndShowsWhy)
{
    {
        EditingApplication velorine;
        velorine.typeSalonNote(u"Entry fee paid"_s);
        // From here on, writes to salons fail, so answering Save leads to a failure alert instead
        // of quitting.
        velorine.failWritesTo("salon");
        // Save answers the quit question and 0 dismisses the failure alert that follows it.
        velorine.app.alerts.answers = {int(save), 0};

        velorine.pressControlQ();

        ASSERT_EQ(velorine.app.alerts.requests.size(), 2);
        const AlertRequest &failure = velorine.app.alerts.requests[1];
        EXPECT_EQ(failure.style, AlertStyle::critical);
        EXPECT_EQ(failure.message, u"Salon Changes Could Not Be Saved"_s);
        // The stream shows the actual informative text when the check fails.
        EXPECT_TRUE(failure.informativeText.contains(u"injected failure"_s))
            << failure.informativeText.toStdString();
        EXPECT_TRUE(velorine.window->isVisible());
        EXPECT_EQ(velorine.salonDetail()->form()->notesField()->toPlainText(), u"Entry fee paid"_s);
        EXPECT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible());
        // The failed save left the old note in the store, while the form still holds the typed
        // one.
        EXPECT_EQ(EditingApplication::salonNamed(velorine.reopen(), u"Harbour Salon"_s)->notes(),
                  u"Old note"_s);
    }
    {
        // A salon whose name cannot be stored says so, and the window stays open as well.
        EditingApplication blank;
        blank.salonDetail()->nameHeader()->beginEditingName();
        // A name made only of a space, which the save must reject.
        blank.typeInto(blank.salonDetail()->nameHeader()->nameField(), u" "_s, true);
        blank.app.alerts.answers = {int(save), 0};
        // The close is refused because the save that Save asked for did not succeed.
        EXPECT_FALSE(blank.window->close());
        ASSERT_EQ(blank.app.alerts.requests.size(), 2);
        EXPECT_EQ(blank.app.alerts.requests[1].informativeText,
                  u"The salon needs a name before it can be saved."_s);
        EXPECT_TRUE(blank.window->isVisible());
    }
}

// With nothing unsaved, Ctrl+Q ends the application without an alert, and text typed into Settings
// still reaches the stored defaults.
TEST(QuittingWithUnsavedWork, NothingUnsavedQuitsWithoutAQuestionAndTypedSettingsAreKept)
{
    EditingApplication velorine;
    QWidget *settings = velorine.app.windows.openWindow(WindowIdentifiers::settings);
    ASSERT_TRUE(settings);
    QLineEdit *name = nullptr;
    // The name field is found by its placeholder text among the Settings window's line edits.
    for (QLineEdit *field : settings->findChildren<QLineEdit *>()) {
        if (field->placeholderText() == u"Name used on reports and applications"_s)
            name = field;
    }
    ASSERT_TRUE(name);
    velorine.typeInto(name, u"Ann Example"_s);

    velorine.pressControlQ();

    EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
    EXPECT_FALSE(velorine.window->isVisible());
    // The Settings window writes as the user types: the stored file already holds the name.
    const UserDefaults stored(velorine.app.folder.filePath(u"defaults.conf"_s));
    // The stored defaults are read from the file itself, not from the live defaults object.
    EXPECT_EQ(stored.string(u"settings.photographer.fullName"_s), u"Ann Example"_s);
}

// settleAtSessionEnd takes a callback that says whether the session manager allows interaction;
// asked counts how often that callback is called.
TEST(QuittingWithUnsavedWork, TheSessionsEndAsksOnlyWhenItMayAndCancelKeepsItRunning)
{
    EditingApplication velorine;
    const AppServices services = velorine.app.services();
    int asked = 0;
    const auto allowed = [&asked] {
        ++asked;
        return true;
    };
    const auto refused = [&asked] {
        ++asked;
        return false;
    };

    // Nothing unsaved: the session manager is not even asked for interaction.
    EXPECT_TRUE(AppActions::settleAtSessionEnd(services, allowed));
    EXPECT_EQ(asked, 0);

    velorine.typeSalonNote(u"Entry fee paid"_s);
    // No interaction allowed: nothing is asked, and what was typed is stored rather than lost.
    EXPECT_TRUE(AppActions::settleAtSessionEnd(services, refused));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
    EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
    EXPECT_FALSE(velorine.app.container->mainContext().hasChanges());
    EXPECT_EQ(
        EditingApplication::salonNamed(velorine.app.container->mainContext(), u"Harbour Salon"_s)->notes(),
        u"Entry fee paid"_s);

    velorine.typeSalonNote(u"Judges from Oslo"_s);
    // One answer for each of the two calls below: Cancel for the first, Save for the second.
    velorine.app.alerts.answers = {int(cancel), int(save)};
    // Cancel makes the call return false, which refuses the session's end, and the work stays
    // unsaved.
    EXPECT_FALSE(AppActions::settleAtSessionEnd(services, allowed));
    EXPECT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
    EXPECT_TRUE(AppActions::settleAtSessionEnd(services, allowed));
    // Two requests in total, one from each call, because Cancel left the work unsaved for the
    // second call to ask about.
    EXPECT_EQ(velorine.app.alerts.requests.size(), 2);
    EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
    EXPECT_EQ(EditingApplication::salonNamed(velorine.reopen(), u"Harbour Salon"_s)->notes(),
              u"Judges from Oslo"_s);
}

// Every edit session that sessionCases lists, each answered with Save and with Don't Save, must be
// named in the quit alert and then settled.
TEST(QuittingWithUnsavedWork, EveryEditSessionIsNamedAndSavedOrDiscardedByQuit)
{
    for (const SessionCase &c : sessionCases()) {
        for (const Answer answer : {save, dontSave}) {
            SCOPED_TRACE(testing::Message() << c.name << (answer == save ? ", Save" : ", Don't Save"));
            EditingApplication velorine;
            c.open(velorine);
            settle();
            ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
            // The quit answer comes first; Save then appends the answers that the session's own
            // save needs. For example, a save that asks one more question gets two queued answers
            // and makes two requests.
            velorine.app.alerts.answers =
                QList<int>{int(answer)} + (answer == save ? c.answersOfItsSave : QList<int>{});

            // The Quit action's own routine: a window-modal sheet keeps Ctrl+Q from its window.
            AppActions::quit(velorine.app.services());
            settle();

            ASSERT_FALSE(velorine.app.alerts.requests.isEmpty());
            EXPECT_EQ(velorine.app.alerts.requests[0].message,
                      u"Do you want to save the changes to "_s + c.subject + u" before quitting?"_s);
            EXPECT_EQ(velorine.app.alerts.requests.size(),
                      1 + (answer == save ? c.answersOfItsSave.size() : 0));
            EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
            EXPECT_FALSE(velorine.window->isVisible());
            // The case's own check confirms what was stored or dropped, given whether Save was the
            // answer.
            c.check(velorine, answer == save);
        }
    }
}

// With two unsaved sessions a single alert lists both, and Cancel leaves both sessions and both
// windows as they were.
TEST(QuittingWithUnsavedWork, SeveralSessionsAreNamedInOneAlertAndCancelKeepsThemAll)
{
    EditingApplication velorine;
    velorine.typeSalonNote(u"Entry fee paid"_s);
    openCSVReviewWithDecisions(velorine);
    velorine.app.alerts.answers = {int(cancel)};

    // The CSV review opened a window of its own; the main window is made active again before
    // Ctrl+Q is pressed.
    velorine.window->activateWindow();
    velorine.pressControlQ();

    ASSERT_EQ(velorine.app.alerts.requests.size(), 1);
    EXPECT_EQ(velorine.app.alerts.requests[0].message,
              u"Do you want to save your changes before quitting?"_s);
    // With more than one session, the message is general and the informative text lists each
    // unsaved session on its own bullet line.
    EXPECT_EQ(velorine.app.alerts.requests[0].informativeText,
              u"These changes are not saved:\n• the salon “Harbour Salon”\n• the decisions in the CSV import "
              u"review "
              u"of “records.csv”\n\nYour changes will be lost if you don't save them."_s);
    EXPECT_TRUE(velorine.window->isVisible());
    // Cancel also keeps the review's preview window open and visible.
    ASSERT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().size(), 1);
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows()[0]->isVisible());
    EXPECT_EQ(velorine.app.unsavedWork.unsavedSessions().size(), 2);
}

} // namespace
