/*
 * Loads every bundled help and quick-start page through HelpPages and checks their content. Each
 * page must begin with its topic header. On chosen pages the tests check step lists, shortcut
 * tables, panel spacing and block order. Across all pages they check typographic characters, other
 * platforms' terms, stray whitespace, contact links, and the error for a page that is not bundled.
 * Small helpers fetch pages, flatten every text of a page (nested panel rows included) into one
 * list and find blocks by kind, so the tests compare plain lists of strings and kinds.
 */
#include <gtest/gtest.h>

#include "workspaces/help/HelpBlockRules.h"
#include "workspaces/help/HelpPages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Reports a load failure as a test failure carrying the reader's description. It then returns an
// empty page, so the calling test goes on and fails on content rather than reading an empty
// optional.
HelpPage helpPage(HelpTopic topic)
{
    HelpPageError error;
    std::optional<HelpPage> page = HelpPages::helpPage(topic, &error);
    EXPECT_TRUE(page) << error.description().toStdString();
    return page.value_or(HelpPage{});
}

HelpPage quickStartPage(QuickStartTopic topic)
{
    HelpPageError error;
    std::optional<HelpPage> page = HelpPages::quickStartPage(topic, &error);
    EXPECT_TRUE(page) << error.description().toStdString();
    return page.value_or(HelpPage{});
}

// Help pages come first and quick-start pages after, each in allCases order.
QList<HelpPage> everyPage()
{
    QList<HelpPage> pages;
    for (HelpTopic topic : allCases<HelpTopic>())
        pages.append(helpPage(topic));
    for (QuickStartTopic topic : allCases<QuickStartTopic>())
        pages.append(quickStartPage(topic));
    return pages;
}

// Single text fields are taken only when non-empty, but steps, shortcut keys and actions are
// appended as they are, so an empty one still reaches the empty-text check. Panel rows are walked
// recursively.
void collectTexts(const HelpBlock &block, QStringList &texts)
{
    for (const QString &text : {block.title, block.subtitle, block.text, block.detail, block.label})
        if (!text.isEmpty())
            texts.append(text);
    texts.append(block.steps);
    for (const HelpShortcut &row : block.shortcuts)
        texts << row.shortcut << row.action;
    for (const HelpBlock &row : block.rows)
        collectTexts(row, texts);
}

QStringList texts(const HelpPage &page)
{
    QStringList result;
    for (const HelpBlock &block : page.blocks)
        collectTexts(block, result);
    return result;
}

QList<HelpBlockKind> kinds(const QList<HelpBlock> &blocks)
{
    QList<HelpBlockKind> result;
    for (const HelpBlock &block : blocks)
        result.append(block.kind);
    return result;
}

// Returns a pointer into page.blocks, valid only while that page lives, or nullptr when no block
// has the kind.
const HelpBlock *firstBlock(const HelpPage &page, HelpBlockKind kind)
{
    for (const HelpBlock &block : page.blocks)
        if (block.kind == kind)
            return &block;
    return nullptr;
}

TEST(BundledHelpPagesTest, EveryHelpPageBeginsWithItsTopicsHeader)
{
    for (HelpTopic topic : allCases<HelpTopic>()) {
        const HelpPage page = helpPage(topic);
        ASSERT_FALSE(page.blocks.isEmpty()) << rawValue(topic).toStdString();
        const HelpBlock &header = page.blocks.first();
        EXPECT_EQ(header.kind, HelpBlockKind::topicHeader);
        EXPECT_EQ(header.symbol, HelpTopics::symbol(topic));
        // Two topics show a header title that differs from their raw value; every other topic uses
        // its raw value as title.
        const QString expectedTitle = topic == HelpTopic::welcome     ? u"Welcome to Velorine"_s
                                      : topic == HelpTopic::importing ? u"Importing Existing Records"_s
                                                                      : rawValue(topic);
        EXPECT_EQ(header.title, expectedTitle);
    }
}

TEST(BundledHelpPagesTest, EveryQuickStartPageBeginsWithItsTopicsHeader)
{
    for (QuickStartTopic topic : allCases<QuickStartTopic>()) {
        const HelpPage page = quickStartPage(topic);
        ASSERT_FALSE(page.blocks.isEmpty());
        EXPECT_EQ(page.blocks.first().kind, HelpBlockKind::topicHeader);
        EXPECT_EQ(page.blocks.first().title, rawValue(topic));
        EXPECT_EQ(page.blocks.first().symbol, QuickStartTopics::symbol(topic));
    }
}

TEST(BundledHelpPagesTest, NumberedStepListsHaveTheirLengths)
{
    // Each pair gives a topic and the length of its first numbered-steps block.
    const QList<QPair<HelpTopic, qsizetype>> lists{
        {HelpTopic::fiap, 5}, {HelpTopic::newDatabase, 7}, {HelpTopic::support, 4}};
    QStringList firstSteps;
    for (const auto &[topic, length] : lists) {
        const HelpPage page = helpPage(topic);
        const HelpBlock *steps = firstBlock(page, HelpBlockKind::numberedSteps);
        ASSERT_NE(steps, nullptr);
        EXPECT_EQ(steps->steps.size(), length);
        firstSteps.append(steps->steps.first());
    }
    // The first step of each list is compared in the same topic order, with its exact characters.
    EXPECT_EQ(firstSteps, (QStringList{u"Review FIAP Progress."_s, u"Choose Database \u2192 Start New Database\u2026"_s,
                                       u"Open the relevant Image and check its Salon Entry History."_s}));
}

