#pragma once

// Edit sessions whose changes are not stored yet, and the one way such a session ends.
//
// Every open session that can hold such changes (a salon's form, a draft, an entry sheet, image
// notes, an award editor, an import review with decisions) registers with the application's one
// UnsavedWorkRegistry for as long as it is open, naming its scope: what it belongs to, and so what
// ends it. Whatever ends sessions with unsaved changes asks the registry to settle the sessions of
// the scopes it ends first, and the registry asks the user once about all of them: "Save",
// "Don't Save" or "Cancel". The application ending (Quit, closing the main window, a restore, the
// desktop session ending, a termination signal) settles every session; a section left for another
// settles that section's sessions, a new database every section's, and a review window closed its
// own. When the application ends and nobody can be asked (the desktop session ending without leave
// to show an alert, a termination signal), what can be stored is stored and the rest is reported.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/AlertPresenter.h"
#include "workspaces/AppNavigationState.h"

class UnsavedWork
{
public:
    virtual ~UnsavedWork() = default;

    // True while the session holds changes that are not stored.
    virtual bool hasUnsavedChanges() const = 0;
    // What the changes belong to, as the alert names it after "the changes to": "the salon
    // “Harbour Salon”", "the notes of the image “Dawn”".
    virtual QString unsavedChangesSubject() const = 0;
    // Stores the changes. True when they are stored; false when they are not, after the session
    // has shown the user why in an alert (through these alerts, or the failure alert its own save
    // shows); its changes are then kept as they were.
    virtual bool saveUnsavedChanges(AlertPresenter &alerts) = 0;
    // Drops the changes; the session then holds none.
    virtual void discardUnsavedChanges() = 0;
};

// What an edit session belongs to, and so what ends it. The application holds the main window,
// which holds its three sections: a session ends when its scope or a scope holding it ends.
class UnsavedWorkScope
{
public:
    // A section of the main window (its workspace and the sheets opened over it): leaving the
    // section for another, and a new database, end it.
    static UnsavedWorkScope section(AppSection section) { return {Kind::section, section}; }
    // The main window beyond its sections (a sheet over the window whose work outlives the section
    // it was opened from): it ends with the window, which ends the application.
    static UnsavedWorkScope mainWindow() { return {Kind::mainWindow, AppSection::salons}; }
    // The application (a window of its own, such as an import review): it ends with the
    // application, or on its own when its window closes.
    static UnsavedWorkScope application() { return {Kind::application, AppSection::salons}; }
    // The scopes a new database ends: every section.
    static QList<UnsavedWorkScope> everySection();

    // True when a session of `scope` ends as this one ends: it is this scope or one this holds.
    bool holds(const UnsavedWorkScope &scope) const;
    // "the Salons section", "the main window", "the application".
    QString name() const;

    friend bool operator==(const UnsavedWorkScope &, const UnsavedWorkScope &) = default;

private:
    enum class Kind { section, mainWindow, application };
    UnsavedWorkScope(Kind kind, AppSection section) : m_kind(kind), m_section(section) {}

    Kind m_kind;
    // Only for Kind::section.
    AppSection m_section;
};

// What ends the sessions being settled; the alert's question names it.
enum class UnsavedWorkEnding {
    // The application ends.
    quitting,
    // The sessions close while the application goes on: their section is left, their window
    // closed, or their records are replaced by a new database.
    closing,
};

class UnsavedWorkRegistry : public QObject
{
    Q_OBJECT

public:
    // Keeps a session registered, in its scope, for its own lifetime. A registration without a
    // registry does nothing, and one that outlives its registry only lets go of it.
    class Registration
    {
    public:
        Registration() = default;
        Registration(UnsavedWorkRegistry *registry, UnsavedWork &work, UnsavedWorkScope scope);
        ~Registration();
        Registration(Registration &&other) noexcept;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;

        // Settles the registered session before it closes on its own (its window closed or
        // escaped) as settle() does with UnsavedWorkEnding::closing: true when it may close.
        // Without a registry nothing is asked and it may close.
        bool settleBeforeClosing(AlertPresenter &alerts) const;

    private:
        void release();

        QPointer<UnsavedWorkRegistry> m_registry;
        UnsavedWork *m_work = nullptr;
    };

    explicit UnsavedWorkRegistry(QObject *parent = nullptr);

    // The registered sessions, oldest first.
    QList<UnsavedWork *> sessions() const;
    // The scope a session was registered with; none for a session not registered here.
    std::optional<UnsavedWorkScope> scopeOf(const UnsavedWork *work) const;
    // The registered sessions holding unsaved changes, oldest first.
    QList<UnsavedWork *> unsavedSessions() const;
    bool hasUnsavedChanges() const { return !unsavedSessions().isEmpty(); }
    // The registered sessions that end when the given scopes end (see UnsavedWorkScope::holds),
    // oldest first.
    QList<UnsavedWork *> sessionsEndingWith(const QList<UnsavedWorkScope> &ending) const;

    // Settles the unsaved changes of the sessions that end with the given scopes before they end;
    // the caller goes on with what ends them only on true. Sessions of other scopes, or holding
    // nothing unsaved, are left alone. Without unsaved changes it asks nothing and returns true.
    // Otherwise it shows one alert naming them (settleAlert) and:
    // - "Save" saves the sessions oldest first and returns true when all are stored; at the first
    //   that cannot be stored (it shows why) it stops and returns false, the sessions saved so far
    //   stay saved and the others keep their changes;
    // - "Don't Save" discards every one of them and returns true;
    // - "Cancel", or the alert closed without a choice, changes nothing and returns false.
    // A call made while the alert of an earlier one is up returns false at once.
    bool settle(AlertPresenter &alerts, const QList<UnsavedWorkScope> &ending, UnsavedWorkEnding how);
    // Settles every registered session before the application ends.
    bool settleBeforeQuitting(AlertPresenter &alerts);
    // Settles every registered session when the application ends and nobody can be asked: each
    // unsaved session, oldest first, is stored as "Save" stores it, and whatever its save asks is
    // put to `alerts`, which shows nothing and answers as an alert closed without a choice (so
    // nothing is confirmed in the user's name, an import is not started). A session that could not
    // be stored is dropped, as the application's end would drop it. Returns the subjects of both,
    // for the caller to report; afterwards no session holds unsaved changes. Runs even while the
    // alert of an earlier settle is up.
    struct SettledWithoutAsking {
        QStringList stored;
        QStringList dropped;
    };
    SettledWithoutAsking settleWithoutAsking(AlertPresenter &alerts);

    // The alert for the subjects of the unsaved changes, in order: buttons "Save" (the default),
    // "Don't Save" and "Cancel". Only the application's end is named in the question: a closing
    // session asks without saying the application ends.
    static AlertRequest settleAlert(const QStringList &subjects, UnsavedWorkEnding how);
    static AlertRequest quitAlert(const QStringList &subjects)
    {
        return settleAlert(subjects, UnsavedWorkEnding::quitting);
    }

private:
    struct Session {
        UnsavedWork *work;
        UnsavedWorkScope scope;
    };

    void add(UnsavedWork *work, UnsavedWorkScope scope);
    void remove(UnsavedWork *work);
    bool isRegistered(const UnsavedWork *work) const;
    // Settles the given sessions, as settle() describes.
    bool settleSessions(AlertPresenter &alerts, const QList<UnsavedWork *> &ending, UnsavedWorkEnding how);

    QList<Session> m_sessions;
    bool m_settling = false;
};
