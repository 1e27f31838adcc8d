/*
 * Stores the Welcome preference in user defaults, negated for the sheet's checkbox. The view state
 * decides once per instance whether to show the sheet, and emits showWelcomeChanged only when the
 * value really changes. The first-run check moves the legacy flag over before reading the
 * preference, so someone who finished the first run in an earlier version starts without the
 * sheet.
 */
#include "workspaces/RootViewState.h"

#include <QPointer>
#include <QTimer>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

namespace WelcomePreferences {

bool showWelcomeAtStartup(const UserDefaults &defaults)
{
    return defaults.boolean(showWelcomeAtStartupKey, true);
}

bool dontShowAgain(const UserDefaults &defaults)
{
    return !showWelcomeAtStartup(defaults);
}

void setDontShowAgain(UserDefaults &defaults, bool dontShow)
{
    defaults.setBoolean(showWelcomeAtStartupKey, !dontShow);
}

void migrateWelcomePreference(UserDefaults &defaults)
{
    // Once the marker is set, the legacy flag is never read again, so a later choice of the user
    // is not overwritten by it.
    if (defaults.boolean(welcomePreferenceMigratedKey, false))
        return;
    if (defaults.boolean(legacyFirstRunCompletedKey, false))
        defaults.setBoolean(showWelcomeAtStartupKey, false);
    defaults.setBoolean(welcomePreferenceMigratedKey, true);
}

} // namespace WelcomePreferences

RootViewState::RootViewState(UserDefaults &defaults, NotificationCenter &notifications,
                             bool forceWelcomeForTesting, QObject *parent)
    : QObject(parent), m_defaults(defaults), m_notifications(notifications),
      m_forceWelcomeForTesting(forceWelcomeForTesting)
{
}

void RootViewState::checkFirstRun()
{
    if (m_hasCheckedFirstRun)
        return;
    m_hasCheckedFirstRun = true;
    // The migration runs before the read: without it, the first start after an upgrade would find
    // no preference, read true and show the sheet.
    WelcomePreferences::migrateWelcomePreference(m_defaults);
    // The testing switch shows the sheet whatever is stored, and it changes nothing in the
    // defaults.
    setShowWelcome(m_forceWelcomeForTesting || WelcomePreferences::showWelcomeAtStartup(m_defaults));
}

void RootViewState::openQuickStartAfterWelcome()
{
    setShowWelcome(false);
    // The timer's context is the notification centre, not this view state: nothing cancels the
    // hand-over once it has started.
    QPointer<NotificationCenter> center(&m_notifications);
    QTimer::singleShot(WelcomePreferences::quickStartHandOffMilliseconds, Qt::PreciseTimer, center, [center] {
        if (center)
            center->post(WelcomePreferences::openQuickStartNotification);
    });
}

void RootViewState::dismissWelcome()
{
    setShowWelcome(false);
}

void RootViewState::setShowWelcome(bool show)
{
    // Equal values return early, so closing an already closed sheet emits no signal.
    if (m_showWelcome == show)
        return;
    m_showWelcome = show;
    Q_EMIT showWelcomeChanged();
}
