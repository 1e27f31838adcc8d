/*
 * Tests when RootViewState shows the welcome sheet at the first check. A table sets or leaves
 * absent the stored preference, the legacy first-run flag and the migration marker in a fresh
 * defaults file, then checks whether the sheet shows and what preference is left stored. Further
 * tests cover one check per RootViewState, the testing switch, the negated checkbox value, and the
 * timing of the quick-start notification.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "workspaces/RootViewState.h"

using namespace Qt::Literals::StringLiterals;

namespace {

class RootViewStateTest : public ::testing::Test
{
protected:
    // Declared before defaults so the temporary folder exists when defaults builds its file path,
    // since members are built in declaration order.
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(u"defaults.conf"_s)};
    NotificationCenter notifications;
};

// An empty optional means the key is never written, so the state under test is an absent key
// rather than a false one.
struct MigrationCase {
    const char *name;
    std::optional<bool> storedShow;
    std::optional<bool> legacyCompleted;
    std::optional<bool> migrated;
    std::optional<bool> expectedStoredShow; // none: the key stays absent
    bool expectedSheet;
};

TEST_F(RootViewStateTest, MigrationMatrix)
{
    // Row two, traced: no preference, legacy flag true, no marker; the check stores the preference
    // as false and shows no sheet.
    const QList<MigrationCase> cases{
        {"first launch", {}, {}, {}, {}, true},
        {"earlier version finished its first run", {}, true, {}, false, false},
        {"legacy flag false", {}, false, {}, {}, true},
        {"preference on before migration, legacy true", true, true, {}, false, false},
        {"turned back on after migration", true, true, true, true, true},
        {"turned off, already migrated", false, false, true, false, false},
        {"migrated, legacy true, preference absent", {}, true, true, {}, true},
    };
    for (const MigrationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own folder and defaults, so keys written by one row never reach the
        // next.
        QTemporaryDir caseFolder;
        UserDefaults caseDefaults(caseFolder.filePath(u"defaults.conf"_s));
        if (c.storedShow)
            caseDefaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, *c.storedShow);
        if (c.legacyCompleted)
            caseDefaults.setBoolean(u"velorine.firstRunCompleted"_s, *c.legacyCompleted);
        if (c.migrated)
            caseDefaults.setBoolean(u"velorine.welcomePreferenceMigrated"_s, *c.migrated);

        RootViewState root(caseDefaults, notifications);
        root.checkFirstRun();

        EXPECT_EQ(root.showWelcome(), c.expectedSheet);
        // The marker reads true after every check, whatever it held before.
        EXPECT_TRUE(caseDefaults.boolean(u"velorine.welcomePreferenceMigrated"_s));
        if (c.expectedStoredShow) {
            ASSERT_TRUE(caseDefaults.contains(u"velorine.showWelcomeAtStartup"_s));
            EXPECT_EQ(caseDefaults.boolean(u"velorine.showWelcomeAtStartup"_s), *c.expectedStoredShow);
        } else {
            EXPECT_FALSE(caseDefaults.contains(u"velorine.showWelcomeAtStartup"_s));
        }
        // The legacy flag is never written or removed.
        EXPECT_EQ(caseDefaults.contains(u"velorine.firstRunCompleted"_s), c.legacyCompleted.has_value());
    }
}

// Dismissing and checking again on the same object keeps the sheet closed; a second object sharing
// the same defaults shows it again.
TEST_F(RootViewStateTest, FirstRunCheckRunsOncePerRootView)
{
    RootViewState root(defaults, notifications);
    root.checkFirstRun();
    ASSERT_TRUE(root.showWelcome());
    root.dismissWelcome();
    root.checkFirstRun();
    EXPECT_FALSE(root.showWelcome());
    EXPECT_TRUE(root.hasCheckedFirstRun());

    // A new main window gets its own check.
    RootViewState another(defaults, notifications);
    another.checkFirstRun();
    EXPECT_TRUE(another.showWelcome());
}

TEST_F(RootViewStateTest, TestingSwitchShowsTheSheetWhateverThePreference)
{
    defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
    // The third argument is the testing switch; it wins over a stored false preference.
    RootViewState root(defaults, notifications, true);
    root.checkFirstRun();
    EXPECT_TRUE(root.showWelcome());
}

TEST_F(RootViewStateTest, CheckboxStoresThePreferenceNegated)
{
    // With no key stored the checkbox starts unticked.
    EXPECT_FALSE(WelcomePreferences::dontShowAgain(defaults));
    WelcomePreferences::setDontShowAgain(defaults, true);
    EXPECT_EQ(defaults.value(u"velorine.showWelcomeAtStartup"_s).toBool(), false);
    EXPECT_TRUE(WelcomePreferences::dontShowAgain(defaults));
    WelcomePreferences::setDontShowAgain(defaults, false);
    EXPECT_TRUE(defaults.boolean(u"velorine.showWelcomeAtStartup"_s));
}

TEST_F(RootViewStateTest, QuickStartClosesTheSheetAtOnceAndAsksForQuickStartAbout180msLater)
{
    auto root = std::make_unique<RootViewState>(defaults, notifications);
    root->checkFirstRun();
    QSignalSpy posted(&notifications, &NotificationCenter::posted);
    QElapsedTimer clock;
    clock.start();
    root->openQuickStartAfterWelcome();
    EXPECT_FALSE(root->showWelcome());
    EXPECT_EQ(posted.count(), 0);
    // The hand-over is not cancelled when the root view goes away.
    root.reset();

    ASSERT_TRUE(posted.wait(2000));
    const qint64 elapsed = clock.elapsed();
    // 170 rather than 180 leaves slack for timer imprecision.
    EXPECT_GE(elapsed, 170);
    ASSERT_EQ(posted.count(), 1);
    EXPECT_EQ(posted.first().first().toString(), u"VelorineOpenQuickStart"_s);
}

TEST_F(RootViewStateTest, StartUsingOnlyClosesTheSheet)
{
    RootViewState root(defaults, notifications);
    root.checkFirstRun();
    QSignalSpy posted(&notifications, &NotificationCenter::posted);
    root.dismissWelcome();
    EXPECT_FALSE(root.showWelcome());
    // 300 ms is longer than the quick-start delay, so a post that was coming would have arrived.
    EXPECT_FALSE(posted.wait(300));
}

} // namespace
