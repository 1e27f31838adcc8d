/*
 * Checks "Restore Database…" when a salon note is typed but not saved. RestoringApplication points
 * the data home into the test folder and stores one salon. It makes a safety backup of that store
 * to serve as the backup to choose, and opens the main window with a backup manager whose settling
 * hook runs the same routine quitting uses. restore() queues the alert answers and the file
 * choice, triggers the menu action, and waits until every queued answer has been used. The tests
 * then compare the alert titles, whether a pending restore file exists, the window's visibility
 * and the stored note.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>

#include "app/AppActions.h"
#include "app/MainWindow.h"
#include "app/VelorineCommands.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "models/SalonModel.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonsView.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

using namespace Qt::Literals::StringLiterals;

// "Restore Database…" while a salon's note is typed but not saved: the unsaved work is settled
// before anything is staged, as quitting settles it, and the restore is staged only when the
// application will end.

namespace restoreWithUnsavedWork {

// The names share values because each one is the index of a button in a different alert: 0 is the
// first button of the restore confirmation, of the unsaved-changes question and of the "Restore
// Ready" alert.
enum Answer { restoreAndQuit = 0, save = 0, dontSave = 1, cancel = 2, quit = 0 };

// Runs the event loop in slices of 20 ms for up to 30 s, then gives the condition's final value,
// so a timeout shows up as false.
bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The main window over a store holding the salon "Harbour Salon" (notes "Old note"), with the
// backup service wired as the application wires it, and a backup of that store to choose.
class RestoringApplication
{
public:
    TestServices app;
    // closeAllWindows is what the manager is given to end the application once a restore is
    // staged.
    SalonDatabaseBackupManager backups{app.alerts, app.filePanels, &AppActions::closeAllWindows};
    AppServices services;
    std::unique_ptr<MainWindow> window;
    QString chosen;

    RestoringApplication()
    {
        // Data written under the user's data home goes into the test folder; the previous value is
        // kept so the destructor can put it back.
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", app.folder.filePath(u"data"_s).toUtf8());
        app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
        ModelContext &context = app.container->mainContext();
        context.insert(SalonModel::create({.id = u"SAL-HARBOUR"_s,
                                           .name = u"Harbour Salon"_s,
                                           .countryValue = u"Wales"_s,
                                           .iaapTypeValue = u"International"_s,
                                           .notes = u"Old note"_s}));
        EXPECT_FALSE(context.save());
        // The error starts as a placeholder and is only printed when no backup path came back.
        BackupError error = BackupError::invalidBackup();
        chosen =
            SalonDatabaseBackupManager::createSafetyBackup(context, u"Chosen"_s, &error).value_or(QString());
        EXPECT_FALSE(chosen.isEmpty()) << error.description().toStdString();

        services = app.services();
        services.backupManager = &backups;
        // The lambda reads services when it runs, after services has been assigned above; before
        // staging anything, the manager asks this hook to settle unsaved work.
        backups.setUnsavedWorkSettling([this] { return AppActions::settleUnsavedWork(services); });
        window = std::make_unique<MainWindow>(services);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QCoreApplication::processEvents();
    }

    ~RestoringApplication()
    {
        // The window goes before the environment is restored, so nothing it does while closing
        // uses the test's data home after that.
        window.reset();
        QApplication::closeAllWindows();
        QCoreApplication::processEvents();
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    QPlainTextEdit *notesField() const
    {
        return window->findChild<SalonsView *>()->detailView()->form()->notesField();
    }

    QString pendingPath() const
    {
        // The pending-restore path is derived from the application's folder inside the redirected
        // data home.
        return SalonDatabaseBackupManager::pendingRestorePath(app.folder.filePath(u"data/Velorine"_s));
    }

    // Chooses "Restore Database…" and the backup, and answers the alerts in turn.
    void restore(const QList<int> &answers)
    {
        app.alerts.answers = answers;
        app.filePanels.openAnswers = {chosen};
        window->commands()->action(u"database.restore"_s)->trigger();
        // The wait ends only when every alert answer and the file choice have been used; an alert
        // that never comes makes the wait time out and fail.
        EXPECT_TRUE(
            waitUntil([&] { return app.alerts.answers.isEmpty() && app.filePanels.openAnswers.isEmpty(); }));
        QCoreApplication::processEvents();
    }

    QStringList alertMessages() const
    {
        QStringList messages;
        for (const AlertRequest &request : app.alerts.requests)
            messages << request.message;
        return messages;
    }

private:
    QByteArray m_previousDataHome;
};

TEST(RestoreWithUnsavedWork, CancelAtTheUnsavedChangesStagesNothingKeepsTheNoteAndSaysSo)
{
    RestoringApplication velorine;
    velorine.notesField()->setFocus();
    QTest::keyClick(velorine.notesField(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(velorine.notesField(), u"Judge liked the light"_s);
    ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());

    // Confirm the restore, then Cancel the unsaved-changes question; the third alert reports that
    // nothing was staged.
    velorine.restore({restoreAndQuit, cancel});
    EXPECT_EQ(velorine.alertMessages(),
              (QStringList{u"Restore This Velorine Backup?"_s,
                           u"Do you want to save the changes to the salon “Harbour Salon” before quitting?"_s,
                           u"Restore Was Not Staged"_s}));
    // No pending restore file was written.
    EXPECT_FALSE(QFile::exists(velorine.pendingPath()));
    EXPECT_TRUE(velorine.window->isVisible());
    // The typed note is still in the form and still unsaved.
    EXPECT_EQ(velorine.notesField()->toPlainText(), u"Judge liked the light"_s);
    EXPECT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
}

TEST(RestoreWithUnsavedWork, SavedOrDroppedTheRestoreIsStagedAndTheApplicationQuits)
{
    struct Case {
        Answer answer;
        QString storedNote;
    };
    // Save stores the typed note and Don't Save keeps the old one; either way, the restore goes
    // ahead.
    for (const Case &c : {Case{save, u"Judge liked the light"_s}, Case{dontSave, u"Old note"_s}}) {
        SCOPED_TRACE(c.answer == save ? "Save" : "Don't Save");
        RestoringApplication velorine;
        velorine.notesField()->setFocus();
        QTest::keyClick(velorine.notesField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(velorine.notesField(), u"Judge liked the light"_s);

        // The third answer acknowledges "Restore Ready".
        velorine.restore({restoreAndQuit, c.answer, quit});
        EXPECT_EQ(
            velorine.alertMessages(),
            (QStringList{u"Restore This Velorine Backup?"_s,
                         u"Do you want to save the changes to the salon “Harbour Salon” before quitting?"_s,
                         u"Restore Ready"_s}));
        QFile staged(velorine.pendingPath());
        QFile original(velorine.chosen);
        ASSERT_TRUE(staged.open(QIODevice::ReadOnly));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        // The staged file has the same bytes as the chosen backup.
        EXPECT_EQ(staged.readAll(), original.readAll());
        EXPECT_FALSE(velorine.window->isVisible());
        EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
        // The note settled before staging is the one the store holds.
        EXPECT_EQ(velorine.app.container->mainContext().fetchSalons().first()->notes(), c.storedNote);
    }
}

} // namespace restoreWithUnsavedWork
