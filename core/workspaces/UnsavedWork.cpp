/*
 * Keeps the unsaved-work sessions in registration order, each with its scope, and settles them
 * when scopes end. A Registration adds its work when it is built and removes it when it is
 * destroyed or assigned over. A settle collects the sessions whose scope an ending scope holds and
 * asks once (Save, Don't Save, Cancel). It then saves or discards each one. The m_settling flag
 * refuses a settle that is started while another is running.
 */
#include "workspaces/UnsavedWork.h"

#include <algorithm>

#include <QScopedValueRollback>

QList<UnsavedWorkScope> UnsavedWorkScope::everySection()
{
    QList<UnsavedWorkScope> scopes;
    for (AppSection section : allCases<AppSection>())
        scopes.append(UnsavedWorkScope::section(section));
    return scopes;
}

bool UnsavedWorkScope::holds(const UnsavedWorkScope &scope) const
{
    // Ending the application settles everything, and ending the main window settles all its
    // sections as well; a section holds only an equal section scope.
    switch (m_kind) {
    case Kind::application: return true;
    case Kind::mainWindow: return scope.m_kind != Kind::application;
    case Kind::section: return *this == scope;
    }
    return false;
}

QString UnsavedWorkScope::name() const
{
    switch (m_kind) {
    case Kind::application: return QStringLiteral("the application");
    case Kind::mainWindow: return QStringLiteral("the main window");
    case Kind::section: return QStringLiteral("the %1 section").arg(rawValue(m_section));
    }
    return {};
}

UnsavedWorkRegistry::Registration::Registration(UnsavedWorkRegistry *registry, UnsavedWork &work,
                                                UnsavedWorkScope scope)
    : m_registry(registry), m_work(&work)
{
    // A null registry makes an inert registration: nothing is listed, and settleBeforeClosing
    // answers true.
    if (m_registry)
        m_registry->add(m_work, scope);
}

UnsavedWorkRegistry::Registration::~Registration()
{
    release();
}

UnsavedWorkRegistry::Registration::Registration(Registration &&other) noexcept
    : m_registry(std::move(other.m_registry)), m_work(other.m_work)
{
    // The source is emptied so that its destructor removes nothing.
    other.m_registry = nullptr;
    other.m_work = nullptr;
}

UnsavedWorkRegistry::Registration &UnsavedWorkRegistry::Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
        // The session held until now is removed first, so assigning over a live registration does
        // not leave it listed.
        release();
        m_registry = std::move(other.m_registry);
        m_work = other.m_work;
        other.m_registry = nullptr;
        other.m_work = nullptr;
    }
    return *this;
}

bool UnsavedWorkRegistry::Registration::settleBeforeClosing(AlertPresenter &alerts) const
{
    if (!m_registry || !m_work)
        return true;
    // Settles only this session, with the closing wording; it answers false while another settle
    // is running.
    return m_registry->settleSessions(alerts, {m_work}, UnsavedWorkEnding::closing);
}

void UnsavedWorkRegistry::Registration::release()
{
    if (m_registry && m_work)
        m_registry->remove(m_work);
    m_registry = nullptr;
    m_work = nullptr;
}

UnsavedWorkRegistry::UnsavedWorkRegistry(QObject *parent) : QObject(parent)
{
}

void UnsavedWorkRegistry::add(UnsavedWork *work, UnsavedWorkScope scope)
{
    // A work already listed keeps its first scope and place, and a second add is ignored.
    if (!isRegistered(work))
        m_sessions.append({work, scope});
}

void UnsavedWorkRegistry::remove(UnsavedWork *work)
{
    m_sessions.removeIf([work](const Session &session) { return session.work == work; });
}

bool UnsavedWorkRegistry::isRegistered(const UnsavedWork *work) const
{
    return scopeOf(work).has_value();
}

QList<UnsavedWork *> UnsavedWorkRegistry::sessions() const
{
    QList<UnsavedWork *> works;
    for (const Session &session : m_sessions)
        works.append(session.work);
    return works;
}

std::optional<UnsavedWorkScope> UnsavedWorkRegistry::scopeOf(const UnsavedWork *work) const
{
    for (const Session &session : m_sessions) {
        if (session.work == work)
            return session.scope;
    }
    return std::nullopt;
}

QList<UnsavedWork *> UnsavedWorkRegistry::unsavedSessions() const
{
    QList<UnsavedWork *> unsaved;
    for (const Session &session : m_sessions) {
        if (session.work->hasUnsavedChanges())
            unsaved.append(session.work);
    }
    return unsaved;
}

