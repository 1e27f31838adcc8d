/*
 * Checks HistoryTable and its HistoryRowDelegate: how column widths are shared out of a given row
 * width, how wrapping and captions make rows taller, and where the title labels sit over their
 * cells. It also covers the context menu, the empty text and the keyboard. Widths are read back
 * from columnSpans as (start, width) pairs and compared with cellNeed, which measures text the way
 * the rows draw it. Menus open their own event loop, so each menu test queues a zero-delay timer
 * before sending the event; the timer acts on the active popup once it is up.
 */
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
#include "platform/AccessLetters.h"
#include "ui/KeyboardSupport.h"
#include "platform/TextStyle.h"

namespace {

// Keeps only the width of each (start, width) span, in column order.
QList<int> widths(const QList<std::pair<int, int>> &spans)
{
    QList<int> result;
    for (const auto &span : spans)
        result.append(span.second);
    return result;
}

// What a cell needs in the rows' font, as the delegate measures it.
int cellNeed(const QString &text)
{
    // Horizontal advance of the text in the subheadline font plus 2; a text 100 pixels wide, for
    // example, needs 102.
    return QFontMetrics(TextStyles::font(TextStyle::subheadline)).horizontalAdvance(text) + 2;
}

TEST(HistoryTableTest, ShortColumnsTakeWhatTheirTextsNeedAndTheSalonAndReasonTheRest)
{
    // The excluded records of the FIAP review: Salon (at least 180) takes the width left; Date,
    // Status and Reason take what their texts need. Padding 8 on each side and 12 between columns:
    // 52 besides the columns.
    HistoryRowDelegate excluded({{QStringLiteral("Salon"), true, 180, false, QStringLiteral("names")},
                                 {QStringLiteral("Date")},
                                 {QStringLiteral("Status")},
                                 {QStringLiteral("Reason")}},
                                8, 5, true);
    const QString salon = QStringLiteral("Celtic International Exhibition of Photography 2024");
    const QString reason = QStringLiteral("Entry is pending or rejected");
    // measure takes every row's texts, and each short column needs its widest text. For Status
    // that is HM (Honourable Mention) rather than Pending; for Date the two rows' texts are
    // 31/08/2023 and a dash.
    excluded.measure({{salon, QStringLiteral("31/08/2023"), QStringLiteral("Pending"), reason},
                      {QStringLiteral("Bath"), QStringLiteral("—"), QStringLiteral("HM (Honourable Mention)"), reason}},
                     {});
    const int date = cellNeed(QStringLiteral("31/08/2023"));
    const int status = cellNeed(QStringLiteral("HM (Honourable Mention)"));
    const int salonNeed = cellNeed(salon);
    const int reasonNeed = cellNeed(reason);
    // Padding of 8 on both sides and three 12-pixel gaps between four columns: 16 + 36 = 52.
    const int chrome = 52;

    // Room for every text: Date, Status and Reason at their need, the rest to the Salon.
    const int wide = chrome + salonNeed + date + status + reasonNeed + 100;
    QList<std::pair<int, int>> spans = excluded.columnSpans(wide);
    EXPECT_EQ(widths(spans)[1], date);
    EXPECT_EQ(widths(spans)[2], status);
    EXPECT_EQ(widths(spans)[0], salonNeed + 100);
    EXPECT_EQ(widths(spans)[3], reasonNeed);
    // The last column ends exactly at the row width less the right-hand padding of 8.
    EXPECT_EQ(spans.back().first + spans.back().second, wide - 8);

    // Narrower: the salon's name is cut first, down to its minimum, the others stay whole.
    const int narrow = chrome + 200 + date + status + reasonNeed;
    spans = excluded.columnSpans(narrow);
    EXPECT_EQ(widths(spans)[1], date);
    EXPECT_EQ(widths(spans)[2], status);
    EXPECT_EQ(widths(spans)[3], reasonNeed);
    EXPECT_EQ(widths(spans)[0], 200);

    // Narrower than every least width: the salon's name gives way first, the others stay whole;
    // and the columns never reach past the row.
    const int cramped = chrome + 120 + date + status + reasonNeed;
    spans = excluded.columnSpans(cramped);
    EXPECT_EQ(widths(spans), (QList<int>{120, date, status, reasonNeed}));
    // For rows narrower still, 100 less or only 300 wide, the columns must end inside the padded
    // row and Salon's width must never go negative.
    for (const int rowWidth : {cramped - 100, 300}) {
        spans = excluded.columnSpans(rowWidth);
        EXPECT_LE(spans.back().first + spans.back().second, rowWidth - 8) << rowWidth;
        EXPECT_GE(widths(spans)[0], 0) << rowWidth;
    }
}

TEST(HistoryTableTest, AWrappingStatusTakesItsWidestWordAndMakesItsRowTaller)
{
    // Only Status carries the fourth field set to true, and it is the column expected to wrap.
    HistoryTable table({{QStringLiteral("Salon"), true}, {QStringLiteral("Date")},
                        {QStringLiteral("Status"), false, 0, true}, {QStringLiteral("Award")}},
                       HistoryTable::Style{});
    table.resize(900, 300);
    table.show();
    const QString status = QStringLiteral("HM (Honourable Mention)");
    table.setRows({{QStringLiteral("Harrogate Salon of Photography"), QStringLiteral("31/08/2023"), status,
                    QStringLiteral("Yes")},
                   {QStringLiteral("York"), QStringLiteral("01/09/2023"), QStringLiteral("Acceptance"),
                    QStringLiteral("—")}},
                  QString());
    QCoreApplication::processEvents();
    QListView *list = table.list();
    const auto rowHeight = [list](int row) { return list->visualRect(list->model()->index(row, 0)).height(); };
    // Wide: one line each, the status whole.
    EXPECT_EQ(rowHeight(0), rowHeight(1));
    // At 900 wide the Status column holds its whole text on one line, so both rows are equally
    // tall.
    EXPECT_GE(table.columnSpans()[2].second, cellNeed(status));

    // Narrow: the status wraps rather than being cut, and its row grows.
    table.resize(300, 300);
    QCoreApplication::processEvents();
    // At 300 wide, Status gets less than its whole text but at least its widest word, (Honourable,
    // so it breaks between words.
    EXPECT_LT(table.columnSpans()[2].second, cellNeed(status));
    EXPECT_GE(table.columnSpans()[2].second, cellNeed(QStringLiteral("(Honourable")));
    EXPECT_GT(rowHeight(0), rowHeight(1));
    // cutText reports false: the status is wrapped, not truncated.
    EXPECT_FALSE(table.cutText(0, 2));
}

TEST(HistoryTableTest, TitlesStandOverTheirCellsAndCaptionsMakeTallerRows)
{
    HistoryTable table({{QStringLiteral("Image"), true, 160}, {QStringLiteral("Severity")}, {QStringLiteral("Message"), true, 280}},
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
    // Title labels are matched by their text, so each column title must be unique for this lookup.
    const QList<QLabel *> titles = table.findChildren<QLabel *>();
    for (const QString &name : {QStringLiteral("Image"), QStringLiteral("Severity"), QStringLiteral("Message")}) {
        const auto title = std::find_if(titles.begin(), titles.end(), [&](QLabel *label) { return label->text() == name; });
        ASSERT_NE(title, titles.end());
        const int column = name == QStringLiteral("Image") ? 0 : name == QStringLiteral("Severity") ? 1 : 2;
        EXPECT_EQ((*title)->width(), spans[column].second) << name.toStdString();
        // Each title's left edge, mapped into table coordinates, equals its column's start mapped
        // from the list's viewport, so titles stay aligned whatever margin lies between them.
        EXPECT_EQ((*title)->mapTo(&table, QPoint()).x(), list->viewport()->mapTo(&table, QPoint(spans[column].first, 0)).x())
            << name.toStdString();
    }
}

TEST(HistoryTableTest, TheContextMenuReportsTheRowUnderThePointerOnlyWhenTheTableHasAnAction)
{
    HistoryTable table({{QStringLiteral("Salon"), true}, {QStringLiteral("Date")}}, HistoryTable::Style{});
    table.resize(400, 200);
    table.show();
    table.setRows({{QStringLiteral("Alder"), QStringLiteral("—")}, {QStringLiteral("Birch"), QStringLiteral("01/02/2025")}},
                  QString());
    QCoreApplication::processEvents();
    QSignalSpy chosen(&table, &HistoryTable::rowContextActionTriggered);
    QListView *list = table.list();
    const QPoint second = list->visualRect(list->model()->index(1, 0)).center();

    QStringList menuItems;
    // Queues a zero-delay timer before sending the event; the timer reads the open menu's item
    // titles without their access letters, triggers the first item and closes the menu. When no
    // menu opens, it records nothing.
    const auto requestMenu = [&] {
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *action : menu->actions())
                    menuItems << AccessLetters::shown(action->text()).title;
                menu->actions().front()->trigger();
                menu->close();
            }
        });
        // A mouse context event at the centre of the second row, with the local point in viewport
        // coordinates and its global position alongside.
        QContextMenuEvent event(QContextMenuEvent::Mouse, second, list->viewport()->mapToGlobal(second));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QCoreApplication::processEvents();
    };

    requestMenu();
    // Before any row action is set, no menu opens and no signal is sent.
    EXPECT_TRUE(menuItems.isEmpty());
    EXPECT_EQ(chosen.count(), 0);

    table.setRowContextAction(QStringLiteral("Show in Salon"), QStringLiteral("arrow.right.circle"));
    requestMenu();
    EXPECT_EQ(menuItems, QStringList{QStringLiteral("Show in Salon")});
    ASSERT_EQ(chosen.count(), 1);
    // The signal's first argument is the row under the pointer, here 1.
    EXPECT_EQ(chosen.front().front().toInt(), 1);
}

