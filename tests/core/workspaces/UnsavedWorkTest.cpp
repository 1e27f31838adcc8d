/*
 * Tests UnsavedWorkRegistry, which holds sessions registered under a scope and, when a section,
 * the main window, a database or the application ends, asks once through an alert presenter
 * whether to save, discard or keep the unsaved ones. FakeSession implements UnsavedWork and
 * records each save or discard it is asked for. ScriptedAlertPresenter returns its queued answers
 * in order, records each request and can run code while an alert is up. A Registration ties a
 * session to a registry for as long as the registration lives. Each test therefore declares its
 * registrations after the registry and sessions, so they are destroyed first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/ScriptedPresenters.h"
#include "support/TestSupport.h"
#include "workspaces/UnsavedWork.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A session whose save succeeds or fails as told, and which records what was asked of it.
class FakeSession : public UnsavedWork
{
public:
    // Sessions start unsaved unless built with false, so only those count as clean and are never
    // asked about.
    FakeSession(QString subject, bool unsaved = true) : m_subject(std::move(subject)), m_unsaved(unsaved) {}

    // When set, a save shows its own error alert through the presenter it was handed and leaves
    // the session unsaved.
    bool failsToSave = false;
    // Each save or discard appends its name in call order, so a failed save followed by a discard
    // reads save, discard.
    QStringList calls;

    bool hasUnsavedChanges() const override { return m_unsaved; }
    QString unsavedChangesSubject() const override { return m_subject; }
    bool saveUnsavedChanges(AlertPresenter &alerts) override
    {
        calls << u"save"_s;
        // The error alert goes through the presenter the registry passed in, so it lands in the
        // same requests list right after the registry's own alert.
        if (failsToSave) {
            alerts.showErrorAlert(u"Could Not Be Saved"_s, u"The disk is full."_s);
            return false;
        }
        // Only a successful save clears the flag, which takes the session out of the registry's
        // unsaved list.
        m_unsaved = false;
        return true;
    }
    void discardUnsavedChanges() override
    {
        calls << u"discard"_s;
        // Discarding clears the flag too, so a discarded session counts as settled.
        m_unsaved = false;
    }

private:
    QString m_subject;
    bool m_unsaved;
};

// Each value is the index of the button chosen in the alert, in the order Save, Don't Save,
// Cancel; -1 is an alert dismissed without any button.
enum Answer { save = 0, dontSave = 1, cancel = 2, closedWithoutChoice = -1 };

// Most sessions are registered in the salons section's scope, so ending that section ends them.
const UnsavedWorkScope inSalons = UnsavedWorkScope::section(AppSection::salons);

TEST(UnsavedWorkRegistry, NothingUnsavedAsksNothingAndLetsTheApplicationEnd)
{
    UnsavedWorkRegistry registry;
    FakeSession clean(u"the salon “Harbour”"_s, false);
    // The registration lives to the end of the test, keeping the session registered while settling
    // runs.
    const UnsavedWorkRegistry::Registration registration(&registry, clean, inSalons);
    ScriptedAlertPresenter alerts;
    // With nothing unsaved, settling returns true at once and no alert is shown.
    EXPECT_TRUE(registry.settleBeforeQuitting(alerts));
    EXPECT_TRUE(alerts.requests.isEmpty());
    EXPECT_TRUE(clean.calls.isEmpty());
}

TEST(UnsavedWorkRegistry, EachAnswerSavesDiscardsOrKeepsEveryUnsavedSession)
{
    struct Case {
        Answer answer;
        bool mayEnd;
        QStringList callsOfEach;
    };
    // Save and Don't Save act on each unsaved session and let the quit go ahead; Cancel and a
    // dismissed alert act on none and refuse it.
    const QList<Case> cases{{save, true, {u"save"_s}},
                            {dontSave, true, {u"discard"_s}},
                            {cancel, false, {}},
                            {closedWithoutChoice, false, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        UnsavedWorkRegistry registry;
        FakeSession salon(u"the salon “Harbour”"_s);
        // A clean session among unsaved ones is left out of both the alert and the actions.
        FakeSession clean(u"the new image"_s, false);
        FakeSession notes(u"the notes of the image “Dawn”"_s);
        const UnsavedWorkRegistry::Registration first(&registry, salon, inSalons);
        const UnsavedWorkRegistry::Registration second(&registry, clean, inSalons);
        const UnsavedWorkRegistry::Registration third(&registry, notes, inSalons);
        ScriptedAlertPresenter alerts;
        alerts.answers = {int(c.answer)};

        EXPECT_EQ(registry.settleBeforeQuitting(alerts), c.mayEnd);
        // One alert covers both unsaved sessions; they are not asked about one by one.
        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(salon.calls, c.callsOfEach);
        EXPECT_EQ(notes.calls, c.callsOfEach);
        EXPECT_TRUE(clean.calls.isEmpty());
        // After Save or Don't Save nothing stays unsaved; after Cancel or a dismissal both
        // sessions remain unsaved.
        EXPECT_EQ(registry.hasUnsavedChanges(), !c.mayEnd);
    }
}

TEST(UnsavedWorkRegistry, ASaveThatFailsStopsThereAndKeepsTheLaterSessionsUnsaved)
{
    UnsavedWorkRegistry registry;
    FakeSession first(u"the salon “Harbour”"_s);
    FakeSession failing(u"the entry “Dawn” of the salon “Harbour”"_s);
    failing.failsToSave = true;
    FakeSession last(u"the FIAP application details"_s);
    const UnsavedWorkRegistry::Registration a(&registry, first, inSalons);
    const UnsavedWorkRegistry::Registration b(&registry, failing, inSalons);
    const UnsavedWorkRegistry::Registration c(&registry, last, inSalons);
    ScriptedAlertPresenter alerts;
    alerts.answers = {int(save)};

    // Sessions are saved in registration order. The first is saved, the failing one stops the run
    // and the last is never asked to save, so the quit is refused.
    EXPECT_FALSE(registry.settleBeforeQuitting(alerts));
    // The quit alert, then the failure the session showed.
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].informativeText, u"The disk is full."_s);
    EXPECT_FALSE(first.hasUnsavedChanges());
    EXPECT_TRUE(failing.hasUnsavedChanges());
    EXPECT_TRUE(last.hasUnsavedChanges());
    EXPECT_TRUE(last.calls.isEmpty());
    // unsavedSessions keeps registration order and now holds only the failing session and the one
    // after it.
    EXPECT_EQ(registry.unsavedSessions(), (QList<UnsavedWork *>{&failing, &last}));
}

TEST(UnsavedWorkRegistry, TheAlertNamesWhatIsUnsavedWithSaveDontSaveAndCancel)
{
    // With a single subject, the subject goes into the message itself.
    const AlertRequest one = UnsavedWorkRegistry::quitAlert({u"the salon “Harbour”"_s});
    EXPECT_EQ(one.message, u"Do you want to save the changes to the salon “Harbour” before quitting?"_s);
    EXPECT_EQ(one.informativeText, u"Your changes will be lost if you don't save them."_s);
    // The buttons come in the order the Answer values index.
    ASSERT_EQ(one.buttons.size(), 3);
    EXPECT_EQ(one.buttons[0].title, u"Save"_s);
    EXPECT_EQ(one.buttons[0].role, AlertButton::Role::normal);
    EXPECT_EQ(one.buttons[1].title, u"Don't Save"_s);
    EXPECT_EQ(one.buttons[1].role, AlertButton::Role::destructive);
    EXPECT_EQ(one.buttons[2].title, u"Cancel"_s);
    EXPECT_EQ(one.buttons[2].role, AlertButton::Role::cancel);

    const AlertRequest two =
        UnsavedWorkRegistry::quitAlert({u"the salon “Harbour”"_s, u"the notes of the image “Dawn”"_s});
    // With two or more subjects the message turns general. The subjects are listed in the
    // informative text, one bullet line each, followed by a blank line and the same warning.
    EXPECT_EQ(two.message, u"Do you want to save your changes before quitting?"_s);
    EXPECT_EQ(two.informativeText,
              u"These changes are not saved:\n• the salon “Harbour”\n• the notes of the image "
              u"“Dawn”\n\nYour changes will be lost if you don't save them."_s);
}

TEST(UnsavedWorkRegistry, ClosingSessionsSettlesOnlyThoseThatEndAndDoesNotSpeakOfQuitting)
{
    struct Case {
        Answer answer;
        bool mayEnd;
        QStringList endingCalls;
    };
    // Closing follows the same answer rules as quitting, but applies only to sessions in the
    // scopes passed as ending.
    const QList<Case> cases{{save, true, {u"save"_s}},
                            {dontSave, true, {u"discard"_s}},
                            {cancel, false, {}},
                            {closedWithoutChoice, false, {}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << int(c.answer));
        UnsavedWorkRegistry registry;
        FakeSession staying(u"the decisions in the CSV import review of “a.csv”"_s);
        FakeSession ending(u"the salon “Harbour”"_s);
        FakeSession otherSection(u"the notes of the image “Dawn”"_s);
        // Three scopes are registered, the application, the salons section and the images section,
        // and only the salons scope is passed as ending.
        const UnsavedWorkRegistry::Registration first(&registry, staying, UnsavedWorkScope::application());
        const UnsavedWorkRegistry::Registration second(&registry, ending, inSalons);
        const UnsavedWorkRegistry::Registration third(&registry, otherSection,
                                                      UnsavedWorkScope::section(AppSection::images));
        ScriptedAlertPresenter alerts;
        alerts.answers = {int(c.answer)};

        // UnsavedWorkEnding::closing gives the wording without the words before quitting.
        EXPECT_EQ(registry.settle(alerts, {inSalons}, UnsavedWorkEnding::closing), c.mayEnd);

        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(alerts.requests[0].message, u"Do you want to save the changes to the salon “Harbour”?"_s);
        EXPECT_EQ(ending.calls, c.endingCalls);
        // Sessions whose scope is not ending are neither asked about nor touched, whatever the
        // answer.
        EXPECT_TRUE(staying.calls.isEmpty());
        EXPECT_TRUE(otherSection.calls.isEmpty());
        EXPECT_TRUE(staying.hasUnsavedChanges());
        EXPECT_TRUE(otherSection.hasUnsavedChanges());
    }
    {
        // Several are named oldest first.
        UnsavedWorkRegistry registry;
        FakeSession older(u"the salon “Harbour”"_s);
        FakeSession newer(u"the entry “Dawn” of the salon “Harbour”"_s);
        FakeSession clean(u"the notes of the image “Dawn”"_s, false);
        // The listing follows registration order: older is registered first and newer last, with a
        // clean session from another section between them that is left out.
        const UnsavedWorkRegistry::Registration a(&registry, older, inSalons);
        const UnsavedWorkRegistry::Registration b(&registry, clean,
                                                  UnsavedWorkScope::section(AppSection::images));
        const UnsavedWorkRegistry::Registration c(&registry, newer, inSalons);
        ScriptedAlertPresenter alerts;
        alerts.answers = {int(cancel)};
        // everySection ends every section scope, so both salons sessions are named in a single
        // alert.
        EXPECT_FALSE(registry.settle(alerts, UnsavedWorkScope::everySection(), UnsavedWorkEnding::closing));
        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(alerts.requests[0].message, u"Do you want to save your changes?"_s);
        EXPECT_EQ(alerts.requests[0].informativeText,
                  u"These changes are not saved:\n• the salon “Harbour”\n• the entry “Dawn” of the salon "
                  u"“Harbour”\n\nYour changes will be lost if you don't save them."_s);
        // Nothing unsaved among those ending: nothing is asked.
        EXPECT_TRUE(registry.settle(alerts, {UnsavedWorkScope::section(AppSection::images)},
                                    UnsavedWorkEnding::closing));
        // The request count stays at one, so no second alert was shown.
        EXPECT_EQ(alerts.requests.size(), 1);
    }
}

TEST(UnsavedWorkRegistry, ASessionEndsWithItsScopeAndWithEveryScopeThatHoldsIt)
{
    // Every scope a session can be registered in, against every ending: a section left, a new
    // database (every section) and the application's end (Quit, the main window closed, a
    // restore, the desktop session's end, a termination signal).
    struct Ending {
        QString name;
        QList<UnsavedWorkScope> scopes;
        // Tells, for any registered scope, whether this ending should end it, so the expected list
        // is built without asking the registry.
        std::function<bool(const UnsavedWorkScope &)> ends;
    };
    // Section scopes are appended first, then the main window and the application, so the first
    // allCases<AppSection>().size() entries are exactly the sections.
    QList<UnsavedWorkScope> scopes;
    QList<Ending> endings;
    for (AppSection section : allCases<AppSection>()) {
        const UnsavedWorkScope left = UnsavedWorkScope::section(section);
        scopes.append(left);
        // Leaving a section ends only that section's own scope.
        endings.append({u"leaving "_s + rawValue(section), {left}, [left](const UnsavedWorkScope &scope) {
                            return scope == left;
                        }});
    }
    scopes += {UnsavedWorkScope::mainWindow(), UnsavedWorkScope::application()};
    const QList<UnsavedWorkScope> sections = scopes.first(allCases<AppSection>().size());
    // A new database ends every section scope but neither the main window nor the application
    // scope.
    endings.append({u"a new database"_s, UnsavedWorkScope::everySection(),
                    [sections](const UnsavedWorkScope &scope) { return sections.contains(scope); }});
    // The application's end takes every scope, the main window's included.
    endings.append({u"the application's end"_s,
                    {UnsavedWorkScope::application()},
                    [](const UnsavedWorkScope &) { return true; }});

    UnsavedWorkRegistry registry;
    // Sessions are held by unique_ptr so they keep their addresses while the vector grows;
    // registrations refer to them and the registry lists them by pointer.
    std::vector<std::unique_ptr<FakeSession>> sessions;
    // This vector may move registrations when it reallocates. The move test further down shows a
    // moved registration keeps its session registered.
    std::vector<UnsavedWorkRegistry::Registration> registrations;
    for (const UnsavedWorkScope &scope : scopes) {
        // Each session is named after its scope, so the alert text can be searched for that
        // scope's name.
        sessions.push_back(std::make_unique<FakeSession>(scope.name()));
        registrations.emplace_back(&registry, *sessions.back(), scope);
        // scopeOf reports the scope each session was registered with.
        EXPECT_EQ(registry.scopeOf(sessions.back().get()), scope);
    }
    for (const Ending &ending : endings) {
        SCOPED_TRACE(ending.name.toStdString());
        QStringList expected;
        for (const UnsavedWorkScope &scope : scopes) {
            if (ending.ends(scope))
                expected.append(scope.name());
        }
        QStringList found;
        for (UnsavedWork *work : registry.sessionsEndingWith(ending.scopes))
            found.append(work->unsavedChangesSubject());
        // sessionsEndingWith keeps registration order, which here is also the order of scopes.
        EXPECT_EQ(found, expected);

        // The settling asks about those alone; "Cancel" keeps them all.
        ScriptedAlertPresenter alerts;
        alerts.answers = {int(cancel)};
        // Every session is unsaved, so each ending finds at least one session and shows exactly
        // one alert.
        EXPECT_FALSE(registry.settle(alerts, ending.scopes, UnsavedWorkEnding::closing));
        ASSERT_EQ(alerts.requests.size(), 1);
        const AlertRequest &asked = alerts.requests[0];
        for (const UnsavedWorkScope &scope : scopes) {
            // A single ending session is named in the message, while several are named as bullet
            // lines in the informative text, hence both checks.
            const bool named = asked.message.contains(scope.name()) ||
                               asked.informativeText.contains(u"• "_s + scope.name() + u"\n"_s);
            EXPECT_EQ(named, ending.ends(scope)) << scope.name().toStdString();
        }
    }
    // Cancel was answered every time, so every session is still unsaved at the end.
    EXPECT_EQ(registry.unsavedSessions().size(), scopes.size());
}

TEST(UnsavedWorkRegistry, WithoutAskingWhatCanBeStoredIsStoredAndWhatCannotIsDroppedAndNamed)
{
    UnsavedWorkRegistry registry;
    FakeSession salon(u"the salon “Harbour”"_s);
    // This save fails, so the session is discarded and reported as dropped.
    FakeSession failing(u"the new salon “”"_s);
    FakeSession clean(u"the notes of the image “Dusk”"_s, false);
    FakeSession review(u"the decisions in the CSV import review of “a.csv”"_s);
    failing.failsToSave = true;
    const UnsavedWorkRegistry::Registration a(&registry, salon, inSalons);
    const UnsavedWorkRegistry::Registration b(&registry, failing, inSalons);
    const UnsavedWorkRegistry::Registration c(&registry, clean,
                                              UnsavedWorkScope::section(AppSection::images));
    // An application-scope session is stored as well, since settling without asking covers every
    // scope.
    const UnsavedWorkRegistry::Registration d(&registry, review, UnsavedWorkScope::application());
    ScriptedAlertPresenter alerts;

    // Asked while the alert of a quit is up, as a termination signal may come then.
    std::optional<UnsavedWorkRegistry::SettledWithoutAsking> settled;
    bool asked = false;
    alerts.answers = {int(cancel)};
    // onAlert also fires for the failing save's error alert, which is raised inside
    // settleWithoutAsking. std::exchange lets the nested settling run only on the first alert, so
    // it does not recurse.
    alerts.onAlert = [&](const AlertRequest &) {
        if (!std::exchange(asked, true))
            settled = registry.settleWithoutAsking(alerts);
    };
    // The quit alert then returns Cancel, but the sessions were already settled beneath it.
    EXPECT_FALSE(registry.settleBeforeQuitting(alerts));

    ASSERT_TRUE(settled);
    // stored lists the subjects that were saved, in registration order; the clean session is in
    // neither list.
    EXPECT_EQ(settled->stored, (QStringList{u"the salon “Harbour”"_s,
                                            u"the decisions in the CSV import review of “a.csv”"_s}));
    EXPECT_EQ(settled->dropped, QStringList{u"the new salon “”"_s});
    EXPECT_EQ(salon.calls, QStringList{u"save"_s});
    // A failed save is followed by a discard, so the session ends settled rather than unsaved.
    EXPECT_EQ(failing.calls, (QStringList{u"save"_s, u"discard"_s}));
    EXPECT_TRUE(clean.calls.isEmpty());
    EXPECT_EQ(review.calls, QStringList{u"save"_s});
    EXPECT_FALSE(registry.hasUnsavedChanges());
    // The quit's alert, then the failing save's own: none is asked by the settling itself.
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].message, u"Could Not Be Saved"_s);
}

TEST(UnsavedWorkRegistry, ARegistrationSettlesItsOwnSessionBeforeItCloses)
{
    FakeSession own(u"the decisions in the workbook import review of “r.xlsx”"_s);
    FakeSession other(u"the salon “Harbour”"_s);
    ScriptedAlertPresenter alerts;
    {
        // Without a registry nothing is asked and it may close.
        const UnsavedWorkRegistry::Registration alone(nullptr, own, inSalons);
        EXPECT_TRUE(alone.settleBeforeClosing(alerts));
        EXPECT_TRUE(alerts.requests.isEmpty());
    }
    UnsavedWorkRegistry registry;
    const UnsavedWorkRegistry::Registration ownRegistration(&registry, own, inSalons);
    const UnsavedWorkRegistry::Registration otherRegistration(&registry, other, inSalons);
    // The queued answers are used one per alert: Cancel for the first closing, Don't Save for the
    // second.
    alerts.answers = {int(cancel), int(dontSave)};
    // Only this registration's own session is asked about; the other session in the same scope is
    // not.
    EXPECT_FALSE(ownRegistration.settleBeforeClosing(alerts));
    EXPECT_TRUE(own.calls.isEmpty());
    // The second attempt discards the session and allows the close.
    EXPECT_TRUE(ownRegistration.settleBeforeClosing(alerts));
    EXPECT_EQ(own.calls, QStringList{u"discard"_s});
    EXPECT_TRUE(other.calls.isEmpty());
    ASSERT_EQ(alerts.requests.size(), 2);
    // The closing wording names the single subject and does not speak of quitting.
    EXPECT_EQ(alerts.requests[1].message,
              u"Do you want to save the changes to the decisions in the workbook import review of “r.xlsx”?"_s);
}

TEST(UnsavedWorkRegistry, ARegistrationLastsAsLongAsItsSessionAndOutlivesItsRegistrySafely)
{
    FakeSession session(u"the salon “Harbour”"_s);
    auto registry = std::make_unique<UnsavedWorkRegistry>();
    {
        UnsavedWorkRegistry::Registration registration(registry.get(), session, inSalons);
        EXPECT_EQ(registry->sessions(), QList<UnsavedWork *>{&session});
        // Moving hands the registration over, and the session stays listed once, neither twice nor
        // removed.
        const UnsavedWorkRegistry::Registration moved(std::move(registration));
        EXPECT_EQ(registry->sessions(), QList<UnsavedWork *>{&session});
    }
    // Leaving the block destroys both the moved-to and the moved-from registration, and the
    // session is gone from the registry.
    EXPECT_TRUE(registry->sessions().isEmpty());

    UnsavedWorkRegistry::Registration outliving(registry.get(), session, inSalons);
    // The registry is destroyed while a registration to it is still alive.
    registry.reset();
    // Going now touches no registry.
    outliving = UnsavedWorkRegistry::Registration(nullptr, session, inSalons);
}

TEST(UnsavedWorkRegistry, AQuitAskedWhileTheAlertIsUpIsRefused)
{
    UnsavedWorkRegistry registry;
    FakeSession session(u"the salon “Harbour”"_s);
    const UnsavedWorkRegistry::Registration registration(&registry, session, inSalons);
    ScriptedAlertPresenter alerts;
    alerts.answers = {int(dontSave)};
    std::optional<bool> nested;
    // While the outer alert is up, a second quit request is refused at once without an alert of
    // its own.
    alerts.onAlert = [&](const AlertRequest &) {
        ScriptedAlertPresenter inner;
        nested = registry.settleBeforeQuitting(inner);
        EXPECT_TRUE(inner.requests.isEmpty());
    };
    // The outer quit still completes with Don't Save.
    EXPECT_TRUE(registry.settleBeforeQuitting(alerts));
    EXPECT_EQ(nested, false);
}

} // namespace