QList<UnsavedWork *> UnsavedWorkRegistry::sessionsEndingWith(const QList<UnsavedWorkScope> &ending) const
{
    QList<UnsavedWork *> works;
    for (const Session &session : m_sessions) {
        // A session is taken when any ending scope holds its scope, and the result keeps
        // registration order.
        if (std::any_of(ending.cbegin(), ending.cend(),
                        [&](const UnsavedWorkScope &scope) { return scope.holds(session.scope); }))
            works.append(session.work);
    }
    return works;
}

bool UnsavedWorkRegistry::settleBeforeQuitting(AlertPresenter &alerts)
{
    return settle(alerts, {UnsavedWorkScope::application()}, UnsavedWorkEnding::quitting);
}

bool UnsavedWorkRegistry::settle(AlertPresenter &alerts, const QList<UnsavedWorkScope> &ending,
                                 UnsavedWorkEnding how)
{
    return settleSessions(alerts, sessionsEndingWith(ending), how);
}

UnsavedWorkRegistry::SettledWithoutAsking UnsavedWorkRegistry::settleWithoutAsking(AlertPresenter &alerts)
{
    // Raising the flag makes any settle started by a save here refuse; the previous value comes
    // back on return.
    const QScopedValueRollback<bool> settling(m_settling, true);
    SettledWithoutAsking settled;
    // Saving or dropping one session may close another (a sheet over a form): each is looked up
    // again before it is touched.
    for (UnsavedWork *work : unsavedSessions()) {
        if (!isRegistered(work) || !work->hasUnsavedChanges())
            continue;
        const QString subject = work->unsavedChangesSubject();
        // A saved session is counted as stored; a failed one is counted as dropped and discarded,
        // so nothing is left unsaved.
        if (work->saveUnsavedChanges(alerts)) {
            settled.stored.append(subject);
            continue;
        }
        settled.dropped.append(subject);
        if (isRegistered(work) && work->hasUnsavedChanges())
            work->discardUnsavedChanges();
    }
    return settled;
}

bool UnsavedWorkRegistry::settleSessions(AlertPresenter &alerts, const QList<UnsavedWork *> &ending,
                                         UnsavedWorkEnding how)
{
    // A nested settle, for example one reached from a save's own alert, is refused as if it were
    // cancelled.
    if (m_settling)
        return false;
    const QScopedValueRollback<bool> settling(m_settling, true);
    // Oldest first, whatever order the caller found them in.
    QList<UnsavedWork *> unsaved;
    // Walking unsavedSessions gives registration order and skips clean sessions; an unregistered
    // work the caller passed is ignored.
    for (UnsavedWork *work : unsavedSessions()) {
        if (ending.contains(work))
            unsaved.append(work);
    }
    if (unsaved.isEmpty())
        return true;
    QStringList subjects;
    for (const UnsavedWork *work : unsaved)
        subjects.append(work->unsavedChangesSubject());
    // The indices follow settleAlert's buttons: 0 means Save and 1 means Don't Save. Cancel, or
    // any other answer, leaves every session as it is and returns false.
    const int choice = alerts.runModal(settleAlert(subjects, how));
    if (choice != 0 && choice != 1)
        return false;
    // Saving or discarding one session may close another (a sheet over a form): each is looked
    // up again before it is touched.
    for (UnsavedWork *work : unsaved) {
        if (!isRegistered(work) || !work->hasUnsavedChanges())
            continue;
        // Don't Save discards each session. Save stops at the first failed save and returns false:
        // the earlier sessions stay saved and the later ones are untouched.
        if (choice == 1)
            work->discardUnsavedChanges();
        else if (!work->saveUnsavedChanges(alerts))
            return false;
    }
    return true;
}

AlertRequest UnsavedWorkRegistry::settleAlert(const QStringList &subjects, UnsavedWorkEnding how)
{
    AlertRequest alert;
    alert.style = AlertStyle::warning;
    const QString consequence = QStringLiteral("Your changes will be lost if you don't save them.");
    const QString ending =
        how == UnsavedWorkEnding::quitting ? QStringLiteral(" before quitting?") : QStringLiteral("?");
    // With one subject, X, quitting asks "Do you want to save the changes to X before quitting?";
    // with two or more, a general question lists each subject.
    if (subjects.size() == 1) {
        alert.message = QStringLiteral("Do you want to save the changes to ") + subjects.constFirst() + ending;
        alert.informativeText = consequence;
    } else {
        alert.message = QStringLiteral("Do you want to save your changes") + ending;
        QStringList lines{QStringLiteral("These changes are not saved:")};
        for (const QString &subject : subjects)
            lines.append(QStringLiteral("• ") + subject);
        alert.informativeText = lines.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + consequence;
    }
    alert.buttons = {{QStringLiteral("Save")},
                     {QStringLiteral("Don't Save"), AlertButton::Role::destructive},
                     {QStringLiteral("Cancel"), AlertButton::Role::cancel}};
    return alert;
}
