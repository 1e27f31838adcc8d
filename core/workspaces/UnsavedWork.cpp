#include "workspaces/UnsavedWork.h"

#include <QScopedValueRollback>

UnsavedWorkRegistry::Registration::Registration(UnsavedWorkRegistry *registry, UnsavedWork &work)
    : m_registry(registry), m_work(&work)
{
    if (m_registry)
        m_registry->add(m_work);
}

UnsavedWorkRegistry::Registration::~Registration()
{
    release();
}

UnsavedWorkRegistry::Registration::Registration(Registration &&other) noexcept
    : m_registry(std::move(other.m_registry)), m_work(other.m_work)
{
    other.m_registry = nullptr;
    other.m_work = nullptr;
}

UnsavedWorkRegistry::Registration &UnsavedWorkRegistry::Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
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
    return m_registry->settle(alerts, {m_work}, UnsavedWorkEnding::closing);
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

void UnsavedWorkRegistry::add(UnsavedWork *work)
{
    if (!m_sessions.contains(work))
        m_sessions.append(work);
}

void UnsavedWorkRegistry::remove(UnsavedWork *work)
{
    m_sessions.removeAll(work);
}

QList<UnsavedWork *> UnsavedWorkRegistry::unsavedSessions() const
{
    QList<UnsavedWork *> unsaved;
    for (UnsavedWork *work : m_sessions) {
        if (work->hasUnsavedChanges())
            unsaved.append(work);
    }
    return unsaved;
}

bool UnsavedWorkRegistry::settleBeforeQuitting(AlertPresenter &alerts)
{
    return settle(alerts, m_sessions, UnsavedWorkEnding::quitting);
}

bool UnsavedWorkRegistry::settle(AlertPresenter &alerts, const QList<UnsavedWork *> &ending, UnsavedWorkEnding how)
{
    if (m_settling)
        return false;
    const QScopedValueRollback<bool> settling(m_settling, true);
    // Oldest first, whatever order the caller found them in.
    QList<UnsavedWork *> unsaved;
    for (UnsavedWork *work : unsavedSessions()) {
        if (ending.contains(work))
            unsaved.append(work);
    }
    if (unsaved.isEmpty())
        return true;
    QStringList subjects;
    for (const UnsavedWork *work : unsaved)
        subjects.append(work->unsavedChangesSubject());
    const int choice = alerts.runModal(settleAlert(subjects, how));
    if (choice != 0 && choice != 1)
        return false;
    // Saving or discarding one session may close another (a sheet over a form): each is looked
    // up again before it is touched.
    for (UnsavedWork *work : unsaved) {
        if (!m_sessions.contains(work) || !work->hasUnsavedChanges())
            continue;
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
