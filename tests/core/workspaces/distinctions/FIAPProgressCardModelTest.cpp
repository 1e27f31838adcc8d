/*
 * Checks that a FIAP progress card over no entries, with settings never written, reads its
 * defaults, starts on the eligible tab and presents nothing, then follows a later stored award and
 * sends an opened image to navigation.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/UserDefaults.h"
#include "support/TestSupport.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/distinctions/FIAPProgressCardModel.h"

TEST(FIAPProgressCardModel, NeverWrittenSettingsReadTheirDefaultsAndTheReviewStartsOnEligible)
{
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.conf"))};
    AppNavigationState navigation;
    // Counts preflight presentations, of which none may come from building or reading the card.
    int presented = 0;
    FIAPProgressCardModel card({}, [&](const FIAPApplicationPreflightPresentation &) { ++presented; }, navigation, defaults);
    EXPECT_EQ(card.awardedFIAPDistinctionRawValue(), QStringLiteral("No Distinction"));
    EXPECT_EQ(card.awardedFIAPDateInterval(), 0.0);
    EXPECT_EQ(card.firstFIAPApplicationTargetRawValue(), QStringLiteral("Novice FIAP (NFIAP)"));
    EXPECT_EQ(card.selectedReviewTab(), FIAPEmbeddedReviewTab::eligible);
    EXPECT_FALSE(card.isEditingAwardDetails());
    EXPECT_EQ(card.targetDistinction(), FIAPDistinction::nfiap);
    // Reading a default writes nothing, so the key stays absent.
    EXPECT_FALSE(defaults.contains(QStringLiteral("settings.photographer.fiap.awardedDistinction")));
    EXPECT_EQ(presented, 0);

    // Written after the card was built, the award still moves its target from NFIAP to EFIAP.
    defaults.setString(QStringLiteral("settings.photographer.fiap.awardedDistinction"), rawValue(FIAPDistinction::afiap));
    EXPECT_EQ(card.targetDistinction(), FIAPDistinction::efiap);

    card.openImage(QStringLiteral("img"));
    EXPECT_EQ(navigation.requestedImageID(), QStringLiteral("img"));
    EXPECT_EQ(navigation.selectedSection(), AppSection::images);
}
