/*
 * Tests the about panel's pure helpers and the section picker's static rules over a navigation
 * state. versionText formats a version and build pair, defaulting each on its own when it is not
 * text. The link helpers return a destination only for a valid absolute address. The picker's tool
 * tip and enabled state follow the lock flags of the state, and choose defers the section change
 * to the event loop.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "platform/BuildInfo.h"
#include "support/TestSupport.h"
#include "workspaces/AboutContent.h"
#include "workspaces/SectionPicker.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(AboutContent, VersionTextTakesTextValuesAndDefaultsEachKeyOnItsOwn)
{
    // Null values fall back to 1.0 and 1. A double is not text, so 2.3 given as a number still
    // falls back while the build text is kept, and the same holds the other way round.
    EXPECT_EQ(AboutContent::versionText(QVariant(), QVariant()), u"Version 1.0 (1)"_s);
    EXPECT_EQ(AboutContent::versionText(u"2.3"_s, u"45"_s), u"Version 2.3 (45)"_s);
    EXPECT_EQ(AboutContent::versionText(QVariant(2.3), u"45"_s), u"Version 1.0 (45)"_s);
    EXPECT_EQ(AboutContent::versionText(u"2.3"_s, QVariant(45)), u"Version 2.3 (1)"_s);
}

TEST(AboutContent, RunningBuildShowsTheStampedVersion)
{
    // With no arguments the text comes from the version and build macros stamped in at build time.
    EXPECT_EQ(AboutContent::versionText(), u"Version %1 (%2)"_s.arg(QString::fromUtf8(VELORINE_VERSION),
                                                                    QString::fromUtf8(VELORINE_BUILD)));
    EXPECT_EQ(BuildInfo::shortVersion().toString(), QString::fromUtf8(VELORINE_VERSION));
}

TEST(AboutContent, LinksNeedAValidAbsoluteAddress)
{
    EXPECT_TRUE(AboutContent::linkDestination(u"https://velorine.example"_s));
    // Text with a space is not a valid absolute address, and an empty string gives no destination
    // either.
    EXPECT_FALSE(AboutContent::linkDestination(u"velorine example"_s));
    EXPECT_FALSE(AboutContent::linkDestination(u"http://exa mple.com"_s));
    EXPECT_FALSE(AboutContent::linkDestination(QString()));
    // A support mail address is turned into a mailto destination.
    const auto mail = AboutContent::supportMailDestination(u"help@velorine.example"_s);
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->toString(), u"mailto:help@velorine.example"_s);
    EXPECT_FALSE(AboutContent::contributionDestination(QString()));
    EXPECT_FALSE(AboutContent::contributionDestination(u"not a url"_s));
    EXPECT_TRUE(AboutContent::contributionDestination(u"https://velorine.example/contribute"_s));
}

TEST(SectionPicker, ToolTipPrefersTheResetThenTheDraftText)
{
    AppNavigationState state;
    EXPECT_EQ(SectionPicker::toolTip(state), u"Choose an app section"_s);
    EXPECT_TRUE(SectionPicker::isEnabled(state));
    state.setIsEditingImageDraft(true);
    // Either draft flag gives the same edit tip and disables the picker.
    EXPECT_EQ(SectionPicker::toolTip(state), u"Finish or cancel the current edit before changing sections"_s);
    EXPECT_FALSE(SectionPicker::isEnabled(state));
    state.setIsEditingImageDraft(false);
    state.setIsEditingSalonDraft(true);
    EXPECT_EQ(SectionPicker::toolTip(state), u"Finish or cancel the current edit before changing sections"_s);
    // The reset flag wins over an open draft: with the salon draft still raised, the reset tip is
    // shown.
    state.setIsDatabaseResetInProgress(true);
    EXPECT_EQ(SectionPicker::toolTip(state), u"Velorine is starting a new database"_s);
}

TEST(SectionPicker, ChoosingAnotherSectionAppliesOnTheNextTurnAndTheSameOneQueuesNothing)
{
    AppNavigationState state;
    QSignalSpy spy(&state, &AppNavigationState::selectedSectionChanged);
    // choose returns false for the section already shown and queues nothing.
    EXPECT_FALSE(SectionPicker::choose(state, AppSection::salons));
    EXPECT_TRUE(SectionPicker::choose(state, AppSection::images));
    // After choosing images the section is still salons and no signal has fired; only
    // processEvents applies the change, announcing it once.
    EXPECT_EQ(state.selectedSection(), AppSection::salons);
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(state.selectedSection(), AppSection::images);
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