TEST(BundledHelpPagesTest, ShortcutTablesFollowTheirHeadingsWithTheirDividers)
{
    const HelpPage page = helpPage(HelpTopic::shortcuts);
    QStringList headings;
    QList<qsizetype> dividers;
    QStringList shortcuts;
    // Each shortcut table must directly follow a section heading, whose text is collected for the
    // check below.
    for (qsizetype i = 0; i < page.blocks.size(); ++i) {
        const HelpBlock &block = page.blocks.at(i);
        if (block.kind != HelpBlockKind::shortcutTable)
            continue;
        ASSERT_EQ(page.blocks.at(i - 1).kind, HelpBlockKind::sectionHeading);
        headings.append(page.blocks.at(i - 1).text);
        qsizetype count = 0;
        for (qsizetype row = 0; row < block.shortcuts.size(); ++row) {
            // hasDividerBelow leaves out the last row, so a table of n rows draws n-1 dividers.
            count += HelpBlockRules::hasDividerBelow(row, block.shortcuts.size()) ? 1 : 0;
            shortcuts.append(block.shortcuts.at(row).shortcut);
        }
        dividers.append(count);
    }
    EXPECT_EQ(headings, (QStringList{u"Navigation"_s, u"Creating Records"_s, u"Working with Records"_s,
                                     u"Database"_s, u"Help"_s}));
    // Dividers of 2, 2, 0, 0 and 0 mean tables of 3, 3, 1, 1 and 1 rows, which is the nine
    // shortcuts listed next.
    EXPECT_EQ(dividers, (QList<qsizetype>{2, 2, 0, 0, 0}));
    EXPECT_EQ(shortcuts, (QStringList{u"Ctrl+1"_s, u"Ctrl+2"_s, u"Ctrl+3"_s, u"Ctrl+N"_s, u"Ctrl+Shift+N"_s,
                                      u"Ctrl+Alt+Shift+N"_s, u"Ctrl+Shift+R"_s, u"Ctrl+Alt+B"_s, u"Ctrl+?"_s}));
}

TEST(BundledHelpPagesTest, PanelsSpaceTheirRowsTenApartExceptWelcomeAndTips)
{
    for (HelpTopic topic : allCases<HelpTopic>()) {
        // Welcome and Useful Tips space their panel rows 12 apart; every other topic uses 10.
        const int expected = topic == HelpTopic::welcome || topic == HelpTopic::tips ? 12 : 10;
        for (const HelpBlock &block : helpPage(topic).blocks) {
            if (block.kind == HelpBlockKind::panel) {
                EXPECT_EQ(block.spacing, expected) << rawValue(topic).toStdString();
            }
        }
    }
    const HelpPage welcome = helpPage(HelpTopic::welcome);
    QStringList features;
    // The first panel of the welcome page names the four features by row title, in this order.
    for (const HelpBlock &row : firstBlock(welcome, HelpBlockKind::panel)->rows)
        features.append(row.title);
    EXPECT_EQ(features, (QStringList{u"Images"_s, u"Salons"_s, u"Entries and results"_s, u"Distinctions"_s}));
}

TEST(BundledHelpPagesTest, TheFormulaBoxStandsBetweenTheCSVPanelAndThePixorooHeading)
{
    const HelpPage page = helpPage(HelpTopic::importing);
    // Blocks 3 to 5 must be panel, formula box and section heading, with the formula text at 4 and
    // the next section's heading at 5.
    EXPECT_EQ(kinds(page.blocks).mid(3, 3),
              (QList<HelpBlockKind>{HelpBlockKind::panel, HelpBlockKind::formulaBox, HelpBlockKind::sectionHeading}));
    EXPECT_EQ(page.blocks.at(4).text, u"Duplicate check: Image + Salon + Entry Class + Image Type"_s);
    EXPECT_EQ(page.blocks.at(5).text, u"Pixoroo Import"_s);
}

