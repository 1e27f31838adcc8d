/*
 * Checks calculatedDistinctions, which puts FIAP letters taken from the stored award setting ahead
 * of the crowns computed from entry records.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/engines/FederationTestRecords.h"
#include "platform/UserDefaults.h"
#include "settings/PhotographerDistinctions.h"
#include "settings/PhotographerSettings.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(PhotographerDistinctions, RecordedFIAPAwardLeadsTheComputedLetters)
{
    QTemporaryDir folder;
    UserDefaults defaults(folder.filePath(u"defaults.conf"_s));
    TestRecords records;
    // The salon has GPU patronage, so its acceptances earn GPU points.
    SalonModel *salon = records.salon({.iaapTypeValue = u"International"_s, .hasGPUPatronage = true});
    records.entries(300, salon, u"Acceptance"_s); // 600 GPU points: the second crown

    // Nothing about FIAP is stored yet, so only the crown computed from the entries appears.
    EXPECT_EQ(calculatedDistinctions(records.entries(), defaults), QStringList{u"GPU Crown2"_s});
    // The full picker text is recognised, and its letters come before the computed crown.
    PhotographerSettings::awardedFIAPDistinction.write(defaults, u"Excellence FIAP (EFIAP)"_s);
    EXPECT_EQ(calculatedDistinctions(records.entries(), defaults),
              (QStringList{u"EFIAP"_s, u"GPU Crown2"_s}));
    // With no entries at all, the FIAP letters still come from the settings alone.
    EXPECT_EQ(calculatedDistinctions({}, defaults), QStringList{u"EFIAP"_s});
    // The formally held GPU crown in the settings does not count; a text naming no distinction
    // gives no FIAP letters.
    PhotographerSettings::awardedGPUCrownLevel.write(defaults, u"GPU Crown 5"_s);
    PhotographerSettings::awardedFIAPDistinction.write(defaults, u"EFIAP"_s);
    EXPECT_EQ(calculatedDistinctions(records.entries(), defaults), QStringList{u"GPU Crown2"_s});
}

} // namespace