TEST(HistoryTableTest, AnEmptyHistoryShowsItsEmptyTextInPlaceOfTheRows)
{
    HistoryTable table({{QStringLiteral("Salon"), true}, {QStringLiteral("Date")}}, HistoryTable::Style{});
    table.setEmptyText(QStringLiteral("No salon history"));
    table.resize(400, 200);
    table.show();
    // With no rows the empty label stands in place of the list. Setting a row swaps them back
    // without any event processing in between.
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
    auto *table = new HistoryTable({{QStringLiteral("Salon"), true}, {QStringLiteral("Date")}}, HistoryTable::Style{});
    layout->addWidget(table);
    window.resize(400, 200);
    table->setRows({{QStringLiteral("Alder"), QStringLiteral("—")}, {QStringLiteral("Birch"), QStringLiteral("01/02/2025")}},
                   QString());
    table->setRowContextAction(QStringLiteral("Show in Salon"), QStringLiteral("arrow.right.circle"));
    Keyboard::activate(&window);
    QSignalSpy opened(table, &HistoryTable::rowDoubleClicked);
    QSignalSpy chosen(table, &HistoryTable::rowContextActionTriggered);
    QListView *list = table->list();
    // Tab focus is what puts the first row current, as checked next.
    list->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Keyboard::target(&window), list);
    EXPECT_EQ(list->currentIndex().row(), 0);

    // Down moves to row 1 before Return opens it.
    Keyboard::press(&window, Qt::Key_Down);
    Keyboard::press(&window, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.first(), (QList<QVariant>{1, 0}));

    // Queued before the event is sent, so it runs inside the menu's own loop and triggers its only
    // item.
    QTimer::singleShot(0, [] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            menu->actions().front()->trigger();
            menu->close();
        }
    });
    // A keyboard context event carries no pointer position. The row reported is the current one,
    // 1, not the row at the point given.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), list->mapToGlobal(QPoint()));
    QCoreApplication::sendEvent(list, &menuKey);
    QCoreApplication::processEvents();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toInt(), 1);
}