TEST(BundledHelpPagesTest, TheQuickStartImportPageHasItsTwelveBlocksInOrder)
{
    const HelpPage page = quickStartPage(QuickStartTopic::importing);
    using K = HelpBlockKind;
    // A section starts at index 1 and another at 7, each with a heading, a paragraph and a panel.
    // The first adds a small label, the formula box and a review paragraph; the second adds a
    // callout and a closing paragraph.
    EXPECT_EQ(kinds(page.blocks), (QList<K>{K::topicHeader, K::sectionHeading, K::paragraph, K::panel, K::smallLabel,
                                            K::formulaBox, K::paragraph, K::sectionHeading, K::paragraph, K::panel,
                                            K::callout, K::paragraph}));
    EXPECT_EQ(page.blocks.at(1).text, u"CSV Import"_s);
    EXPECT_EQ(page.blocks.at(7).text, u"Pixoroo Import"_s);
    EXPECT_EQ(page.blocks.at(5).text, u"Image + Salon + Entry Class + Image Type"_s);
    EXPECT_EQ(page.blocks.at(6).text,
              u"Rows can be reviewed as Ready, Matched, Duplicate \u2014 Skip or Needs Review before anything is imported."_s);
    // Both panels hold exactly four rows, all bullet rows.
    for (qsizetype panel : {3, 9}) {
        EXPECT_EQ(page.blocks.at(panel).rows.size(), 4);
        for (const HelpBlock &row : page.blocks.at(panel).rows)
            EXPECT_EQ(row.kind, K::bulletRow);
    }
}

TEST(BundledHelpPagesTest, GettingStartedHasFourNumberedStepsUnderItsHeadline)
{
    const HelpPage page = quickStartPage(QuickStartTopic::gettingStarted);
    // The page holds a header, one panel and a summary line. The panel has a headline and four
    // quick-start steps numbered 1 to 4 as text.
    ASSERT_EQ(page.blocks.size(), 3);
    const HelpBlock &panel = page.blocks.at(1);
    EXPECT_EQ(panel.spacing, 12);
    ASSERT_EQ(panel.rows.size(), 5);
    EXPECT_EQ(panel.rows.at(0).kind, HelpBlockKind::headline);
    EXPECT_EQ(panel.rows.at(0).text, u"The five-minute version"_s);
    for (qsizetype i = 1; i < 5; ++i) {
        EXPECT_EQ(panel.rows.at(i).kind, HelpBlockKind::quickStartStep);
        EXPECT_EQ(panel.rows.at(i).number, QString::number(i));
    }
    EXPECT_EQ(page.blocks.at(2).text, u"In short: Image \u2192 Salon \u2192 Entry \u2192 Result \u2192 Distinctions."_s);
}

TEST(BundledHelpPagesTest, QuotedTextsKeepTheirTypographicCharacters)
{
    QStringList all;
    // Texts of every page are pooled, so each expected sentence may sit on any page, but it must
    // match exactly, typographic characters included.
    for (const HelpPage &page : everyPage())
        all.append(texts(page));
    for (const QString &expected : {
             u"The usual flow is: Photograph \u2192 Salon \u2192 Entry \u2192 Result \u2192 Distinction progress."_s,
             u"Both importers follow the same safe sequence: analyse \u2192 review \u2192 back up \u2192 import."_s,
             u"Image Type \u2014 Projected Image or Print"_s,
             u"Record only definite FIAP awards \u2014 FIAP Gold, Silver, Bronze and FIAP Ribbon \u2014 as FIAP awards."_s,
             u"BPE1 \u2014 25 points"_s,
             u"BPE5 \u2014 300 points"_s,
             u"Velorine stores its working database locally on this computer."_s,
         })
        EXPECT_TRUE(all.contains(expected)) << expected.toStdString();
}

TEST(BundledHelpPagesTest, NoTextSpeaksOfAnotherPlatform)
{
    // Every text of every page must avoid the listed words and symbols, have no leading or
    // trailing whitespace and not be empty; a failure names the page.
    for (const HelpPage &page : everyPage()) {
        for (const QString &text : texts(page)) {
            for (const QString &foreign : {u"Mac"_s, u"\u2318"_s, u"\u2325"_s, u"\u21E7"_s, u"Finder"_s})
                EXPECT_FALSE(text.contains(foreign)) << page.name.toStdString() << ": " << text.toStdString();
            EXPECT_EQ(text, text.trimmed()) << page.name.toStdString();
            EXPECT_FALSE(text.isEmpty()) << page.name.toStdString();
        }
    }
}

TEST(BundledHelpPagesTest, TheSupportPageLinksBothContactRows)
{
    QList<HelpBlock> contacts;
    // Only top-level contact rows are gathered. There must be exactly two, Email then Website,
    // each with an address that contactDestination accepts as a URL.
    for (const HelpBlock &block : helpPage(HelpTopic::support).blocks)
        if (block.kind == HelpBlockKind::contactRow)
            contacts.append(block);
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_EQ(contacts.at(0).label, u"Email"_s);
    EXPECT_EQ(contacts.at(1).label, u"Website"_s);
    for (const HelpBlock &contact : contacts)
        EXPECT_TRUE(HelpBlockRules::contactDestination(contact.address)) << contact.address.toStdString();
}

TEST(BundledHelpPagesTest, APageNotBundledIsReportedByName)
{
    HelpPageError error;
    // The reported page name drops the resource prefix and the .json extension, and the message
    // says the page is missing from the build.
    EXPECT_FALSE(HelpPages::bundledPage(u":/help/pages/missing.json"_s, &error));
    EXPECT_EQ(error.page(), u"pages/missing"_s);
    EXPECT_EQ(error.description(), u"The help page “pages/missing” is missing from this build of Velorine."_s);
}

} // namespace
