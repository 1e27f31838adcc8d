/*
 * Checks how help pages and their block widgets are laid out and what they show. The fixture shows
 * a page in a real window at a chosen size and waits until it is exposed, so widths, heights and
 * heightForWidth are read from widgets that have been laid out. everyPage gathers the help pages
 * and the quick-start pages, so the wrapping and plain-text rules are checked across all of them.
 * The remaining tests build single blocks (bullet rows, contact rows, numbered steps, tags)
 * straight from HelpBlockWidgets and find their child labels by object name.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include "app/VelorineCommands.h"
#include "help/HelpBlockWidgets.h"
#include "help/HelpPageView.h"
#include "platform/TextStyle.h"
#include "platform/WrappingText.h"
#include "ui/UiTestSupport.h"
#include "workspaces/help/HelpPages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds each help page, then each quick-start page, in allCases order; each result is
// dereferenced directly, so every topic must yield a page, and the shared error object is never
// read.
QList<HelpPage> everyPage()
{
    QList<HelpPage> pages;
    HelpPageError error;
    for (HelpTopic topic : allCases<HelpTopic>())
        pages.append(*HelpPages::helpPage(topic, &error));
    for (QuickStartTopic topic : allCases<QuickStartTopic>())
        pages.append(*HelpPages::quickStartPage(topic, &error));
    return pages;
}

// Collects the texts of every descendant QLabel with this object name, in findChildren order; the
// shortcut test pairs two such lists by index, so key labels and action labels must be found in
// matching order.
QStringList labelTexts(const QWidget *root, const QString &objectName)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>(objectName))
        texts.append(label->text());
    return texts;
}

class HelpPageViewTest : public ::testing::Test
{
protected:
    // The argument 760 is what TheColumnStopsAtItsMaximumWidth expects as the column's width once
    // the window is wide enough.
    HelpPageView view{760};

    // The page is set before the resize and show, and the exposure wait plus a short qWait let the
    // layout settle, so the geometry read afterwards is final; an ASSERT failure here returns only
    // from this helper.
    void show(const HelpPage &page, QSize size)
    {
        view.showPage(page, {});
        view.resize(size);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(10);
    }
    // The 700 by 600 default suits tests that need a laid-out page but not a particular size.
    void showHelp(HelpTopic topic, QSize size = QSize(700, 600))
    {
        HelpPageError error;
        show(*HelpPages::helpPage(topic, &error), size);
    }
};

// At 520 wide the column fills the viewport less padding on both sides, and no text may be cut: a
// wrapping label or paragraph must be at least as tall as heightForWidth at its own width, and a
// label's right edge must not pass the column's.
TEST_F(HelpPageViewTest, EveryTextWrapsAndIsNeverCutInANarrowColumn)
{
    for (const HelpPage &page : everyPage()) {
        show(page, QSize(520, 500));
        QWidget *column = view.pageColumn();
        // With horizontal padding p, the column is the viewport width minus 2p, so at this size it
        // is still below its maximum.
        EXPECT_EQ(column->width(), view.viewport()->width() - 2 * HelpPageView::horizontalPadding)
            << page.name.toStdString();
        for (QLabel *label : column->findChildren<QLabel *>()) {
            // Only visible word-wrapping labels change height with width, so only those are
            // measured.
            if (!label->isVisible() || !label->wordWrap())
                continue;
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << label->text().toStdString();
            // Maps the label's top-right corner into column coordinates, so the check holds
            // however deeply the label is nested.
            EXPECT_LE(label->mapTo(column, QPoint(label->width(), 0)).x(), column->width())
                << label->text().toStdString();
        }
        for (WrappingText *paragraph : column->findChildren<WrappingText *>())
            EXPECT_GE(paragraph->height(), paragraph->heightForWidth(paragraph->width()))
                << paragraph->text().toStdString();
    }
}

TEST_F(HelpPageViewTest, TheColumnStopsAtItsMaximumWidthWithItsBlocks22Apart)
{
    // At 1400 wide the column stops at 760 and sits at the padding offset from the content
    // widget's top-left corner, not centred in the extra space.
    showHelp(HelpTopic::welcome, QSize(1400, 800));
    QWidget *column = view.pageColumn();
    EXPECT_EQ(column->width(), 760);
    EXPECT_EQ(column->mapTo(view.widget(), QPoint(0, 0)),
              QPoint(HelpPageView::horizontalPadding, HelpPageView::verticalPadding));
    // The column's direct children are the page's blocks; the welcome page must have six.
    const QList<QWidget *> blocks = column->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(blocks.size(), 6);
    for (qsizetype i = 1; i < blocks.size(); ++i)
        EXPECT_EQ(blocks.at(i)->y() - blocks.at(i - 1)->geometry().bottom() - 1, HelpPageView::blockSpacing);
}

// Labels that show a pixmap and contact values are exempt; every other label must use PlainText,
// so any markup in page text appears literally.
TEST_F(HelpPageViewTest, EveryTextIsPlainExceptTheContactLinks)
{
    for (const HelpPage &page : everyPage()) {
        show(page, QSize(700, 500));
        for (QLabel *label : view.pageColumn()->findChildren<QLabel *>()) {
            if (label->pixmap().isNull() && label->objectName() != u"contactValue"_s) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
            }
        }
    }
}

// Cross-checks each shortcut table against the commands the menus use, then checks the column
// width of the key labels and that the dividers are actually drawn.
TEST_F(HelpPageViewTest, ShortcutTablesShowTheMenuShortcutsWithTheirDividers)
{
    showHelp(HelpTopic::shortcuts);
    TestServices app;
    QMenuBar menuBar;
    // Builds the application's commands on a throwaway menu bar, so the expected shortcuts come
    // from the same QActions the menus carry.
    VelorineCommands commands(app.services(), &menuBar);
    // Every action label the tables show must appear here; value() gives an empty string for any
    // other label, and that empty string is then looked up as a command identifier.
    const QHash<QString, QString> actionOf{
        {u"Open Salons"_s, u"view.salons"_s},
        {u"Open Images"_s, u"view.images"_s},
        {u"Open Distinctions"_s, u"view.distinctions"_s},
        {u"New Image"_s, u"file.newImage"_s},
        {u"New Salon"_s, u"file.newSalon"_s},
        {u"Create from Existing Salon"_s, u"file.duplicateSalon"_s},
        {u"Rename Master Image"_s, u"image.rename"_s},
        {u"Back Up Database"_s, u"database.backUp"_s},
        {u"Open Velorine Help"_s, u"help.help"_s},
    };

    QList<int> dividers;
    int rows = 0;
    for (QWidget *table : view.pageColumn()->findChildren<QWidget *>(u"shortcutTable"_s)) {
        // Records one divider count per table, in table order, which is later compared with {2, 2,
        // 0, 0, 0}: five tables, of which only the first two have dividers.
        dividers.append(int(table->findChildren<QWidget *>(u"divider"_s).size()));
        const QStringList keys = labelTexts(table, u"shortcut"_s);
        const QStringList actions = labelTexts(table, u"action"_s);
        ASSERT_EQ(keys.size(), actions.size());
        int longest = 0;
        for (qsizetype i = 0; i < keys.size(); ++i) {
            ++rows;
            QAction *action = commands.action(actionOf.value(actions.at(i)));
            ASSERT_TRUE(action) << actions.at(i).toStdString();
            // NativeText is the platform's own rendering of the key sequence, which is what the
            // table is expected to show.
            EXPECT_EQ(keys.at(i), action->shortcut().toString(QKeySequence::NativeText));
            // Tracks the widest key text in the table's shortcut font, used as the lower bound for
            // every key label's width.
            longest = qMax(longest, QFontMetrics(table->findChild<QLabel *>(u"shortcut"_s)->font()).horizontalAdvance(keys.at(i)));
        }
        for (QLabel *key : table->findChildren<QLabel *>(u"shortcut"_s)) {
            // Each key label is at least 82 pixels wide, or as wide as the widest key if that is
            // larger, so all keys in a table line up in one column.
            EXPECT_GE(key->width(), qMax(82, longest));
            EXPECT_TRUE(key->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
    }
    // Nine rows across all the tables, one for each entry in the map.
    EXPECT_EQ(rows, 9);
    EXPECT_EQ(dividers, (QList<int>{2, 2, 0, 0, 0}));

    // A divider is drawn: its line of pixels differs from the table's background beside it.
    QWidget *table = view.pageColumn()->findChild<QWidget *>(u"shortcutTable"_s);
    ASSERT_TRUE(table);
    QWidget *divider = table->findChild<QWidget *>(u"divider"_s);
    ASSERT_TRUE(divider);
    // If the divider were not painted, the pixel at its centre and the pixel three rows above
    // would both be the table's background.
    const QImage pixels = table->grab().toImage();
    const QPoint middle = divider->mapTo(table, QPoint(divider->width() / 2, divider->height() / 2));
    const QPoint above = middle - QPoint(0, 3);
    EXPECT_NE(pixels.pixelColor(middle), pixels.pixelColor(above));
}

TEST(HelpBlockWidgetsTest, ABulletIsASmallDotCentredOnTheFirstLine)
{
    QWidget *row = HelpBlockWidgets::bulletRow(u"A bullet long enough to wrap onto a second line of the column"_s);
    // Sized to 300 wide at its own height for that width, so the long text wraps onto a second
    // line.
    row->resize(300, row->heightForWidth(300));
    QLabel *dot = row->findChild<QLabel *>(u"symbol"_s);
    ASSERT_TRUE(dot);
    // The drawn dot, not its box: the span of its visible pixels.
    const QImage image = dot->pixmap().toImage();
    // left starts past the last column and right before the first, so each opaque pixel narrows
    // the span; if none is found, right − left + 1 is at most 0 and the range check fails.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Only pixels more than half opaque count as the dot, which leaves out the faint
            // anti-aliased rim.
            if (image.pixelColor(x, y).alphaF() > 0.5) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    // In the device-independent pixels the dot is drawn in.
    const qreal diameter = (right - left + 1) / dot->pixmap().devicePixelRatio();
    EXPECT_GE(diameter, 4);
    EXPECT_LE(diameter, 7);
    // It sits in a box one line of body text high, beside the first line.
    EXPECT_EQ(dot->height(), QFontMetrics(TextStyles::font(TextStyle::body)).height());
    delete row;
}

// The support page's two contact values are rich-text links that open externally, each with its
// destination in a property; a row built from a value that is not a URL stays plain, shows its
// markup literally and uses the secondary text colour.
TEST_F(HelpPageViewTest, ContactRowsLinkValidAddressesAndShowOthersAsSecondaryText)
{
    showHelp(HelpTopic::support);
    const QList<QLabel *> values = view.pageColumn()->findChildren<QLabel *>(u"contactValue"_s);
    ASSERT_EQ(values.size(), 2);
    for (QLabel *value : values) {
        EXPECT_EQ(value->textFormat(), Qt::RichText);
        EXPECT_TRUE(value->openExternalLinks());
        EXPECT_TRUE(value->text().contains(u"<a href="_s));
    }
    EXPECT_EQ(values.at(0)->property("destination").toUrl(), QUrl(u"mailto:support@velorine.example"_s));
    EXPECT_TRUE(values.at(0)->text().contains(u">support@velorine.example</a>"_s));
    EXPECT_EQ(values.at(1)->property("destination").toUrl(), QUrl(u"https://velorine.example"_s));
    EXPECT_TRUE(values.at(1)->text().contains(u">velorine.example</a>"_s));

    // The destination "not a url" does not yield a link, and the display text has tags that must
    // not be rendered as bold.
    std::unique_ptr<QWidget> plain(HelpBlockWidgets::contactRow(u"Email"_s, u"not a url"_s, u"<b>someone</b>"_s));
    auto *value = plain->findChild<QLabel *>(u"contactValue"_s);
    EXPECT_EQ(value->textFormat(), Qt::PlainText);
    EXPECT_EQ(value->text(), u"<b>someone</b>"_s);
    // The secondary colour is derived from the application palette, the same way the row is
    // expected to derive it.
    EXPECT_EQ(value->palette().color(QPalette::WindowText),
              TextStyles::color(TextColor::secondary, QApplication::palette()));
}

// Steps are numbered from 1 in the order given, and the tags appear in a fixed order.
TEST(HelpBlockWidgetsTest, NumbersStepsAndTagsInOrder)
{
    std::unique_ptr<QWidget> steps(HelpBlockWidgets::numberedSteps(
        {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}));
    QStringList numbers;
    for (QWidget *circle : steps->findChildren<QWidget *>(u"stepNumber"_s))
        numbers.append(circle->findChild<QLabel *>()->text());
    EXPECT_EQ(numbers, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));

    std::unique_ptr<QWidget> tags(HelpBlockWidgets::federationTags());
    QStringList names;
    for (QWidget *tag : tags->findChildren<QWidget *>(u"federationTag"_s))
        names.append(tag->findChild<QLabel *>()->text());
    EXPECT_EQ(names, (QStringList{u"FIAP"_s, u"PSA"_s, u"IAAP"_s, u"GPU"_s, u"BPE"_s, u"UKICPG"_s}));
}

} // namespace
