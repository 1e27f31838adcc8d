/*
 * Tests the list of help topics and their search, then HelpViewState, which holds the search text,
 * the topics it filters, the selected topic and the topic displayed. A query is split on any
 * whitespace into terms. A topic is kept only when each term occurs, ignoring case, as a substring
 * of its title or of a keyword. The state tests show how the selection follows typing: it moves
 * when the selected topic drops out, goes empty when nothing matches, and is not restored when the
 * search is cleared.
 */
#include <gtest/gtest.h>

#include "workspaces/help/HelpTopic.h"
#include "workspaces/help/HelpViewState.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Raw values are the sidebar titles, so results can be compared as strings.
QStringList titles(const QList<HelpTopic> &topics)
{
    QStringList result;
    for (HelpTopic topic : topics)
        result.append(rawValue(topic));
    return result;
}

QStringList allTitles()
{
    return titles(allCases<HelpTopic>());
}

TEST(HelpTopicTest, ListsTheNineteenTopicsInSidebarOrderWithTheirSymbols)
{
    const QList<QPair<QString, QString>> expected{
        {u"Welcome"_s, u"camera"_s},
        {u"Images"_s, u"photo.on.rectangle"_s},
        {u"Salons"_s, u"building.2"_s},
        {u"Entries & Results"_s, u"list.bullet.rectangle"_s},
        {u"Importing Records"_s, u"square.and.arrow.down"_s},
        {u"Distinctions"_s, u"medal"_s},
        {u"FIAP"_s, u"globe.europe.africa"_s},
        {u"PSA"_s, u"star"_s},
        {u"IAAP"_s, u"rosette"_s},
        {u"GPU"_s, u"crown"_s},
        {u"BPE"_s, u"camera.aperture"_s},
        {u"UKICPG"_s, u"flag"_s},
        {u"Applications & Reports"_s, u"doc.text"_s},
        {u"Backup & Restore"_s, u"externaldrive.badge.timemachine"_s},
        {u"Starting a New Database"_s, u"doc.badge.plus"_s},
        {u"Settings"_s, u"gearshape"_s},
        {u"Useful Tips"_s, u"lightbulb"_s},
        {u"Keyboard Shortcuts"_s, u"keyboard"_s},
        {u"Help & Support"_s, u"questionmark.circle"_s},
    };
    const QList<HelpTopic> &topics = allCases<HelpTopic>();
    // There are exactly nineteen topics, and each title also parses back to the same topic.
    ASSERT_EQ(topics.size(), expected.size());
    for (qsizetype i = 0; i < topics.size(); ++i) {
        EXPECT_EQ(rawValue(topics.at(i)), expected.at(i).first);
        EXPECT_EQ(HelpTopics::symbol(topics.at(i)), expected.at(i).second) << rawValue(topics.at(i)).toStdString();
        EXPECT_EQ(fromRawValue<HelpTopic>(expected.at(i).first), topics.at(i));
    }
}

TEST(HelpTopicTest, KeepsKeywordsAsListedButSearchesThemLowerCased)
{
    // Keywords keep their mixed case as listed, yet matching ignores case, so both AFIAP and efiap
    // find the FIAP topic.
    EXPECT_EQ(HelpTopics::keywords(HelpTopic::fiap).mid(0, 3), (QStringList{u"fiap"_s, u"afIAP"_s, u"efiAP"_s}));
    EXPECT_EQ(HelpTopics::keywords(HelpTopic::support).size(), 8);
    EXPECT_TRUE(HelpTopics::matches(HelpTopic::fiap, u"AFIAP"_s));
    EXPECT_TRUE(HelpTopics::matches(HelpTopic::fiap, u"efiap"_s));
}

struct SearchCase {
    const char *query;
    QStringList expected;
};

TEST(HelpTopicTest, FiltersTopicsByEveryTermOfTheQuery)
{
    // "port" matching three topics shows that terms match inside words. The two crown/points
    // queries show that term order does not matter.
    const QList<SearchCase> cases{
        {"backup",
         {u"Importing Records"_s, u"Backup & Restore"_s, u"Starting a New Database"_s, u"Useful Tips"_s,
          u"Keyboard Shortcuts"_s}},
        {"crown points", {u"GPU"_s, u"BPE"_s}},
        {"points crown", {u"GPU"_s, u"BPE"_s}},
        {"fiap", {u"Distinctions"_s, u"FIAP"_s, u"Applications & Reports"_s}},
        {"port", {u"Importing Records"_s, u"Applications & Reports"_s, u"Help & Support"_s}},
        {"CSV", {u"Importing Records"_s}},
        {"x", {u"Salons"_s, u"Importing Records"_s, u"Help & Support"_s}},
        {"xyz", {}},
        // Title words count as much as keywords; punctuation is an ordinary character.
        {"useful tips", {u"Useful Tips"_s}},
        {"& re", {u"Entries & Results"_s, u"Applications & Reports"_s, u"Backup & Restore"_s}},
        // Terms separated by tabs, line breaks or other Unicode spaces.
        {"crown\tpoints", {u"GPU"_s, u"BPE"_s}},
        {"crown\n points ", {u"GPU"_s, u"BPE"_s}},
        {"crown\u3000points", {u"GPU"_s, u"BPE"_s}},
        // Accents are not folded.
        {"s\u00e9lon", {}},
    };
    for (const SearchCase &test : cases) {
        const QString query = QString::fromUtf8(test.query);
        EXPECT_EQ(titles(HelpTopics::filteredTopics(query)), test.expected) << test.query;
    }
}

