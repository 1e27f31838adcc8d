/*
 * Tests HelpPageReader, which turns a page's JSON into a HelpPage or fills a HelpPageError. The
 * error names the page and, for faults inside it, the block and row. The file also tests the
 * HelpBlockRules functions for step numbers, shortcut dividers, contact links and federation tags.
 * pageWith puts the given blocks after a fixed topic header, because a page must open with one, so
 * the first block under test is block 2.
 */
#include <gtest/gtest.h>

#include "workspaces/AboutContent.h"
#include "workspaces/help/HelpBlockRules.h"
#include "workspaces/help/HelpPageReader.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const char *const header = R"({"kind": "topicHeader", "symbol": "star", "title": "PSA", "subtitle": "Sub"})";

// An empty argument yields a page holding only the header, without a trailing comma.
QByteArray pageWith(const QByteArray &blocks)
{
    return QByteArray(R"({"blocks": [)") + header + (blocks.isEmpty() ? "" : ", ") + blocks + "]}";
}

TEST(HelpPageReaderTest, ReadsEveryKindOfBlockWithItsFields)
{
    // There are eleven top-level blocks after the header, twelve in all; the five panel rows are
    // nested in the panel and are not counted.
    const QByteArray json = pageWith(R"(
        {"kind": "paragraph", "text": "Para <b>not markup</b>"},
        {"kind": "sectionHeading", "text": "Heading"},
        {"kind": "smallLabel", "text": "Label"},
        {"kind": "panel", "spacing": 12, "rows": [
            {"kind": "headline", "text": "Head"},
            {"kind": "bulletRow", "text": "Bullet"},
            {"kind": "checkRow", "text": "Check"},
            {"kind": "featureRow", "symbol": "photo", "title": "Images", "detail": "Detail"},
            {"kind": "quickStartStep", "number": "1", "title": "T", "detail": "D"}]},
        {"kind": "numberedSteps", "steps": ["One", "Two"]},
        {"kind": "callout", "symbol": "medal", "text": "Note"},
        {"kind": "formulaBox", "text": "A + B"},
        {"kind": "shortcutTable", "shortcuts": [{"shortcut": "Ctrl+1", "action": "Open Salons"}]},
        {"kind": "contactRow", "label": "Email", "contact": "supportEmail"},
        {"kind": "contactRow", "label": "Website", "contact": "website"},
        {"kind": "federationTags"})");
    HelpPageError error;
    const std::optional<HelpPage> page = HelpPageReader::read(u"pages/psa"_s, json, &error);
    ASSERT_TRUE(page) << error.description().toStdString();
    EXPECT_EQ(page->name, u"pages/psa"_s);
    ASSERT_EQ(page->blocks.size(), 12);

    const HelpBlock &first = page->blocks.at(0);
    EXPECT_EQ(first.kind, HelpBlockKind::topicHeader);
    EXPECT_EQ(first.symbol, u"star"_s);
    EXPECT_EQ(first.title, u"PSA"_s);
    EXPECT_EQ(first.subtitle, u"Sub"_s);
    // Text is kept as written; markup-like content is not interpreted.
    EXPECT_EQ(page->blocks.at(1).text, u"Para <b>not markup</b>"_s);

    const HelpBlock &panel = page->blocks.at(4);
    EXPECT_EQ(panel.spacing, 12);
    ASSERT_EQ(panel.rows.size(), 5);
    EXPECT_EQ(panel.rows.at(3).symbol, u"photo"_s);
    EXPECT_EQ(panel.rows.at(3).detail, u"Detail"_s);
    EXPECT_EQ(panel.rows.at(4).number, u"1"_s);

    EXPECT_EQ(page->blocks.at(5).steps, (QStringList{u"One"_s, u"Two"_s}));
    EXPECT_EQ(page->blocks.at(8).shortcuts, (QList<HelpShortcut>{{u"Ctrl+1"_s, u"Open Salons"_s}}));

    // The contact rows give the About window's addresses: a mail link showing the address, and
    // the website shown by its domain name.
    const HelpBlock &email = page->blocks.at(9);
    EXPECT_EQ(email.label, u"Email"_s);
    EXPECT_EQ(email.address, u"mailto:"_s + AboutContent::supportEmail);
    EXPECT_EQ(email.text, AboutContent::supportEmail);
    const HelpBlock &website = page->blocks.at(10);
    EXPECT_EQ(website.address, AboutContent::websiteURL);
    EXPECT_EQ(website.text, AboutContent::websiteDisplayName);
    EXPECT_EQ(page->blocks.at(11).kind, HelpBlockKind::federationTags);
}

// One malformed page: the location the error should name, and the problem text that ends up inside
// the full description.
struct FaultCase {
    const char *name;
    QByteArray json;
    QString block;
    QString problem;
};

