/*
 * Keyboard tests for the Salons section. Each test builds salons through SalonsViewTest, saves
 * them, shows the view, and then drives it with focus changes and key presses. It then checks
 * where the keyboard ends up and what the salon, the detail state or the store holds. The
 * table-driven tests loop over cases. Each pass clears the store and destroys the view at its end,
 * so every case starts from a freshly shown section. The closing-date tests give TypedDates a
 * reader that returns the detail state's closing date as a local calendar date, or an invalid
 * QDate when none is set.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "dates/DateField.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonEntriesSection.h"
#include "salons/SalonEntriesTableView.h"
#include "salons/SalonNameHeader.h"
#include "platform/TourMarkers.h"
#include "ui/KeyboardSupport.h"
#include "ui/TypedDates.h"
#include "workspaces/AppNavigationState.h"
#include "ui/salons/SalonsUiTestSupport.h"

namespace {

// Adds nothing to SalonsViewTest; TEST_F takes the fixture's name as the suite name, so these
// tests are reported under their own suite.
class SalonKeyboardTest : public SalonsViewTest
{
};

} // namespace

TEST_F(SalonKeyboardTest, ATypedClosingDateIsTheOneTheSalonKeeps)
{
    // The closing date is built as local noon and converted to UTC. The reader below converts it
    // back with toLocalTime, so it yields the same calendar day whatever the machine's time zone.
    SalonModel *salon = addSalon({.name = QStringLiteral("Leeds"),
                                  .closingDate = QDateTime(QDate(2026, 5, 1), QTime(12, 0)).toUTC()});
    save();
    SalonsView &salons = show();
    // Selecting the salon puts it in the detail view, whose form holds the closing date field; the
    // field must be visible before keys can reach it.
    salons.section().select(salon->id());
    SalonDetailView *detail = salons.detailView();
    DateField *field = detail->form()->closingDateField();
    ASSERT_TRUE(field->isVisible());
    field->setFocus();
    // The reader goes back to the detail state on every call, so it reports what the state holds
    // at that moment, not what the field displays.
    TypedDates::typeOverEverySection(field, [detail] {
        const auto &closing = detail->state().fields().closingDate;
        return closing ? closing->toLocalTime().date() : QDate();
    });
}

// Return after a closing date no calendar has, in a New Salon draft, leaves the draft open with the
// reason beside the field: no salon is created with the date held before.
TEST_F(SalonKeyboardTest, ReturnAfterARefusedClosingDateCreatesNoSalon)
{
    SalonsView &salons = show();
    // The view is activated before the New Salon command is issued, and processEvents lets the
    // draft come into view before anything is typed.
    Keyboard::activate(&salons);
    app.navigation.issue(AppCommand::newSalon, AppSection::salons);
    QCoreApplication::processEvents();
    Keyboard::type(&salons, "Oslo");
    SalonDetailView *detail = salons.detailView();
    ASSERT_NE(detail, nullptr);
    SalonDetailsForm *form = detail->form();
    // A new salon's closing date may already be known (today's): the box is checked once.
    auto *known = form->findChild<QCheckBox *>(QStringLiteral("closingDateKnown"));
    ASSERT_TRUE(known);
    // The box is clicked rather than set, so its click handling runs as it would for a user. It is
    // clicked only when unchecked, because a second click would turn the known date off again.
    if (!known->isChecked())
        known->click();
    DateField *field = form->closingDateField();
    ASSERT_TRUE(field->isVisible());
    // A fixed United Kingdom English locale makes how the field reads typed dates independent of
    // the machine's locale.
    field->setLocale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    TypedDates::refuseThenReturn(field, [detail] {
        const auto &closing = detail->state().fields().closingDate;
        return closing ? closing->toLocalTime().date() : QDate();
    });
    // The same detail view still being shown means the draft stayed open; the empty fetch means
    // Return created nothing.
    EXPECT_EQ(salons.detailView(), detail);
    EXPECT_TRUE(context().fetchSalons().isEmpty());
    // A date read whole then creates the salon with it.
    field->setFocus(Qt::TabFocusReason);
    // The date is typed whole in year-month-day order. Return then creates the salon, and
    // processEvents lets creation finish before the store is read.
    QTest::keyClicks(field, "2027-10-09");
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(context().fetchSalons().size(), 1);
    EXPECT_EQ(context().fetchSalons().front()->closingDate()->toLocalTime().date(), QDate(2027, 10, 9));
}

// After an action that ends in viewing, the keyboard is back where the user was working: the salon
// list, or the entries table when the user was there last.
TEST_F(SalonKeyboardTest, TheKeyboardReturnsToTheWorkingPlaceAfterCreateSaveAndCancel)
{
    // Each case names where the keyboard was before the action, the action itself, and where
    // Keyboard::target must point afterwards.
    enum class Place { list, entries };
    enum class Action { createByReturn, cancelDraftByEscape, saveChanges, cancelChangesByEscape };
    struct Case {
        const char *name;
        Place before;
        Action action;
        Place after;
    };
    const Case cases[] = {
        {"Create by Return", Place::list, Action::createByReturn, Place::list},
        {"Cancel a draft by Escape", Place::list, Action::cancelDraftByEscape, Place::list},
        {"Save Changes", Place::list, Action::saveChanges, Place::list},
        {"Save Changes from the entries", Place::entries, Action::saveChanges, Place::entries},
        {"Cancel Changes by Escape from the entries", Place::entries, Action::cancelChangesByEscape, Place::entries},
    };
    // Each pass empties the store of salons and images and adds Bristol with one entry. The
    // entries table therefore has a row to focus, and earlier passes leave nothing behind.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (SalonModel *salon : context().fetchSalons())
            context().remove(salon);
        for (ImageModel *image : context().fetchImages())
            context().remove(image);
        SalonModel *bristol = addSalon({.name = QStringLiteral("Bristol"), .notes = QStringLiteral("Prints")});
        addEntry(bristol, addImage(QStringLiteral("Dawn")), QStringLiteral("Pending"));
        save();
        SalonsView &salons = show();
        Keyboard::activate(&salons);
        // The static_cast gives both branches the type QWidget*, so the conditional expression has
        // a single type; the same holds for the expected place below.
        QWidget *place = c.before == Place::list ? static_cast<QWidget *>(salons.salonList())
                                                 : salons.detailView()->entriesSection()->table();
        place->setFocus(Qt::TabFocusReason);
        // This guards the premise: if focus never reached the starting place, the final check
        // would prove nothing. describe names the widget that received the keys instead.
        ASSERT_EQ(Keyboard::target(&salons), place) << Keyboard::describe(Keyboard::target(&salons));

        // New Salon cases: the draft's name field must take the keyboard, Oslo is typed into it,
        // and Return creates the draft or Escape cancels it.
        if (c.action == Action::createByReturn || c.action == Action::cancelDraftByEscape) {
            app.navigation.issue(AppCommand::newSalon, AppSection::salons);
            QCoreApplication::processEvents();
            ASSERT_EQ(Keyboard::target(&salons), salons.detailView()->nameHeader()->nameField());
            Keyboard::type(&salons, "Oslo");
            Keyboard::press(&salons, c.action == Action::createByReturn ? Qt::Key_Return : Qt::Key_Escape);
        } else {
            // Edit cases: the notes field gets focus with the mouse reason and typed text leaves
            // unsaved changes. Clicking Save or pressing Escape must then clear them.
            QPlainTextEdit *notes = salons.detailView()->form()->notesField();
            notes->setFocus(Qt::MouseFocusReason);
            Keyboard::type(&salons, " by post");
            ASSERT_TRUE(salons.detailView()->state().hasUnsavedChanges());
            if (c.action == Action::saveChanges)
                salons.detailView()->nameHeader()->saveButton()->click();
            else
                Keyboard::press(&salons, Qt::Key_Escape);
            ASSERT_FALSE(salons.detailView()->state().hasUnsavedChanges());
        }
        QCoreApplication::processEvents();
        QWidget *expected = c.after == Place::list ? static_cast<QWidget *>(salons.salonList())
                                                   : salons.detailView()->entriesSection()->table();
        EXPECT_EQ(Keyboard::target(&salons), expected) << Keyboard::describe(Keyboard::target(&salons));
        // Destroying the view ends the pass, so the next show() builds a fresh one.
        view.reset();
    }
}

// Renaming a salon by keys: F2 in the salon list, or Tab onto the name and then F2 or Space, opens
// the name for editing as a click on it does; Return ends it with the name typed.
TEST_F(SalonKeyboardTest, F2OrTheNameReachedByTabRenamesTheSalonAsAClickDoes)
{
    enum class Way { click, f2InTheList, f2OnTheName, spaceOnTheName };
    // SCOPED_TRACE prints the way as its number: 0 is a click, 1 is F2 in the list, 2 is F2 on the
    // name, and 3 is Space on the name.
    for (const Way way : {Way::click, Way::f2InTheList, Way::f2OnTheName, Way::spaceOnTheName}) {
        SCOPED_TRACE(int(way));
        for (SalonModel *salon : context().fetchSalons())
            context().remove(salon);
        SalonModel *salon = addSalon({.name = QStringLiteral("Leeds")});
        save();
        SalonsView &salons = show();
        Keyboard::activate(&salons);
        salons.section().select(salon->id());
        QCoreApplication::processEvents();
        SalonNameHeader *header = salons.detailView()->nameHeader();
        QWidget *name = header->nameRow();
        ASSERT_TRUE(name);
        // Before any way is tried, the name row must declare F2 as the key for its click and must
        // accept Tab focus.
        const std::optional<TourMarkers::DeclaredKeys> keys = TourMarkers::declaredKeys(name, TourMarkers::Pointer::click);
        ASSERT_TRUE(keys);
        EXPECT_EQ(keys->keys, QKeySequence(Qt::Key_F2));
        EXPECT_TRUE(name->focusPolicy() & Qt::TabFocus);
        switch (way) {
        case Way::click: QTest::mouseClick(name, Qt::LeftButton); break;
        case Way::f2InTheList:
            salons.salonList()->setFocus(Qt::TabFocusReason);
            Keyboard::press(&salons, Qt::Key_F2);
            break;
        case Way::f2OnTheName:
        case Way::spaceOnTheName:
            name->setFocus(Qt::TabFocusReason);
            Keyboard::press(&salons, way == Way::f2OnTheName ? Qt::Key_F2 : Qt::Key_Space);
            break;
        }
        ASSERT_TRUE(header->isEditingName());
        EXPECT_EQ(Keyboard::target(&salons), header->nameField()) << Keyboard::describe(Keyboard::target(&salons));
        // Selecting all of Leeds makes the typed York replace it rather than add to it.
        header->nameField()->selectAll();
        Keyboard::type(&salons, "York");
        Keyboard::press(&salons, Qt::Key_Return);
        EXPECT_FALSE(header->isEditingName());
        // The new name is read from the detail state's fields; nothing is saved, so the store is
        // not consulted.
        EXPECT_EQ(salons.detailView()->state().fields().name, QStringLiteral("York"));
        view.reset();
    }
}
