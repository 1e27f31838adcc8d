/*
 * Checks the quick-start help topics: their fixed order with titles and symbol names, lookup by
 * exact title, and which topic is shown when none is selected. The expected table fixes the order
 * in which allCases returns the topics. Lookup goes through fromRawValue, so these tests also fix
 * how that lookup treats near-miss text.
 */
#include <gtest/gtest.h>

#include "workspaces/help/QuickStartTopic.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(QuickStartTopicTest, ListsTheSevenTopicsWithTheirSymbols)
{
    const QList<QPair<QString, QString>> expected{
        {u"Getting Started"_s, u"sparkles"_s},     {u"Import Existing Records"_s, u"square.and.arrow.down"_s},
        {u"Images"_s, u"photo"_s},                 {u"Salons"_s, u"building.2"_s},
        {u"Record Results"_s, u"checkmark.circle"_s}, {u"Distinctions"_s, u"medal"_s},
        {u"Backup"_s, u"externaldrive.badge.timemachine"_s}};
    const QList<QuickStartTopic> &topics = allCases<QuickStartTopic>();
    ASSERT_EQ(topics.size(), expected.size());
    for (qsizetype i = 0; i < topics.size(); ++i) {
        // Index i pairs each topic with the row at the same position, so a reordering fails here
        // even when every title and symbol still exists.
        EXPECT_EQ(rawValue(topics.at(i)), expected.at(i).first);
        EXPECT_EQ(QuickStartTopics::symbol(topics.at(i)), expected.at(i).second);
    }
}

TEST(QuickStartTopicTest, FindsATopicOnlyByItsExactTitle)
{
    EXPECT_EQ(fromRawValue<QuickStartTopic>(u"Getting Started"_s), QuickStartTopic::gettingStarted);
    EXPECT_EQ(fromRawValue<QuickStartTopic>(u"Import Existing Records"_s), QuickStartTopic::importing);
    // Lowercase, uppercase, an empty string and a single leading or trailing space all miss, so
    // lookup neither folds case nor trims.
    for (const QString &text : {u"getting started"_s, u"GETTING STARTED"_s, QString(), u" Backup"_s, u"Backup "_s})
        EXPECT_EQ(fromRawValue<QuickStartTopic>(text), std::nullopt) << text.toStdString();
}

TEST(QuickStartTopicTest, ShowsGettingStartedWhileNoTopicIsSelected)
{
    EXPECT_EQ(QuickStartTopics::displayedTopic(std::nullopt), QuickStartTopic::gettingStarted);
    EXPECT_EQ(QuickStartTopics::displayedTopic(QuickStartTopic::backup), QuickStartTopic::backup);
}

} // namespace
