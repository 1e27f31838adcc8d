#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>

#include "app/AppActions.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "platform/AlertGate.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/UnsavedWork.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::Literals::StringLiterals;
using namespace EditSessionFixture;

// Every edit session the application registers names the scope it belongs to, and each guard that
// ends sessions settles the sessions of the scopes it ends, whatever widget holds them: leaving a
// section (each of the three), Start New Database (every section), and the application's end
// (closing the main window, Quit, a restore, the desktop session's end).

namespace editSessionScopes {

// The scope each session of the fixture belongs to.
UnsavedWorkScope scopeOfSession(const QString &session)
{
    if (session == u"image notes"_s || session == u"new master image"_s || session == u"image rename"_s)
        return UnsavedWorkScope::section(AppSection::images);
    if (session == u"PSA rating"_s)
        return UnsavedWorkScope::section(AppSection::distinctions);
    // The award details are the application's settings: they outlive the section and the records.
    if (session == u"FIAP award details"_s)
        return UnsavedWorkScope::mainWindow();
    if (session.contains(u"review"_s))
        return UnsavedWorkScope::application();
    return UnsavedWorkScope::section(AppSection::salons);
}

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

struct Guard {
    QString name;
    // The scopes whose sessions it ends.
    QList<UnsavedWorkScope> ends;
    // Runs it with "Cancel" (or, when it asks nothing first, with what lets it stop there).
    std::function<void(EditingApplication &, bool expectAsked)> run;
};

QList<Guard> guards(const QString &chosenBackup)
{
    QList<Guard> all;
    for (AppSection section : allCases<AppSection>()) {
        // What every command that shows another section asks first.
        all.append({u"leaving "_s + rawValue(section),
                    {UnsavedWorkScope::section(section)},
                    [section](EditingApplication &v, bool) {
                        v.app.alerts.answers = {int(cancel)};
                        v.app.navigation.settleSectionsEnding({section});
                    }});
    }
    all.append(
        {u"Start New Database"_s, UnsavedWorkScope::everySection(), [](EditingApplication &v, bool asked) {
             // Without a question about the session, its own confirmation comes: declined.
             v.app.alerts.answers = {asked ? int(cancel) : 1};
             AppServices services = v.app.services();
             services.backupManager = &v.backups;
             AppActions::startNewDatabase(services);
         }});
    const QList<UnsavedWorkScope> application{UnsavedWorkScope::application()};
    all.append({u"closing the main window"_s, application, [](EditingApplication &v, bool) {
                    v.app.alerts.answers = {int(cancel)};
                    v.window->close();
                }});
    all.append({u"Quit"_s, application, [](EditingApplication &v, bool) {
                    v.app.alerts.answers = {int(cancel)};
                    AppActions::quit(v.app.services());
                }});
    all.append({u"Restore Database"_s, application, [chosenBackup](EditingApplication &v, bool) {
                    // "Restore and Quit", "Cancel" at the unsaved work, then "Restore Was Not Staged".
                    v.app.alerts.answers = {0, int(cancel), 0};
                    v.app.filePanels.openAnswers = {chosenBackup};
                    AppServices services = v.app.services();
                    v.backups.setUnsavedWorkSettling(
                        [services] { return AppActions::settleUnsavedWork(services); });
                    v.backups.restoreDatabase(std::nullopt, false);
                    EXPECT_TRUE(waitFor([&] { return v.app.alerts.answers.isEmpty(); }));
                }});
    all.append({u"the desktop session's end"_s, application, [](EditingApplication &v, bool) {
                    v.app.alerts.answers = {int(cancel)};
                    EXPECT_FALSE(AppActions::settleAtSessionEnd(v.app.services(), [] { return true; }));
                }});
    return all;
}

bool endsWith(const UnsavedWorkScope &scope, const QList<UnsavedWorkScope> &ending)
{
    return std::any_of(ending.cbegin(), ending.cend(),
                       [&](const UnsavedWorkScope &e) { return e.holds(scope); });
}

TEST(EditSessionScopes, EverySessionNamesItsScopeAndEachGuardSettlesTheScopesItEndsAlone)
{
    for (const SessionCase &c : sessionCases()) {
        const QString session = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        EditingApplication velorine;
        BackupError error = BackupError::invalidBackup();
        const QString chosen = SalonDatabaseBackupManager::createSafetyBackup(
                                   velorine.app.container->mainContext(), u"Chosen"_s, &error)
                                   .value_or(QString());
        ASSERT_FALSE(chosen.isEmpty()) << error.description().toStdString();
        c.open(velorine);
        settle();

        const QList<UnsavedWork *> unsaved = velorine.app.unsavedWork.unsavedSessions();
        ASSERT_EQ(unsaved.size(), 1);
        ASSERT_EQ(unsaved[0]->unsavedChangesSubject(), c.subject);
        const UnsavedWorkScope scope = scopeOfSession(session);
        EXPECT_EQ(velorine.app.unsavedWork.scopeOf(unsaved[0]), scope) << scope.name().toStdString();

        for (const Guard &guard : guards(chosen)) {
            SCOPED_TRACE(guard.name.toStdString());
            const bool expectAsked = endsWith(scope, guard.ends);
            velorine.app.alerts.requests.clear();
            guard.run(velorine, expectAsked);
            settle();

            const QString question = u"Do you want to save the changes to "_s + c.subject;
            const bool asked = std::any_of(
                velorine.app.alerts.requests.cbegin(), velorine.app.alerts.requests.cend(),
                [&](const AlertRequest &request) { return request.message.startsWith(question); });
            EXPECT_EQ(asked, expectAsked);
            // Kept, whether asked and cancelled or not asked at all.
            ASSERT_EQ(velorine.app.unsavedWork.unsavedSessions(), unsaved);
            EXPECT_TRUE(velorine.window->isVisible());
            EXPECT_FALSE(QFile::exists(SalonDatabaseBackupManager::pendingRestorePath(
                velorine.app.folder.filePath(u"data/Velorine"_s))));
        }
    }
}

TEST(EditSessionScopes, ASessionEndWithoutLeaveToAskStoresWhatCanBeStoredAndReportsTheRest)
{
    // Nothing typed ends silently: without an alert, what can be stored is stored as "Save" would;
    // a review, whose "Save" would start an import the user has not confirmed, is not imported,
    // and its loss is written to the log with the import's question.
    for (const SessionCase &c : sessionCases()) {
        const QString session = QString::fromLatin1(c.name);
        SCOPED_TRACE(c.name);
        EditingApplication velorine;
        c.open(velorine);
        settle();
        ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
        velorine.app.loggedLines.clear();

        bool asked = false;
        EXPECT_TRUE(AppActions::settleAtSessionEnd(velorine.app.services(), [&] {
            asked = true;
            return false;
        }));
        settle();

        EXPECT_TRUE(asked);
        EXPECT_TRUE(velorine.app.alerts.requests.isEmpty()) << "no alert is shown";
        EXPECT_FALSE(velorine.app.alertGate.isShut());
        EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
        const bool storable = !session.contains(u"review"_s);
        const QString outcome = storable ? u"saved the changes to "_s : u"could not save the changes to "_s;
        EXPECT_TRUE(velorine.app.loggedLines.join(u'\n').contains(outcome + c.subject))
            << velorine.app.loggedLines.join(u'\n').toStdString();
        if (!storable) {
            EXPECT_TRUE(velorine.app.loggedLines.first().contains(u"IMPORT"_s))
                << velorine.app.loggedLines.first().toStdString();
            EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
            EXPECT_TRUE(FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty());
        }
        // The windows now close without a question.
        velorine.window->close();
        settle();
        EXPECT_FALSE(velorine.window->isVisible());
        EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
        c.check(velorine, storable);
    }
}

TEST(EditSessionScopes, ASessionEndWithoutLeaveToAskReportsASessionThatCannotBeStored)
{
    // A new salon without a name cannot be created: it is dropped, and the log says so with the
    // reason its save gave.
    EditingApplication velorine;
    velorine.salons()->section().makeNewSalonDraft();
    velorine.typeInto(velorine.salonDetail()->form()->notesField(), u"Judges from Oslo"_s);
    settle();
    ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
    const QString subject = velorine.app.unsavedWork.unsavedSessions().first()->unsavedChangesSubject();

    AppActions::settleAtSessionEnd(velorine.app.services(), [] { return false; });
    settle();

    EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
    EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
    EXPECT_FALSE(velorine.app.navigation.isEditingSalonDraft());
    const QString log = velorine.app.loggedLines.join(u'\n');
    EXPECT_TRUE(log.contains(u"Salon Could Not Be Created"_s)) << log.toStdString();
    EXPECT_TRUE(log.contains(u"could not save the changes to "_s + subject)) << log.toStdString();
    EXPECT_EQ(velorine.reopen().fetchSalons().size(), 1);
}

} // namespace editSessionScopes
