#pragma once

// The logic of the main window's root: the one-time first-run check, whether the Welcome sheet is
// shown, and the hand-over from the Welcome sheet to the Quick Start window.

#include <QObject>
#include <QString>

class NotificationCenter;
class UserDefaults;

namespace WelcomePreferences {

inline const QString showWelcomeAtStartupKey = QStringLiteral("velorine.showWelcomeAtStartup");
inline const QString legacyFirstRunCompletedKey = QStringLiteral("velorine.firstRunCompleted");
inline const QString welcomePreferenceMigratedKey = QStringLiteral("velorine.welcomePreferenceMigrated");
// Posted 180 ms after the Welcome sheet hands over to Quick Start; a main window answers it by
// opening the Quick Start window.
inline const QString openQuickStartNotification = QStringLiteral("VelorineOpenQuickStart");
// The delay between closing the Welcome sheet and asking for the Quick Start window.
constexpr int quickStartHandOffMilliseconds = 180;

// The stored preference; an absent value means "show".
bool showWelcomeAtStartup(const UserDefaults &defaults);
// The Welcome sheet's "Don’t show this Welcome screen again" checkbox: the preference negated
// both ways.
bool dontShowAgain(const UserDefaults &defaults);
void setDontShowAgain(UserDefaults &defaults, bool dontShow);

// Carries the flag of earlier versions over once: unless already migrated, a true legacy flag
// stores false under the preference; then the migration is marked done. The legacy flag is only
// read, and only before the migration.
void migrateWelcomePreference(UserDefaults &defaults);

} // namespace WelcomePreferences

class RootViewState : public QObject
{
    Q_OBJECT

public:
    RootViewState(UserDefaults &defaults, NotificationCenter &notifications,
                  bool forceWelcomeForTesting = false, QObject *parent = nullptr);

    bool showWelcome() const { return m_showWelcome; }
    bool hasCheckedFirstRun() const { return m_hasCheckedFirstRun; }

    // Runs at most once per root view: migrates the preference, then shows the Welcome sheet when
    // the preference (or the testing switch) says so.
    void checkFirstRun();
    // The Welcome sheet's Quick Start card: closes the sheet at once and, 180 ms later, posts
    // "VelorineOpenQuickStart". The post happens even if this object is gone by then.
    void openQuickStartAfterWelcome();
    // The Welcome sheet's "Start Using Velorine" card: closes the sheet.
    void dismissWelcome();

Q_SIGNALS:
    void showWelcomeChanged();

private:
    void setShowWelcome(bool show);

    UserDefaults &m_defaults;
    NotificationCenter &m_notifications;
    bool m_forceWelcomeForTesting;
    bool m_showWelcome = false;
    bool m_hasCheckedFirstRun = false;
};
