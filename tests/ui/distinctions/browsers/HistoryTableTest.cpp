#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include "distinctions/browsers/HistoryRowDelegate.h"
#include "distinctions/browsers/HistoryTable.h"
#include "ui/KeyboardSupport.h"

namespace {

QList<int> widths(const QList<std::pair<int, int>> &spans)
{
    QList<int> result;
    for (const auto &span : spans)
        result.append(span.second);
    return result;
}

TEST(HistoryTableTest, ColumnsShrinkFromIdealTowardsMinimumLastColumnLastAndTheRestGoesToTheLastOrFlexibleColumn)
{
    // Padding 8 on each side and 12 between columns: 2 columns cost 28 points besides their widths.
    const HistoryRowDelegate bounded({{QStringLiteral("Image"), 220, 160}, {QStringLiteral("Message"), 520, 280}}, 8, 5, true);
    const struct
    {
        int rowWidth;
        QList<int> widths;
    } cases[] = {
        {740 + 28, {220, 520}},        // exactly the ideal widths
        {900 + 28, {220, 680}},        // room to spare widens the last column
        {(160 + 280) + 28, {160, 280}}, // the minimums
        {680 + 28, {160, 520}},        // the first column gives way before the last
        {590 + 28, {160, 430}},        // then the last column, towards its minimum
        {400 + 28, {120, 280}},        // below the minimums only the columns before the last shrink
        {300, {40, 280}},              // and never below 40
    };
    for (const auto &c : cases)
        EXPECT_EQ(widths(bounded.columnSpans(c.rowWidth)), c.widths) << c.rowWidth;

    // The excluded records of the FIAP review: the Reason column stays inside the row, whole at its
    // minimum, when the row is narrower than every minimum (622 with padding and spacing).
    const HistoryRowDelegate excluded({{QStringLiteral("Salon"), 250, 180},
                                       {QStringLiteral("Date"), 115, 90},
                                       {QStringLiteral("Status"), 145, 110},
                                       {QStringLiteral("Reason"), 320, 190}},
                                      8, 5, true);
    const struct
    {
        int rowWidth;
        QList<int> widths;
    } narrow[] = {
        {830 + 52, {250, 115, 145, 320}},
        {700 + 52, {180, 90, 110, 320}},
        {585, {143, 90, 110, 190}},
        {480, {79, 79, 80, 190}},  // the widest give way first
    };
    for (const auto &c : narrow) {
        const QList<std::pair<int, int>> spans = excluded.columnSpans(c.rowWidth);
        EXPECT_EQ(widths(spans), c.widths) << c.rowWidth;
        if (c.rowWidth >= 585) {
            EXPECT_LE(spans.back().first + spans.back().second, c.rowWidth - 8) << c.rowWidth;
        }
    }

    // A column without an ideal width takes what is left; fixed columns keep their width.
    const HistoryRowDelegate flexible({{QStringLiteral("Salon"), 0}, {QStringLiteral("Date"), 95}}, 10, 6, true);
    EXPECT_EQ(widths(flexible.columnSpans(500)), (QList<int>{500 - 20 - 12 - 95, 95}));
    EXPECT_EQ(flexible.columnSpans(500).front().first, 10);
    EXPECT_EQ(flexible.columnSpans(500).back().first, 10 + 373 + 12);

    // Columns with minimums give way to leave the flexible column (a salon's name) a fair width of
    // 160 before they keep their ideal widths, the last column last.
    const HistoryRowDelegate league({{QStringLiteral("Salon"), 0},
                                     {QStringLiteral("Patronage"), 112, 80},
                                     {QStringLiteral("Date"), 104, 96},
                                     {QStringLiteral("Status"), 132, 100}},
                                    10, 7, true);
    const struct
    {
        int rowWidth;
        QList<int> widths;
    } leagueCases[] = {
        {700, {644 - 348, 112, 104, 132}}, // room for every ideal width
        {20 + 36 + 348 + 160, {160, 112, 104, 132}},
        {500, {160, 80, 96, 108}},         // 444 inside: the others shrink, the last column last
        {400, {68, 80, 96, 100}},          // below every minimum the flexible column takes what is left
    };
    for (const auto &c : leagueCases)
        EXPECT_EQ(widths(league.columnSpans(c.rowWidth)), c.widths) << c.rowWidth;
}

TEST(HistoryTableTest, TitlesStandOverTheirCellsAndCaptionsMakeTallerRows)
{
    HistoryTable table({{QStringLiteral("Image"), 220, 160}, {QStringLiteral("Severity"), 105, 85}, {QStringLiteral("Message"), 520, 280}},
                       HistoryTable::Style{});
    table.resize(700, 300);
    table.show();
    table.setRows({{QStringLiteral("Zebra"), QStringLiteral("Warning"), QStringLiteral("Short title")},
                   {QStringLiteral("Apple"), QStringLiteral("Error"), QStringLiteral("No country")}},
                  QStringLiteral("Double-click to open this image"), {QStringLiteral("First detail"), QString()});
    QCoreApplication::processEvents();
    EXPECT_EQ(table.caption(0), QStringLiteral("First detail"));
    EXPECT_TRUE(table.caption(1).isEmpty());
    QListView *list = table.list();
    EXPECT_GT(list->visualRect(list->model()->index(0, 0)).height(), list->visualRect(list->model()->index(1, 0)).height());

    const QList<std::pair<int, int>> spans = table.columnSpans();
    const QList<QLabel *> titles = table.findChildren<QLabel *>();
    for (const QString &name : {QStringLiteral("Image"), QStringLiteral("Severity"), QStringLiteral("Message")}) {
        const auto title = std::find_if(titles.begin(), titles.end(), [&](QLabel *label) { return label->text() == name; });
        ASSERT_NE(title, titles.end());
        const int column = name == QStringLiteral("Image") ? 0 : name == QStringLiteral("Severity") ? 1 : 2;
        EXPECT_EQ((*title)->width(), spans[column].second) << name.toStdString();
        EXPECT_EQ((*title)->mapTo(&table, QPoint()).x(), list->viewport()->mapTo(&table, QPoint(spans[column].first, 0)).x())
            << name.toStdString();
    }
}

TEST(HistoryTableTest, TheContextMenuReportsTheRowUnderThePointerOnlyWhenTheTableHasAnAction)
{
    HistoryTable table({{QStringLiteral("Salon"), 0}, {QStringLiteral("Date"), 95}}, HistoryTable::Style{});
    table.resize(400, 200);
    table.show();
    table.setRows({{QStringLiteral("Alder"), QStringLiteral("—")}, {QStringLiteral("Birch"), QStringLiteral("01/02/2025")}},
                  QString());
    QCoreApplication::processEvents();
    QSignalSpy chosen(&table, &HistoryTable::rowContextActionTriggered);
    QListView *list = table.list();
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();

    QStringList menuItems;
    const auto requestMenu = [&] {
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    menuItems << action->text();
                menu->actions().front()->trigger();
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, second, list->viewport()->mapToGlobal(second));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QCoreApplication::processEvents();
    };