TEST(HelpTopicTest, AQueryWithoutTermsMatchesEveryTopic)
{
    // The null string, spaces, a tab with a line break, and another Unicode space all yield no
    // terms, so every topic is listed in order.
    for (const QString &query : {QString(), u"   "_s, u"\t\n"_s, u"\u2003"_s})
        EXPECT_EQ(titles(HelpTopics::filteredTopics(query)), allTitles());
}

class HelpViewStateTest : public ::testing::Test
{
protected:
    HelpViewState state;

    // Sets every prefix of the text in turn, as if typed key by key, so the selection rules run
    // after each letter.
    void type(const QString &text)
    {
        for (qsizetype i = 1; i <= text.size(); ++i)
            state.setSearchText(text.left(i));
    }
    QString selectedTitle() const
    {
        // Returns a marker text when nothing is selected so the result fits in a string list.
        return state.selectedTopic() ? rawValue(*state.selectedTopic()) : u"(none)"_s;
    }
};

TEST_F(HelpViewStateTest, OpensOnWelcomeWithEveryTopicListed)
{
    EXPECT_EQ(state.selectedTopic(), HelpTopic::welcome);
    EXPECT_EQ(state.searchText(), QString());
    EXPECT_EQ(titles(state.filteredTopics()), allTitles());
    EXPECT_EQ(state.displayedTopic(), HelpTopic::welcome);
}

TEST_F(HelpViewStateTest, TypingBackupLetterByLetterMovesTheSelectionUntilItMatches)
{
    QStringList seen;
    // Welcome drops out at "b" and the selection moves to Images. At "ba" it moves to Importing
    // Records, which matches every longer prefix and so stays.
    for (const QString &text : {u"b"_s, u"ba"_s, u"bac"_s, u"back"_s, u"backu"_s, u"backup"_s}) {
        state.setSearchText(text);
        seen.append(selectedTitle());
    }
    EXPECT_EQ(seen, (QStringList{u"Images"_s, u"Importing Records"_s, u"Importing Records"_s,
                                 u"Importing Records"_s, u"Importing Records"_s, u"Importing Records"_s}));
    EXPECT_EQ(state.displayedTopic(), HelpTopic::importing);
}

TEST_F(HelpViewStateTest, AQueryMatchingNothingEmptiesTheSelectionUntilTheUserChoosesARow)
{
    type(u"xyz"_s);
    EXPECT_TRUE(state.filteredTopics().isEmpty());
    EXPECT_EQ(state.selectedTopic(), std::nullopt);
    // With no selection the displayed topic stays Welcome.
    EXPECT_EQ(state.displayedTopic(), HelpTopic::welcome);

    state.setSearchText(u"xy"_s);
    state.setSearchText(u"x"_s);
    EXPECT_EQ(titles(state.filteredTopics()), (QStringList{u"Salons"_s, u"Importing Records"_s, u"Help & Support"_s}));
    // Widening the query back to some matches does not pick a topic by itself; only select() does.
    EXPECT_EQ(state.selectedTopic(), std::nullopt);
    EXPECT_EQ(state.displayedTopic(), HelpTopic::welcome);

    state.select(HelpTopic::support);
    EXPECT_EQ(state.displayedTopic(), HelpTopic::support);
}

TEST_F(HelpViewStateTest, SpacesClearingAndFurtherLettersKeepAMatchingSelection)
{
    state.select(HelpTopic::gpu);
    // Whitespace gives no terms, so all 19 topics are listed and GPU stays selected.
    state.setSearchText(u"   "_s);
    EXPECT_EQ(state.selectedTopic(), HelpTopic::gpu);
    EXPECT_EQ(state.filteredTopics().size(), 19);

    // GPU matches every prefix of "crown points", so typing never moves the selection.
    type(u"crown points"_s);
    EXPECT_EQ(state.selectedTopic(), HelpTopic::gpu);

    state.setSearchText(QString());
    EXPECT_EQ(state.selectedTopic(), HelpTopic::gpu);
    EXPECT_EQ(state.filteredTopics().size(), 19);
}

TEST_F(HelpViewStateTest, ClearingTheSearchDoesNotRestoreALostSelection)
{
    type(u"xyz"_s);
    // A selection lost to a query that matched nothing stays empty after the search is cleared.
    state.setSearchText(QString());
    EXPECT_EQ(state.selectedTopic(), std::nullopt);
    EXPECT_EQ(state.filteredTopics().size(), 19);
}

} // namespace
