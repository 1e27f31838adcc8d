// The rule every searchable or filtered list keeps: its current row is its selected row, or it has
// none. Each case moves the current row or the selection one way a user or the list's owner does,
// over a list narrowed by a filter model as a search narrows it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <functional>

#include "platform/CurrentRowSelection.h"
#include "platform/TourMarkers.h"
#include "ui/KeyboardSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A window holds a line edit above a single-selection list view over a filter proxy of four place
// names, with CurrentRowSelection installed on the list. Each case in the test builds a fresh
// window, acts on it, lets pending events run, and then reads the current and selected row names
// back through the helpers below. The view's own selection model is the shared state that the
// cases and the helpers touch.
struct Lists {
    QStringListModel names{{u"Beach"_s, u"Cliff"_s, u"Dunes"_s, u"Estuary"_s}};
    QSortFilterProxyModel narrowed;
    QWidget window;
    QListView *list = nullptr;
    QLineEdit *other = nullptr;

    Lists()
    {
        narrowed.setSourceModel(&names);
        narrowed.setFilterCaseSensitivity(Qt::CaseInsensitive);
        auto *layout = new QVBoxLayout(&window);
        other = new QLineEdit;
        layout->addWidget(other);
        list = new QListView;
        list->setModel(&narrowed);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        layout->addWidget(list);
        CurrentRowSelection::install(list);
        window.resize(300, 300);
        Keyboard::activate(&window);
    }

    // An invalid current index yields an invalid QVariant, so "no current row" reads as an empty
    // string, the same value the cases expect for "neither".
    QString current() const { return list->currentIndex().data().toString(); }
    QString selected() const
    {
        // In single-selection mode there is at most one selected row, so the first index is the
        // only one, and an empty list also reads as an empty string.
        const QModelIndexList rows = list->selectionModel()->selectedIndexes();
        return rows.isEmpty() ? QString() : rows.constFirst().data().toString();
    }
    void select(const QString &name)
    {
        // Only rows the filter still lists are searched, so a hidden name selects nothing.
        for (int row = 0; row < narrowed.rowCount(); ++row) {
            // ClearAndSelect changes the selection without moving the current index, so any move
            // of the current row to match comes from the installed CurrentRowSelection.
            if (narrowed.index(row, 0).data().toString() == name)
                list->selectionModel()->select(narrowed.index(row, 0), QItemSelectionModel::ClearAndSelect);
        }
    }
};

} // namespace

TEST(CurrentRowSelectionTest, TheCurrentRowIsTheSelectedRowOrThereIsNone)
{
    struct Case {
        const char *name;
        std::function<void(Lists &)> act;
        QString current; // the selected row too; empty for neither
    };
    const QList<Case> cases = {
        {"the focus arrives without a selection", [](Lists &l) { l.list->setFocus(Qt::TabFocusReason); }, {}},
        {"then Down chooses the first row",
         [](Lists &l) {
             l.list->setFocus(Qt::TabFocusReason);
             QTest::keyClick(l.list, Qt::Key_Down);
         },
         u"Beach"_s},
        {"the owner selects a row",
         [](Lists &l) { l.select(u"Dunes"_s); }, u"Dunes"_s},
        {"the focus arrives on a list with a selected row",
         [](Lists &l) {
             l.select(u"Dunes"_s);
             l.list->setFocus(Qt::TabFocusReason);
         },
         u"Dunes"_s},
        {"a click",
         [](Lists &l) {
             l.select(u"Dunes"_s);
             // With no filter set, proxy row 1 is Cliff; the click lands at the centre of its
             // rectangle while Dunes is selected.
             QTest::mouseClick(l.list->viewport(), Qt::LeftButton, {},
                               l.list->visualRect(l.narrowed.index(1, 0)).center());
         },
         u"Cliff"_s},
        {"Down from the selected row",
         [](Lists &l) {
             l.select(u"Cliff"_s);
             l.list->setFocus(Qt::TabFocusReason);
             QTest::keyClick(l.list, Qt::Key_Down);
         },
         u"Dunes"_s},
        {"Ctrl+Space takes the selection away",
         [](Lists &l) {
             l.select(u"Cliff"_s);
             l.list->setFocus(Qt::TabFocusReason);
             QTest::keyClick(l.list, Qt::Key_Space, Qt::ControlModifier);
         },
         {}},
        {"a search that keeps the selected row",
         [](Lists &l) {
             l.select(u"Cliff"_s);
             // Of the four names only Cliff contains "i", so the selected row is the one row still
             // listed.
             l.narrowed.setFilterFixedString(u"i"_s);
         },
         u"Cliff"_s},
        // The filter model carries the selection to a listed row; the current row goes with it.
        {"a search that hides the selected row",
         [](Lists &l) {
             l.select(u"Beach"_s);
             // "u" leaves Dunes and Estuary listed and hides Beach, and Dunes is the first row
             // left.
             l.narrowed.setFilterFixedString(u"u"_s);
         },
         u"Dunes"_s},
        {"a search that lists nothing",
         [](Lists &l) {
             l.select(u"Beach"_s);
             // No name contains "zzz", so no row exists to be current or selected when the focus
             // arrives.
             l.narrowed.setFilterFixedString(u"zzz"_s);
             l.list->setFocus(Qt::TabFocusReason);
         },
         {}},
        {"the current row set without selecting it",
         [](Lists &l) {
             l.select(u"Beach"_s);
             // Row 2 is Dunes; NoUpdate moves the current index alone, and the expected Beach
             // means the current row is brought back to the selected one.
             l.list->selectionModel()->setCurrentIndex(l.narrowed.index(2, 0), QItemSelectionModel::NoUpdate);
         },
         u"Beach"_s},
    };
    // Each case builds its own Lists, so no selection, filter or focus carries over from one case
    // to the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Lists lists;
        c.act(lists);
        // Posted events are handled before the checks, so anything queued in reaction to the act
        // has already run.
        QCoreApplication::processEvents();
        EXPECT_EQ(lists.current(), c.current);
        EXPECT_EQ(lists.selected(), c.current);
        // The marker property is checked after every kind of act.
        EXPECT_TRUE(lists.list->property(TourMarkers::firstKeyChooses).toBool());
    }
}