    requestMenu();
    EXPECT_TRUE(menuItems.isEmpty());
    EXPECT_EQ(chosen.count(), 0);

    table.setRowContextAction(QStringLiteral("Show in Salon"), QStringLiteral("arrow.right.circle"));
    requestMenu();
    EXPECT_EQ(menuItems, QStringList{QStringLiteral("Show in Salon")});
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.front().front().toInt(), 1);
}

TEST(HistoryTableTest, AnEmptyHistoryShowsItsEmptyTextInPlaceOfTheRows)
{
    HistoryTable table({{QStringLiteral("Salon"), 0}, {QStringLiteral("Date"), 95}}, HistoryTable::Style{});
    table.setEmptyText(QStringLiteral("No salon history"));
    table.resize(400, 200);
    table.show();
    table.setRows({}, QString());
    const auto emptyLabel = [&table]() -> QLabel * {
        for (QLabel *label : table.findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("No salon history"))
                return label;
        }
        return nullptr;
    };
    ASSERT_NE(emptyLabel(), nullptr);
    EXPECT_TRUE(emptyLabel()->isVisible());
    EXPECT_FALSE(table.list()->isVisible());
    table.setRows({{QStringLiteral("Alder"), QStringLiteral("—")}}, QString());
    EXPECT_FALSE(emptyLabel()->isVisible());
    EXPECT_TRUE(table.list()->isVisible());
}

} // namespace

// From the keyboard: the list starts on its first row, Return opens the current row as a double
// click on its first cell does, and the menu key gives the current row's menu.
TEST(HistoryTableTest, TheKeyboardOpensTheCurrentRowAndItsMenu)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new HistoryTable({{QStringLiteral("Salon"), 0}, {QStringLiteral("Date"), 95}}, HistoryTable::Style{});
    layout->addWidget(table);
    window.resize(400, 200);
    table->setRows({{QStringLiteral("Alder"), QStringLiteral("—")}, {QStringLiteral("Birch"), QStringLiteral("01/02/2025")}},
                   QString());
    table->setRowContextAction(QStringLiteral("Show in Salon"), QStringLiteral("arrow.right.circle"));
    Keyboard::activate(&window);
    QSignalSpy opened(table, &HistoryTable::rowDoubleClicked);
    QSignalSpy chosen(table, &HistoryTable::rowContextActionTriggered);
    QListView *list = table->list();
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Keyboard::target(&window), list);
    EXPECT_EQ(list->currentIndex().row(), 0);

    Keyboard::press(&window, Qt::Key_Down);
    Keyboard::press(&window, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first(), (QList<QVariant>{1, 0}));

    QTimer::singleShot(0, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menu->actions().front()->trigger();
            menu->close();
        }
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint());
    QCoreApplication::sendEvent(list, &menuKey);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 1);
}