TEST(HelpPageReaderTest, NamesThePageAndTheBlockOfEveryFault)
{
    // Blocks and rows are counted from 1, header included, so the first test block is block 2 and
    // a bad second row in it is "block 2, row 2". Fields are checked per kind for being missing,
    // unknown or of the wrong type. Spacing must be a whole number from 0 to 100, and row kinds
    // are rejected outside a panel and page kinds inside one.
    const QList<FaultCase> cases{
        {"unknown kind", pageWith(R"({"kind": "table", "text": "x"})"), u"block 2"_s,
         u"the block kind “table” is unknown"_s},
        {"no kind", pageWith(R"({"text": "x"})"), u"block 2"_s, u"the field “kind” is missing"_s},
        {"missing field", pageWith(R"({"kind": "callout", "text": "x"})"), u"block 2"_s,
         u"the field “symbol” is missing"_s},
        {"misspelt field", pageWith(R"({"kind": "paragraph", "txt": "x"})"), u"block 2"_s,
         u"a “paragraph” takes no field “txt”"_s},
        {"number for text", pageWith(R"({"kind": "paragraph", "text": 3})"), u"block 2"_s,
         u"the field “text” is not a text"_s},
        {"fractional spacing", pageWith(R"({"kind": "panel", "spacing": 2.5, "rows": []})"), u"block 2"_s,
         u"the field “spacing” is not a whole number from 0 to 100"_s},
        {"missing row field",
         pageWith(R"({"kind": "panel", "spacing": 10, "rows": [{"kind": "bulletRow", "text": "a"},
                                                               {"kind": "featureRow", "symbol": "s", "title": "t"}]})"),
         u"block 2, row 2"_s, u"the field “detail” is missing"_s},
        {"row on the page", pageWith(R"({"kind": "bulletRow", "text": "a"})"), u"block 2"_s,
         u"a “bulletRow” stands only in a panel"_s},
        {"paragraph in a panel",
         pageWith(R"({"kind": "panel", "spacing": 10, "rows": [{"kind": "paragraph", "text": "a"}]})"),
         u"block 2, row 1"_s, u"a “paragraph” cannot stand in a panel"_s},
        {"step that is no text", pageWith(R"({"kind": "numberedSteps", "steps": ["a", 2]})"), u"block 2"_s,
         u"the field “steps” is not a list of texts"_s},
        {"shortcut without action", pageWith(R"({"kind": "shortcutTable", "shortcuts": [{"shortcut": "Ctrl+1"}]})"),
         u"block 2"_s, u"the field “shortcuts” is not a list of objects with a “shortcut” and an “action”"_s},
        {"unknown contact", pageWith(R"({"kind": "contactRow", "label": "Fax", "contact": "fax"})"), u"block 2"_s,
         u"the contact “fax” is unknown; “supportEmail” or “website” is expected"_s},
        {"no header first", R"({"blocks": [{"kind": "paragraph", "text": "a"}]})", u"block 1"_s,
         u"a page begins with a topic header"_s},
    };
    for (const FaultCase &test : cases) {
        HelpPageError error;
        EXPECT_FALSE(HelpPageReader::read(u"pages/psa"_s, test.json, &error)) << test.name;
        EXPECT_EQ(error.page(), u"pages/psa"_s) << test.name;
        EXPECT_EQ(error.block(), test.block) << test.name;
        // The full message is built from page name, location and problem, and ends with a full
        // stop.
        EXPECT_EQ(error.description(),
                  u"The help page “pages/psa” has a fault in "_s + test.block + u": "_s + test.problem + u"."_s)
            << test.name;
    }
}

TEST(HelpPageReaderTest, RefusesTextsThatAreNoPage)
{
    // Invalid JSON, a top-level array, a page with no blocks, an extra page field and empty input
    // are all refused as unreadable, with no block named.
    for (const QByteArray &json : {QByteArray("{\"blocks\": [}"), QByteArray("[]"), QByteArray("{\"blocks\": []}"),
                                   QByteArray("{\"blocks\": [], \"title\": \"x\"}"), QByteArray()}) {
        HelpPageError error;
        EXPECT_FALSE(HelpPageReader::read(u"pages/psa"_s, json, &error)) << json.toStdString();
        EXPECT_TRUE(error.description().startsWith(u"The help page “pages/psa” cannot be read: "_s))
            << error.description().toStdString();
        EXPECT_TRUE(error.block().isEmpty());
    }
}

TEST(HelpBlockRulesTest, NumbersStepsFromOneAndDividesAllButTheLastShortcutRow)
{
    QStringList numbers;
    // Indexes are 0-based and shown 1-based: index 0 reads 1 and index 6 reads 7.
    for (qsizetype i = 0; i < 7; ++i)
        numbers.append(HelpBlockRules::stepNumberText(i));
    EXPECT_EQ(numbers, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));

    // A divider follows every row but the last: of three rows, rows 0 and 1 get one and row 2 does
    // not; a single row gets none.
    EXPECT_FALSE(HelpBlockRules::hasDividerBelow(0, 1));
    EXPECT_TRUE(HelpBlockRules::hasDividerBelow(0, 3));
    EXPECT_TRUE(HelpBlockRules::hasDividerBelow(1, 3));
    EXPECT_FALSE(HelpBlockRules::hasDividerBelow(2, 3));
}

TEST(HelpBlockRulesTest, LinksOnlyAddressesThatAreURLs)
{
    EXPECT_EQ(HelpBlockRules::contactDestination(u"mailto:support@velorine.example"_s),
              QUrl(u"mailto:support@velorine.example"_s));
    EXPECT_EQ(HelpBlockRules::contactDestination(u"https://velorine.example"_s), QUrl(u"https://velorine.example"_s));
    // An empty string, a bare mail address, a bare domain and an address containing a space give
    // no destination; only the two schemed addresses above are linked.
    for (const QString &address : {QString(), u"support@velorine.example"_s, u"velorine.example"_s, u"http://exa mple.com"_s})
        EXPECT_EQ(HelpBlockRules::contactDestination(address), std::nullopt) << address.toStdString();
}

TEST(HelpBlockRulesTest, ListsTheFederationTagsFromFIAPToUKICPG)
{
    // The tags come in this fixed order.
    EXPECT_EQ(HelpBlockRules::federationTags(),
              (QStringList{u"FIAP"_s, u"PSA"_s, u"IAAP"_s, u"GPU"_s, u"BPE"_s, u"UKICPG"_s}));
}

} // namespace
