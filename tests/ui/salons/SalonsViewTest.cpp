/*
 * Window tests for the Salons section built on SalonsViewTest. Each test fills the store, saves,
 * shows the view, and checks the salon list, the detail form, the entries table or the results
 * sheet against user actions and the records that follow. Widgets are driven by QTest clicks and
 * key presses or by emitting their signals, and results are read from widgets and from the models
 * alike. Alerts are answered in advance through app.alerts.answers and inspected through
 * app.alerts.requests, and settings go through app.defaults. The closing tests use a parameterised
 * fixture that alters the section before its first show, plus a plain test of the name header.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <functional>

#include "platform/ContentUnavailableView.h"
#include "platform/ShrinkingLabel.h"
#include "platform/TextStyle.h"
#include "salons/InspectorSplitter.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonEntriesSection.h"
#include "salons/SalonEntriesTableModel.h"
#include "salons/SalonEntriesTableView.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonListDelegate.h"
#include "salons/SalonNameHeader.h"
#include "salons/SalonResultsEditorView.h"
#include "settings/SalonsSettings.h"
#include "ui/salons/SalonsUiTestSupport.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::StringLiterals;

namespace {

// Noon UTC keeps each test date on the same calendar day in every time zone within twelve hours of
// UTC.
const QDateTime firstMarch(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime firstMay(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

// With no salons saved, the placeholder takes the detail's place, only New is enabled, and
// navigation holds no selected salon.
TEST_F(SalonsViewTest, EmptyStoreShowsNoSalonSelectedAndOnlyNew)
{
    SalonsView &salons = show();
    auto *placeholder = salons.findChild<ContentUnavailableView *>(QStringLiteral("noSalonSelected"));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->title(), QStringLiteral("No Salon Selected"));
    EXPECT_TRUE(salons.findChild<QToolButton *>(QStringLiteral("newSalonButton"))->isEnabled());
    EXPECT_FALSE(salons.findChild<QToolButton *>(QStringLiteral("duplicateSalonButton"))->isEnabled());
    EXPECT_FALSE(salons.findChild<QToolButton *>(QStringLiteral("deleteSalonButton"))->isEnabled());
    EXPECT_FALSE(app.navigation.hasSelectedSalon());
}

// Added as May, undated, March, the salons must list as Undated, March, May: undated salons first,
// then by ascending closing date, with the first row selected.
TEST_F(SalonsViewTest, ListRunsUndatedThenByClosingDate)
{
    addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    addSalon({.name = QStringLiteral("Undated")});
    addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    save();
    SalonsView &salons = show();
    QStringList names;
    for (int row = 0; row < salons.salonList()->count(); ++row)
        names.append(salons.salonList()->item(row)->text());
    EXPECT_EQ(names, (QStringList{"Undated", "March", "May"}));
    EXPECT_TRUE(salons.salonList()->item(0)->isSelected());
}

TEST_F(SalonsViewTest, ListRowsStayThroughASelectionAndFollowAChangedSalon)
{
    addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    SalonModel *may = addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    save();
    SalonsView &salons = show();
    QListWidget *list = salons.salonList();
    ASSERT_EQ(list->count(), 2);
    // The first item is kept so that it can later be compared by pointer, showing the selection
    // change left the row objects in place.
    const QListWidgetItem *first = list->item(0);
    // What a row gives the delegate and the tooltip.
    const QListWidgetItem *second = list->item(1);
    // May is the second row; with no entries its tooltip says so and its symbol is the plain
    // circle, and its detail text holds the closing date in the short locale format.
    EXPECT_EQ(second->data(SalonListDelegate::idRole).toString(), may->id());
    EXPECT_EQ(second->toolTip(), QStringLiteral("No entries"));
    EXPECT_EQ(second->data(SalonListDelegate::symbolRole).toString(), QStringLiteral("circle"));
    EXPECT_TRUE(second->data(SalonListDelegate::detailRole)
                    .toString()
                    .contains(QLocale().toString(QDate(2026, 5, 1), QLocale::ShortFormat)));
    EXPECT_TRUE(second->data(SalonListDelegate::colorRole).value<QColor>().isValid());

    // Choosing another salon changes the selection and the current row, not the rows.
    salons.section().select(may->id());
    // A pointer comparison: the first row is the same item object, only its selection changed.
    EXPECT_EQ(list->item(0), first);
    EXPECT_FALSE(list->item(0)->isSelected());
    EXPECT_TRUE(list->item(1)->isSelected());
    EXPECT_EQ(list->currentItem(), list->item(1));

    // A saved change of a salon shows in its row.
    may->setName(QStringLiteral("May Open"));
    save();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("May Open"));
    EXPECT_TRUE(list->item(1)->isSelected());
}

// The rows worked out when the view is made serve its first appearance only while no event can
// have changed a record since: once the event loop has run, the first appearance works them out
// again and shows what the records hold then.
TEST_F(SalonsViewTest, FirstAppearanceAfterTheEventLoopRanShowsRecordsChangedSince)
{
    // The view is built but not shown, so the rows worked out at construction can be compared with
    // those at first appearance.
    addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    SalonModel *may = addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    save();
    view = std::make_unique<SalonsView>(services(), DraftFlagBinding::salonDraft(app.navigation));
    view->resize(1400, 800);
    QListWidget *list = view->salonList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("May"));

    // Once the event loop has run, the rows from construction no longer count, so show() works
    // them out again and picks up the in-memory rename.
    QCoreApplication::processEvents();
    // Changed in memory only: the store does not announce it.
    may->setName(QStringLiteral("May Open"));
    view->show();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("May Open"));
    EXPECT_TRUE(list->item(0)->isSelected());
}

// Each fill shows every row as its salon is then, though rows are worked out only when shown;
// a salon deleted and saved leaves the list.
TEST_F(SalonsViewTest, ListRowsFollowTheirSalonsAtEachFill)
{
    SalonModel *march = addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    SalonModel *may = addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    EntryModel *entry = addEntry(march, addImage(QStringLiteral("Heron")), QStringLiteral("Pending"));
    save();
    SalonsView &salons = show();
    QListWidget *list = salons.salonList();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->toolTip(), QStringLiteral("Closed \u2014 awaiting results"));

    // Changed in memory, then shown by the next fill (here, of a change of selection).
    entry->setStatusValue(QStringLiteral("Acceptance"));
    // Selecting May refills the list, so March's row now shows the entry's Acceptance as results
    // entered, with the filled check mark symbol.
    salons.section().select(may->id());
    EXPECT_EQ(list->item(0)->toolTip(), QStringLiteral("Results entered"));
    EXPECT_EQ(list->item(0)->data(SalonListDelegate::symbolRole).toString(), QStringLiteral("checkmark.circle.fill"));

    // Removing March and saving leaves only May, now as the first row with May's id.
    context().remove(march);
    save();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("May"));
    EXPECT_EQ(list->item(0)->data(SalonListDelegate::idRole).toString(), may->id());
}

// While a draft locks the list, the list draws every pixel itself (nothing of what was under it
// shows through) and its rows faintly.
TEST_F(SalonsViewTest, ALockedListIsDrawnFaintOverItsOwnBackground)
{
    addSalon({.name = QStringLiteral("Harbour Salon"), .closingDate = firstMarch});
    save();
    SalonsView &salons = show();
    QListWidget *list = salons.salonList();
    // Scans every pixel of the first row, shifted from viewport to list coordinates, and returns
    // the lowest grey level, where 0 is black and 255 is white.
    const auto darkestInFirstRow = [list](const QImage &image) {
        const QRect row = list->visualItemRect(list->item(0)).translated(list->viewport()->pos());
        int darkest = 255;
        for (int y = row.top(); y <= row.bottom(); ++y) {
            for (int x = row.left(); x <= row.right(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        }
        return darkest;
    };
    // The selection is cleared so that the highlight does not darken the unlocked baseline.
    list->clearSelection();
    QCoreApplication::processEvents();
    const int unlocked = darkestInFirstRow(list->grab().toImage());

    // Clicking New starts a draft, which must disable the list.
    salons.findChild<QToolButton *>(QStringLiteral("newSalonButton"))->click();
    QCoreApplication::processEvents();
    ASSERT_TRUE(app.navigation.isEditingSalonDraft());
    ASSERT_FALSE(list->isEnabled());
    // No graphics effect is set, so the faintness has to come from the list's own drawing.
    EXPECT_FALSE(list->graphicsEffect());
    const QImage locked = list->grab().toImage();
    // Every pixel must have alpha 255; a single transparent pixel would mean something beneath the
    // list shows through.
    bool opaque = true;
    for (int y = 0; y < locked.height() && opaque; ++y) {
        for (int x = 0; x < locked.width() && opaque; ++x)
            opaque = qAlpha(locked.pixel(x, y)) == 255;
    }
    EXPECT_TRUE(opaque);
    // The locked row's darkest pixel must be more than 40 grey levels lighter: with 30 unlocked,
    // the locked row must be lighter than 70.
    EXPECT_GT(darkestInFirstRow(locked), unlocked + 40);
}

TEST_F(SalonsViewTest, NewSalonCommandFromImagesOpensABlankDraft)
{
    app.navigation.setSelectedSection(AppSection::images);
    // The command is issued while Images is selected and before any view exists. show() builds the
    // view, which opens the draft and consumes the request, so commandRequest is empty afterwards.
    app.navigation.issue(AppCommand::newSalon, AppSection::salons);
    SalonsView &salons = show();
    ASSERT_TRUE(salons.detailView());
    EXPECT_EQ(salons.detailView()->state().mode(), SalonDetailMode::creating);
    EXPECT_FALSE(app.navigation.commandRequest());
    EXPECT_TRUE(app.navigation.isEditingSalonDraft());
    EXPECT_EQ(salons.detailView()->detailsGroup()->title(), QStringLiteral("Salon Details"));
    EXPECT_EQ(salons.detailView()->inspectorGroup()->title(), QStringLiteral("Statistics"));
}

// A new or duplicated draft takes typing at once: its name field has the focus, so typed text,
// Return (Create Salon) and Escape (Cancel) reach it without a click.
// The copied entries of a duplicated salon show their images' photographs, and the entry
// without an image shows none.
TEST_F(SalonsViewTest, ADuplicatedDraftShowsThePhotographsOfItsEntriesImages)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    addEntry(salon, image, QStringLiteral("Acceptance"));
    // The second entry has no image at all.
    addEntry(salon, nullptr, QStringLiteral("Pending"));
    save();
    SalonsView &salons = show();
    salons.section().select(salon->id());
    salons.findChild<QToolButton *>(QStringLiteral("duplicateSalonButton"))->click();
    ASSERT_TRUE(app.navigation.isEditingSalonDraft());
    SalonEntriesTableModel *model = salons.detailView()->entriesSection()->table()->entriesModel();
    ASSERT_EQ(model->rowCount(), 2);
    // imageRole carries the image pointer as an integer, with 0 standing for no image.
    QList<quintptr> images;
    for (int row = 0; row < model->rowCount(); ++row)
        images.append(model->index(row, 0).data(SalonEntriesTableModel::imageRole).value<quintptr>());
    EXPECT_TRUE(images.contains(reinterpret_cast<quintptr>(image)));
    EXPECT_TRUE(images.contains(quintptr(0)));
}

TEST_F(SalonsViewTest, ADraftTakesTheKeyboardWithoutAClick)
{
    struct Case {
        const char *name;
        AppCommand command;
        QList<QKeyCombination> keys;
        QString typed;
        QList<QKeyCombination> closingKeys;
        QStringList storedNames;
    };
    // storedNames is the sorted list the store must hold afterwards: Bristol alone when the draft
    // is cancelled, or with the created salon otherwise.
    const QList<Case> cases = {
        {"new, Return creates",
         AppCommand::newSalon,
         {},
         u"Oslo"_s,
         {Qt::Key_Return},
         {u"Bristol"_s, u"Oslo"_s}},
        {"new, Escape cancels", AppCommand::newSalon, {}, u"Oslo"_s, {Qt::Key_Escape}, {u"Bristol"_s}},
        {"duplicate, renamed, Return creates",
         AppCommand::duplicateSalon,
         {Qt::ControlModifier | Qt::Key_A},
         u"Bath"_s,
         {Qt::Key_Return},
         {u"Bath"_s, u"Bristol"_s}},
        {"duplicate, Escape cancels", AppCommand::duplicateSalon, {}, {}, {Qt::Key_Escape}, {u"Bristol"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store for each case.
        for (SalonModel *salon : context().fetchSalons())
            context().remove(salon);
        addSalon({.name = u"Bristol"_s});
        save();
        SalonsView &salons = show();
        app.navigation.issue(c.command, AppSection::salons);
        ASSERT_TRUE(salons.detailView());
        // Both commands must open the detail in creating mode before any key is sent.
        ASSERT_EQ(salons.detailView()->state().mode(), SalonDetailMode::creating);
        // The draft comes into view once the event loop runs, before the user can type.
        QCoreApplication::processEvents();
        // Keys go where the window sends them: to its focus widget, or to the window itself.
        QWidget *target = salons.window()->focusWidget() ? salons.window()->focusWidget() : salons.window();
        EXPECT_EQ(target, salons.detailView()->nameHeader()->nameField());
        for (const QKeyCombination key : c.keys)
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QTest::keyClicks(target, c.typed);
        for (const QKeyCombination key : c.closingKeys)
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
        QStringList names;
        for (const SalonModel *salon : context().fetchSalons())
            names.append(salon->name());
        // Sorted so that the comparison does not depend on the order in which the store returns
        // salons.
        names.sort();
        EXPECT_EQ(names, c.storedNames);
        EXPECT_FALSE(app.navigation.isEditingSalonDraft());
        // Destroying the view ends the case, so the next show() starts from a fresh section.
        view.reset();
    }
}

TEST_F(SalonsViewTest, EditingNotesLocksTheListAndEscapeRestores)
{
    addSalon({.name = QStringLiteral("Bristol"), .notes = QStringLiteral("Prints")});
    save();
    SalonsView &salons = show();
    SalonDetailView *detail = salons.detailView();
    ASSERT_TRUE(detail);
    QPlainTextEdit *notes = detail->form()->notesField();
    notes->setFocus();
    QTest::keyClicks(notes, " by post");
    // Typing into the notes marks the detail as changed, shows Save, and locks the list through
    // the navigation's draft flag.
    EXPECT_TRUE(detail->state().hasUnsavedChanges());
    EXPECT_TRUE(detail->nameHeader()->saveButton()->isVisibleTo(detail));
    EXPECT_FALSE(salons.salonList()->isEnabled());
    EXPECT_TRUE(app.navigation.isEditingSalonDraft());

    // A Delete Salon request made during the edit stays pending and raises no alert.
    app.navigation.setCommandRequest(AppCommandRequest::make(AppCommand::deleteSalon));
    EXPECT_TRUE(app.navigation.commandRequest());
    EXPECT_TRUE(app.alerts.requests.isEmpty());

    // Escape puts back the stored notes, clears the draft flag, and re-enables the list.
    QTest::keyClick(notes, Qt::Key_Escape);
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("Prints"));
    EXPECT_FALSE(app.navigation.isEditingSalonDraft());
    EXPECT_TRUE(salons.salonList()->isEnabled());
}

TEST_F(SalonsViewTest, ReturnSavesTheEditedNotes)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Bristol")});
    save();
    SalonsView &salons = show();
    QPlainTextEdit *notes = salons.detailView()->form()->notesField();
    notes->setFocus();
    QTest::keyClicks(notes, "Hand in by 1 May");
    // Return in the notes field saves instead of adding a line: the salon holds exactly the typed
    // text and the context has nothing left to save.
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(salon->notes(), QStringLiteral("Hand in by 1 May"));
    EXPECT_FALSE(context().hasChanges());
    EXPECT_FALSE(app.navigation.isEditingSalonDraft());
}

TEST_F(SalonsViewTest, BPEMakesTheSalonNationalAndFIAPRemovalAsksFirst)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Leeds"), .hasFIAPPatronage = true});
    addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12);
    addSalon({.name = QStringLiteral("Local"), .closingDate = firstMay});
    save();
    SalonsView &salons = show();
    salons.section().select(salon->id());
    SalonDetailsForm *form = salons.detailView()->form();

    // The first answer queued for the removal alert keeps FIAP checked, which in turn keeps BPE
    // disabled.
    app.alerts.answers = {0};
    form->patronageBox(Patronage::fiap)->click();
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests.first().message, QStringLiteral("Remove FIAP Patronage?"));
    EXPECT_TRUE(form->patronageBox(Patronage::fiap)->isChecked());
    EXPECT_FALSE(form->patronageBox(Patronage::bpe)->isEnabled());

    // The last displayed salon is Local: Leeds has no closing date, so it lists before the dated
    // Local.
    salons.section().select(salons.section().displayedSalons().last()->id());
    form = salons.detailView()->form();
    // Checking BPE forces the scope to National and disables both the scope picker and every other
    // patronage box.
    form->patronageBox(Patronage::bpe)->click();
    EXPECT_EQ(form->scopePicker()->currentText(), QStringLiteral("National"));
    EXPECT_FALSE(form->scopePicker()->isEnabled());
    for (Patronage other : {Patronage::fiap, Patronage::gpu, Patronage::psa, Patronage::iaap, Patronage::ukicpg})
        EXPECT_FALSE(form->patronageBox(other)->isEnabled());
    QTest::keyClicks(form->referenceField(Patronage::bpe), "Leeds PS");
    // Unchecking BPE clears its reference field, while the scope stays National.
    form->patronageBox(Patronage::bpe)->click();
    EXPECT_EQ(form->referenceField(Patronage::bpe)->text(), QString());
    EXPECT_EQ(form->scopePicker()->currentText(), QStringLiteral("National"));
}

TEST_F(SalonsViewTest, CountryPickerShowsCanonicalNamesAndKeepsUnknownText)
{
    SalonModel *usa = addSalon({.name = QStringLiteral("Chicago"), .countryValue = QStringLiteral("USA")});
    SalonModel *atlantis = addSalon({.name = QStringLiteral("Lost"), .countryValue = QStringLiteral("Atlantis")});
    save();
    SalonsView &salons = show();
    salons.section().select(usa->id());
    // The stored value USA is shown under its canonical name. Atlantis matches no item, so the
    // picker has no current index.
    EXPECT_EQ(salons.detailView()->form()->countryPicker()->currentText(), QStringLiteral("United States"));
    salons.section().select(atlantis->id());
    SalonDetailView *detail = salons.detailView();
    EXPECT_EQ(detail->form()->countryPicker()->currentIndex(), -1);
    QTest::keyClicks(detail->form()->notesField(), "x");
    // An unrelated edit followed by saving keeps the unknown country text unchanged.
    detail->saveChanges();
    EXPECT_EQ(atlantis->countryValue(), QStringLiteral("Atlantis"));
}

TEST_F(SalonsViewTest, ScoreHeadingSortsAndReverses)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    addEntry(salon, image, QStringLiteral("Acceptance"), 12, QStringLiteral("B"));
    addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("A"));
    save();
    SalonsView &salons = show();
    SalonEntriesTableView *table = salons.detailView()->entriesSection()->table();
    SalonEntriesTableModel *model = table->entriesModel();
    // Column 3 is Score and offers to sort by it. Column 0 is the current sort column, so it
    // offers to reverse.
    EXPECT_EQ(model->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("Sort by Score"));
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Click to reverse sort order"));
    // Two clicks on Score sort by it and then reverse. The descending choice is stored in
    // defaults, and B with its score of 12 comes before A, which has none.
    Q_EMIT table->horizontalHeader()->sectionClicked(3);
    Q_EMIT table->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(app.defaults.string(QStringLiteral("salonEntries.sortColumn")), QStringLiteral("score"));
    EXPECT_FALSE(app.defaults.boolean(QStringLiteral("salonEntries.sortAscending"), true));
    EXPECT_EQ(table->entriesModel()->rows().first().title, QStringLiteral("B"));
    EXPECT_EQ(table->entriesModel()->headerData(3, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Click to reverse sort order"));
}

TEST_F(SalonsViewTest, EntryButtonsCarryOnlyTheirOwnHelpTexts)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    addEntry(salon, addImage(QStringLiteral("Dawn")), QStringLiteral("Pending"));
    save();
    SalonEntriesSection *entries = show().detailView()->entriesSection();
    // Only "Edit Entry" has a help text; the shortcuts are the buttons' own, not their help.
    EXPECT_EQ(entries->editEntryButton()->toolTip(), QStringLiteral("Edit this salon submission, not the master image"));
    EXPECT_EQ(entries->goToImageButton()->toolTip(), QString());
    EXPECT_EQ(entries->enterResultsButton()->toolTip(), QString());
    EXPECT_EQ(entries->addEntryButton()->toolTip(), QString());
}

TEST_F(SalonsViewTest, TheDuplicateNameWarningShowsOnlyForARenameIntoAnotherSalonsName)
{
    addSalon({.name = QStringLiteral("Twin Salon"), .closingDate = firstMarch});
    SalonModel *twin = addSalon({.name = QStringLiteral("Twin Salon"), .closingDate = firstMay});
    addSalon({.name = QStringLiteral("Bristol")});
    save();
    SalonsView &salons = show();
    salons.section().select(twin->id());
    SalonDetailView *detail = salons.detailView();
    // Two salons are both named Twin Salon, yet selecting one of them shows no warning.
    auto *warning = detail->findChild<QLabel *>(QStringLiteral("duplicateNameWarning"));
    ASSERT_TRUE(warning);
    EXPECT_FALSE(warning->isVisibleTo(detail));

    detail->nameHeader()->beginEditingName();
    QLineEdit *name = detail->nameHeader()->nameField();
    name->clear();
    QTest::keyClicks(name, "bristol");
    // Typing bristol matches another salon's name despite the different case, so the warning
    // appears. Typing twin salon, the salon's own shared name, hides it again.
    EXPECT_TRUE(warning->isVisibleTo(detail));
    name->clear();
    QTest::keyClicks(name, "twin salon");
    EXPECT_FALSE(warning->isVisibleTo(detail));
}

TEST_F(SalonsViewTest, GoToImageNeedsAnImageAndSpaceOpensIt)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *withImage = addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("A"));
    EntryModel *without = addEntry(salon, nullptr, QStringLiteral("Pending"), std::nullopt, QStringLiteral("B"));
    save();
    SalonsView &salons = show();
    SalonDetailView *detail = salons.detailView();
    SalonEntriesSection *entries = detail->entriesSection();
    // entrySelected is emitted directly to select each entry. Without an image, Go to Image is
    // disabled while Edit Entry stays enabled.
    Q_EMIT entries->table()->entrySelected(without->id());
    EXPECT_FALSE(entries->goToImageButton()->isEnabled());
    EXPECT_TRUE(entries->editEntryButton()->isEnabled());

    Q_EMIT entries->table()->entrySelected(withImage->id());
    EXPECT_TRUE(entries->goToImageButton()->isEnabled());
    // Space inside a text field types a space.
    QTest::keyClick(detail->form()->referenceField(Patronage::fiap), Qt::Key_Space);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    entries->table()->setFocus();
    // Space in the focused table opens the selected entry's image: its id is requested and the
    // section switches to Images.
    QTest::keyClick(entries->table(), Qt::Key_Space);
    EXPECT_EQ(app.navigation.requestedImageID(), image->id());
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
}

TEST_F(SalonsViewTest, DeleteKeyAsksAndDeletesTheEntry)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *entry = addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("Sunrise"));
    save();
    SalonsView &salons = show();
    SalonEntriesSection *entries = salons.detailView()->entriesSection();
    Q_EMIT entries->table()->entrySelected(entry->id());
    // The queued answer 1 confirms the deletion: the entry is gone and the context has already
    // been saved.
    app.alerts.answers = {1};
    QTest::keyClick(entries->table(), Qt::Key_Delete);
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests.first().message, QStringLiteral("Delete Salon Entry?"));
    EXPECT_TRUE(salon->entries().isEmpty());
    EXPECT_FALSE(context().hasChanges());
}

// The row a moving key lands on is the entry every action of the section acts on: the Delete
// alert names it, Space opens its image, Ctrl+E edits it.
TEST_F(SalonsViewTest, EntryActionsActOnTheRowTheKeysHighlight)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    const QStringList titles = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                                QStringLiteral("Delta")};
    QHash<QString, QString> imageIDByTitle;
    for (const QString &title : titles) {
        ImageModel *image = addImage(title + QStringLiteral(" image"));
        imageIDByTitle.insert(title, image->id());
        addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, title);
    }
    save();
    struct Case {
        const char *name;
        // A value of -1 means no row is clicked, so the keys act on a table with no current row.
        int clickedRow; // -1: no click
        QList<QKeyCombination> keys;
        QString highlighted;
    };
    // Worked case "down then up": the click lands on Bravo, two Downs reach Delta, and Up returns
    // to Charlie. Page keys reach the ends of this four-row table, and Down on the last row stays
    // on Delta.
    const QList<Case> cases = {
        {"click only", 0, {}, QStringLiteral("Alpha")},
        {"down twice", 0, {Qt::Key_Down, Qt::Key_Down}, QStringLiteral("Charlie")},
        {"up from the third", 2, {Qt::Key_Up}, QStringLiteral("Bravo")},
        {"down then up", 1, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, QStringLiteral("Charlie")},
        {"end", 0, {Qt::Key_End}, QStringLiteral("Delta")},
        {"home", 3, {Qt::Key_Home}, QStringLiteral("Alpha")},
        {"page down", 0, {Qt::Key_PageDown}, QStringLiteral("Delta")},
        {"page up", 3, {Qt::Key_PageUp}, QStringLiteral("Alpha")},
        {"down past the last", 3, {Qt::Key_Down}, QStringLiteral("Delta")},
        {"ctrl+space keeps the row", 1, {Qt::ControlModifier | Qt::Key_Space}, QStringLiteral("Bravo")},
        {"no click, down", -1, {Qt::Key_Down}, QStringLiteral("Alpha")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SalonsView &salons = show();
        SalonDetailView *detail = salons.detailView();
        SalonEntriesTableView *table = detail->entriesSection()->table();
        table->setFocus();
        if (c.clickedRow >= 0)
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              table->visualRect(table->model()->index(c.clickedRow, 1)).center());
        for (const QKeyCombination key : c.keys)
            QTest::keyClick(table, key.key(), key.keyboardModifiers());
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(table->entriesModel()->rows().at(selected.first().row()).title, c.highlighted);
        EXPECT_EQ(table->currentIndex().row(), selected.first().row());

        app.alerts.requests.clear();
        // The queued answer 0 declines the delete, so every case keeps all four entries.
        app.alerts.answers = {0};
        QTest::keyClick(table, Qt::Key_Delete);
        ASSERT_EQ(app.alerts.requests.size(), 1);
        // The alert's informative text must name the highlighted title between curly quotes.
        EXPECT_TRUE(app.alerts.requests.first().informativeText.contains(QString(u'\u201C') + c.highlighted +
                                                                         QString(u'\u201D')))
            << app.alerts.requests.first().informativeText.toStdString();
        EXPECT_EQ(salon->entries().size(), titles.size());

        QTest::keyClick(table, Qt::Key_E, Qt::ControlModifier);
        auto *editor = detail->findChild<SalonEntryEditorView *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->titleField()->text(), c.highlighted);
        // The editor is deleted so that the next case's findChild cannot find this one.
        delete editor;

        QTest::keyClick(table, Qt::Key_Space);
        EXPECT_EQ(app.navigation.requestedImageID(), imageIDByTitle.value(c.highlighted));
        // Space switched to Images and recorded a requested image, so both are reset before the
        // next case.
        app.navigation.setSelectedSection(AppSection::salons);
        app.navigation.setRequestedImageID(std::nullopt);
    }
}

// Every sequence of up to three moving keys, from a click on the first or on the third row: the
// table keeps one highlighted row and the Delete alert names that row.
TEST_F(SalonsViewTest, AfterAnySequenceOfMovingKeysTheDeleteAlertNamesTheHighlightedRow)
{
    SalonModel *salon = addSalon({.name = u"Riga"_s});
    for (const QString &title : {u"Alpha"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s, u"Echo"_s})
        addEntry(salon, addImage(title + u" image"_s), u"Pending"_s, std::nullopt, title);
    save();
    const QList<Qt::Key> moves = {Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                  Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
    // Shortest first: each sequence shorter than three is extended by every key.
    QList<QList<Qt::Key>> sequences = {{}};
    for (qsizetype from = 0; sequences.at(from).size() < 3; ++from) {
        for (const Qt::Key key : moves)
            sequences.append(sequences.at(from) + QList<Qt::Key>{key});
    }
    SalonsView &salons = show();
    SalonEntriesTableView *table = salons.detailView()->entriesSection()->table();
    // Short enough that the page keys move by fewer rows than the table has.
    table->setFixedHeight(table->horizontalHeader()->height() + 3 * 42);
    QCoreApplication::processEvents();
    table->setFocus();
    // With no answers queued, no alert deletes anything, as the final count of five entries shows.
    app.alerts.answers.clear();
    // Starting from rows 0 and 2 gives 2 × 259 = 518 runs against a single view.
    for (const int clickedRow : {0, 2}) {
        for (const QList<Qt::Key> &sequence : sequences) {
            std::string trace = "click row " + std::to_string(clickedRow);
            for (const Qt::Key key : sequence)
                trace += ", " + QKeySequence(key).toString().toStdString();
            SCOPED_TRACE(trace);
            // Scrolling to the top first means the clicked row's rectangle is always measured from
            // the same scroll position.
            table->scrollToTop();
            QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                              table->visualRect(table->model()->index(clickedRow, 1)).center());
            for (const Qt::Key key : sequence)
                QTest::keyClick(table, key);
            const QModelIndexList selected = table->selectionModel()->selectedRows();
            ASSERT_EQ(selected.size(), 1);
            const QString highlighted = table->entriesModel()->rows().at(selected.first().row()).title;
            app.alerts.requests.clear();
            QTest::keyClick(table, Qt::Key_Delete);
            ASSERT_EQ(app.alerts.requests.size(), 1);
            ASSERT_TRUE(
                app.alerts.requests.first().informativeText.contains(u'\u201C' + highlighted + u'\u201D'))
                << app.alerts.requests.first().informativeText.toStdString();
        }
    }
    EXPECT_EQ(salon->entries().size(), 5);
}

TEST_F(SalonsViewTest, EnterResultsShowsProgressAndKeepsUntouchedDisallowedResults)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12, QStringLiteral("A Gold"));
    addEntry(salon, image, QStringLiteral("Acceptance"), 10, QStringLiteral("B"));
    addEntry(salon, image, QStringLiteral("Rejected"), 3, QStringLiteral("C"));
    save();
    SalonsView &salons = show();
    SalonDetailView *detail = salons.detailView();
    detail->nameHeader()->beginEditingName();
    // The name is edited before the sheet opens. After finish, the stored name is still Riga and
    // the detail still has unsaved changes.
    QTest::keyClicks(detail->nameHeader()->nameField(), " 2026");
    detail->enterResults();
    auto *sheet = detail->findChild<SalonResultsEditorView *>();
    ASSERT_TRUE(sheet);
    EXPECT_GE(sheet->minimumWidth(), 920);
    // Row 0 is the gold entry, whose result the sheet does not offer, so it opens as Pending with
    // an empty score. Since it is left untouched, finish keeps its status and its score of 12.
    EXPECT_EQ(sheet->statusPicker(0)->currentText(), QStringLiteral("Pending"));
    EXPECT_EQ(sheet->scoreField(0)->text(), QString());
    // Two of the three entries have results, so 2 of 3 rounds to 67%, and the pending one is named
    // next.
    EXPECT_EQ(sheet->statisticValue(QStringLiteral("Completed"))->text(), QStringLiteral("2"));
    EXPECT_EQ(sheet->statisticValue(QStringLiteral("Remaining"))->text(), QStringLiteral("1"));
    EXPECT_EQ(sheet->completionLabel()->text(), QStringLiteral("67%"));
    EXPECT_EQ(sheet->noteTitle()->text(), QStringLiteral("Next pending"));
    EXPECT_EQ(sheet->noteText()->text(), QStringLiteral("A Gold"));

    // A score of .5 shows the hint and disables Done, while 11 enables it; finishing writes 11 to
    // the second entry.
    QTest::keyClicks(sheet->scoreField(1), ".5");
    EXPECT_TRUE(sheet->scoreHint(1)->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->doneButton()->isEnabled());
    sheet->scoreField(1)->clear();
    QTest::keyClicks(sheet->scoreField(1), "11");
    EXPECT_TRUE(sheet->doneButton()->isEnabled());
    sheet->finish();

    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));
    EXPECT_EQ(gold->score(), 12);
    EXPECT_EQ(salon->entries().at(1)->score(), 11);
    EXPECT_EQ(salon->name(), QStringLiteral("Riga"));
    EXPECT_TRUE(detail->state().hasUnsavedChanges());
}

TEST_F(SalonsViewTest, EnterResultsSaysAllResultsEnteredWithItsSymbolOnceNothingIsPending)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    addEntry(salon, addImage(QStringLiteral("Dawn")), QStringLiteral("Acceptance"), 10, QStringLiteral("A"));
    addEntry(salon, addImage(QStringLiteral("Dusk")), QStringLiteral("Pending"), std::nullopt, QStringLiteral("B"));
    save();
    SalonDetailView *detail = show().detailView();
    detail->enterResults();
    auto *sheet = detail->findChild<SalonResultsEditorView *>();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(sheet->allEnteredNote()->isVisibleTo(sheet));
    EXPECT_TRUE(sheet->noteText()->isVisibleTo(sheet));

    QComboBox *pending = sheet->statusPicker(1);
    const int acceptance = pending->findText(QStringLiteral("Acceptance"));
    pending->setCurrentIndex(acceptance);
    // setCurrentIndex does not emit activated, which Qt emits only for user interaction, so it is
    // emitted by hand.
    Q_EMIT pending->activated(acceptance);
    EXPECT_TRUE(sheet->allEnteredNote()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->noteTitle()->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->noteText()->isVisibleTo(sheet));
    const QLabel *words = nullptr;
    // Takes the last label in the note with any text, skipping the label that holds only the
    // symbol.
    for (const QLabel *label : sheet->allEnteredNote()->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            words = label;
    }
    ASSERT_TRUE(words);
    // The words alone, the check mark being a symbol of its own, in the headline font.
    EXPECT_EQ(words->text(), QStringLiteral("All results entered"));
    EXPECT_EQ(words->font(), TextStyles::font(TextStyle::headline));
    EXPECT_FALSE(sheet->allEnteredSymbol()->pixmap().isNull());
}

// Rows are built as they come into view; Tab still walks every row in table order, and Done
// writes the rows that were never built as well.
TEST_F(SalonsViewTest, EnterResultsBuildsRowsAsTheyComeIntoViewAndDoneWritesEveryRow)
{
    constexpr int count = 120;
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    for (int index = 0; index < count; ++index) {
        // Titles are zero-padded (Image 000 to Image 119), so the table order matches the index
        // and each entry's score equals its index.
        ImageModel *image = addImage(QStringLiteral("Image %1").arg(index, 3, 10, QLatin1Char('0')));
        addEntry(salon, image, QStringLiteral("Acceptance"), index, image->title());
    }
    save();
    SalonsView &salons = show();
    SalonDetailView *detail = salons.detailView();
    detail->enterResults();
    auto *sheet = detail->findChild<SalonResultsEditorView *>();
    ASSERT_TRUE(sheet);
    QCoreApplication::processEvents();
    // After the event loop runs, only some rows are built, and an unbuilt row has no score field.
    const qsizetype firstBuilt = sheet->builtRowCount();
    EXPECT_GT(firstBuilt, 0);
    EXPECT_LT(firstBuilt, count);
    EXPECT_EQ(sheet->scoreField(count - 1), nullptr);
    EXPECT_EQ(sheet->statisticValue(QStringLiteral("Entries"))->text(), QString::number(count));
    EXPECT_FALSE(sheet->hasUnsavedChanges());

    // Tab from the last built row's picker reaches the next row's score field, and Shift-Tab goes
    // back to the picker.
    QComboBox *lastPicker = sheet->statusPicker(int(firstBuilt - 1));
    lastPicker->setFocus();
    QCoreApplication::processEvents();
    QTest::keyClick(lastPicker, Qt::Key_Tab);
    QLineEdit *next = sheet->scoreField(int(firstBuilt));
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(next->text(), QString::number(firstBuilt));
    QTest::keyClick(next, Qt::Key_Tab);
    EXPECT_TRUE(sheet->statusPicker(int(firstBuilt))->hasFocus());
    QTest::keyClick(sheet->statusPicker(int(firstBuilt)), Qt::Key_Backtab);
    EXPECT_TRUE(next->hasFocus());
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_TRUE(lastPicker->hasFocus());

    // Typing into row 0 marks the sheet as changed.
    QTest::keyClicks(sheet->scoreField(0), "7");
    EXPECT_TRUE(sheet->hasUnsavedChanges());

    // Scrolling to the end builds the rows down to it.
    QScrollBar *bar = sheet->scrollArea()->verticalScrollBar();
    // The scroll is pushed to its maximum repeatedly, since each pass may build only some rows and
    // lengthen the range; it is capped at count turns.
    for (int turn = 0; turn < count && sheet->builtRowCount() < count; ++turn) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sheet->builtRowCount(), count);
    QLineEdit *last = sheet->scoreField(count - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(), QString::number(count - 1));
    sheet->statusPicker(count - 1)->setFocus();
    // Backtab from the last picker returns to its own row's score field.
    QTest::keyClick(sheet->statusPicker(count - 1), Qt::Key_Backtab);
    EXPECT_TRUE(last->hasFocus());
}

TEST_F(SalonsViewTest, EnterResultsDoneWritesRowsThatWereNeverBuilt)
{
    constexpr int count = 120;
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    for (int index = 0; index < count; ++index) {
        ImageModel *image = addImage(QStringLiteral("Image %1").arg(index, 3, 10, QLatin1Char('0')));
        addEntry(salon, image, QStringLiteral("Acceptance"), index, image->title());
    }
    // The last row in table order holds a result the salon does not allow: it opens as "Pending".
    EntryModel *lastEntry = salon->entries().last();
    lastEntry->setStatusValue(QStringLiteral("Unknown result"));
    save();
    SalonsView &salons = show();
    SalonDetailView *detail = salons.detailView();
    detail->enterResults();
    auto *sheet = detail->findChild<SalonResultsEditorView *>();
    ASSERT_TRUE(sheet);
    ASSERT_LT(sheet->builtRowCount(), count);
    QList<QString> written;
    // Records the ids the sheet reports as written when it finishes.
    QObject::connect(sheet, &SalonResultsEditorView::resultsSaved, [&written](const QList<QString> &ids) { written = ids; });
    QTest::keyClicks(sheet->scoreField(0), "5");
    ASSERT_TRUE(sheet->finish());

    // All 120 ids are reported, including those of rows that were never built.
    EXPECT_EQ(written.size(), count);
    QSet<int> scores;
    for (EntryModel *entry : salon->entries()) {
        if (entry->score())
            scores.insert(int(*entry->score()));
    }
    EXPECT_EQ(salon->entries().first()->score(), 5);
    EXPECT_EQ(lastEntry->statusValue(), QStringLiteral("Pending"));
    EXPECT_EQ(lastEntry->score(), count - 1);
    // Scores were 0 to 119, each distinct. Row 0 now holds 5, which repeats row 5's score, so 119
    // distinct scores remain.
    EXPECT_EQ(scores.size(), count - 1);
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(SalonsViewTest, InspectorWidthReadsStoredValuesAndDragsWithinItsRange)
{
    addSalon({.name = QStringLiteral("Riga")});
    save();
    SalonsView &salons = show();
    InspectorSplitter *splitter = salons.detailView()->splitter();
    // Without a stored value the inspector is 280 wide; applying a stored 500 resizes it to that.
    EXPECT_EQ(splitter->widget(1)->width(), 280);
    app.defaults.setNumber(QStringLiteral("salonDetailInspectorWidth"), 500);
    splitter->applyStoredWidth();
    EXPECT_EQ(splitter->widget(1)->width(), 500);
    app.defaults.setNumber(QStringLiteral("salonDetailInspectorWidth"), 280);
    splitter->dragBegan();
    // A drag towards 200 ends at 250, and that width is both stored and applied.
    splitter->dragMoved(200);
    EXPECT_EQ(app.defaults.number(QStringLiteral("salonDetailInspectorWidth")), 250);
    EXPECT_EQ(splitter->widget(1)->width(), 250);
}

// A stored salon reopened at launch (as after a restore) through the remembered selection: the
// form shows it under the national rule, yet nothing counts as an edit and nothing is locked.
TEST_F(SalonsViewTest, ASalonReopenedAtLaunchShowsNoEditAndLocksNothing)
{
    const QString international = QStringLiteral("International");
    struct Case {
        const char *label;
        SalonModel::Fields stored;
        bool duplicateName;
    };
    // Every case expects no warning, including the lower-case bristol whose name matches the
    // Bristol salon added below.
    const QList<Case> cases{
        {"BPE, International",
         {.name = QStringLiteral("Leeds"), .iaapTypeValue = international, .hasBPEPatronage = true},
         false},
        {"UKICPG, International",
         {.name = QStringLiteral("Perth"), .iaapTypeValue = international, .hasUKICPGPatronage = true},
         false},
        {"BPE and UKICPG with FIAP",
         {.name = QStringLiteral("Hull"),
          .hasFIAPPatronage = true,
          .iaapTypeValue = international,
          .hasBPEPatronage = true,
          .hasUKICPGPatronage = true},
         false},
        // A name shared with another salon, kept as it is, is no reason for the warning.
        {"a duplicate name, BPE, International",
         {.name = QStringLiteral("bristol"), .iaapTypeValue = international, .hasBPEPatronage = true},
         false},
        {"BPE, National",
         {.name = QStringLiteral("Bath"),
          .iaapTypeValue = QStringLiteral("National"),
          .hasBPEPatronage = true},
         false},
        {"FIAP, International",
         {.name = QStringLiteral("Paris"), .hasFIAPPatronage = true, .iaapTypeValue = international},
         false},
    };
    addSalon({.name = QStringLiteral("Bristol"), .closingDate = firstMarch});
    for (const Case &c : cases)
        addSalon(c.stored);
    save();
    const auto salonNamed = [this](const QString &name) {
        for (SalonModel *stored : context().fetchSalons()) {
            if (stored->name() == name)
                return stored;
        }
        return static_cast<SalonModel *>(nullptr);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SalonModel *salon = salonNamed(c.stored.name);
        // The salon's id is written as the last selection and the view is rebuilt, so the new view
        // reopens this salon on its first appearance.
        SalonsSettings::lastSelectedSalonID.write(app.defaults, salon->id());
        view.reset();
        SalonsView &salons = show();
        SalonDetailView *detail = salons.detailView();
        ASSERT_TRUE(detail);
        ASSERT_EQ(detail->state().salon(), salon);
        EXPECT_FALSE(detail->nameHeader()->saveButton()->isVisibleTo(detail));
        EXPECT_EQ(detail->duplicateWarning()->isVisibleTo(detail), c.duplicateName);
        EXPECT_FALSE(app.navigation.isEditingSalonDraft());
        EXPECT_TRUE(salons.salonList()->isEnabled());
        // The three buttons named in the list must all be enabled, with the failing name printed.
        for (const char *button : {"newSalonButton", "duplicateSalonButton", "deleteSalonButton"})
            EXPECT_TRUE(salons.findChild<QToolButton *>(QLatin1String(button))->isEnabled()) << button;
        EXPECT_FALSE(context().hasChanges());
    }

    // A note typed into the salon whose name another salon shares is saved with Return, with
    // the scope the form showed.
    SalonModel *twin = salonNamed(QStringLiteral("bristol"));
    view->section().select(twin->id());
    QPlainTextEdit *notes = view->detailView()->form()->notesField();
    notes->setFocus();
    QTest::keyClicks(notes, "Prints by post");
    EXPECT_TRUE(view->detailView()->nameHeader()->saveButton()->isEnabled());
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(twin->notes(), QStringLiteral("Prints by post"));
    // Stored as International with BPE, the salon is saved as National, the scope the form showed.
    EXPECT_EQ(twin->iaapTypeValue(), QStringLiteral("National"));
    EXPECT_FALSE(context().hasChanges());
    EXPECT_FALSE(app.navigation.isEditingSalonDraft());
}

// The first appearance selects a salon explicitly (the one asked for, the last one selected, or
// the first listed): whatever happened to the detail shown before it, the detail then shows that
// salon as a freshly opened one would.
struct FirstAppearanceCase {
    const char *name;
    // Runs on the constructed, not yet shown section.
    std::function<void(class SalonsFirstAppearanceTest &, SalonsView &)> beforeShowing;
    QString shownName;
    bool entrySelected = false;

    // Lets gtest print a case by its name in failure messages.
    friend void PrintTo(const FirstAppearanceCase &c, std::ostream *out) { *out << c.name; }
};

class SalonsFirstAppearanceTest : public SalonsViewTest, public ::testing::WithParamInterface<FirstAppearanceCase>
{
public:
    using SalonsViewTest::app;
    using SalonsViewTest::save;
    SalonModel *march = nullptr;
    SalonModel *may = nullptr;
    EntryModel *entry = nullptr;
};

TEST_P(SalonsFirstAppearanceTest, ShowsTheSelectedSalonAsFreshlyOpened)
{
    march = addSalon({.name = QStringLiteral("March"), .closingDate = firstMarch});
    may = addSalon({.name = QStringLiteral("May"), .closingDate = firstMay});
    entry = addEntry(march, addImage(QStringLiteral("Heron")), QStringLiteral("Accepted"));
    save();
    view = std::make_unique<SalonsView>(services(), DraftFlagBinding::salonDraft(app.navigation));
    view->resize(1400, 800);
    ASSERT_TRUE(view->detailView());
    // Runs the case's change on the built but not yet shown view.
    GetParam().beforeShowing(*this, *view);
    view->show();

    SalonDetailView *detail = view->detailView();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->nameHeader()->nameField()->text(), GetParam().shownName);
    EXPECT_FALSE(detail->state().hasUnsavedChanges());
    // Only the case that requests the entry ends with it selected; a selection made before showing
    // is dropped.
    EXPECT_EQ(detail->state().selectedEntryIDs().contains(entry->id()), GetParam().entrySelected);
    EXPECT_EQ(detail->entriesSection()->table()->selectionModel()->selectedRows().size(),
              GetParam().entrySelected ? 1 : 0);
    EXPECT_TRUE(view->salonList()->isEnabled());
    EXPECT_FALSE(app.navigation.isEditingSalonDraft());
    // The requested salon id is consumed by the first appearance.
    EXPECT_FALSE(app.navigation.requestedSalonID().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    BeforeShowing, SalonsFirstAppearanceTest,
    ::testing::Values(
        FirstAppearanceCase{"Untouched", [](SalonsFirstAppearanceTest &, SalonsView &) {}, QStringLiteral("March")},
        FirstAppearanceCase{"LastSelectedIsAnother",
                            [](SalonsFirstAppearanceTest &test, SalonsView &) {
                                SalonsSettings::lastSelectedSalonID.write(test.app.defaults, test.may->id());
                            },
                            QStringLiteral("May")},
        FirstAppearanceCase{"AnEntryWasRequested",
                            [](SalonsFirstAppearanceTest &test, SalonsView &) {
                                test.app.navigation.setRequestedSalonEntryID(test.entry->id());
                                test.app.navigation.setRequestedSalonID(test.march->id());
                            },
                            QStringLiteral("March"), true},
        FirstAppearanceCase{"AnEntryWasSelected",
                            [](SalonsFirstAppearanceTest &test, SalonsView &view) {
                                view.detailView()->state().selectEntry(test.entry->id());
                                view.detailView()->entriesSection()->refreshSelection();
                            },
                            QStringLiteral("March")},
        FirstAppearanceCase{"TheNameWasEdited",
                            [](SalonsFirstAppearanceTest &, SalonsView &view) {
                                view.detailView()->nameHeader()->nameField()->setText(QStringLiteral("Edited"));
                                Q_EMIT view.detailView()->nameHeader()->nameEdited(QStringLiteral("Edited"));
                            },
                            QStringLiteral("March")},
        FirstAppearanceCase{"TheStoreRenamedTheSalon",
                            [](SalonsFirstAppearanceTest &test, SalonsView &) {
                                test.march->setName(QStringLiteral("Early March"));
                                test.save();
                            },
                            QStringLiteral("Early March")}),
    [](const ::testing::TestParamInfo<FirstAppearanceCase> &info) { return std::string(info.param.name); });

// The salon's name in the header takes all the room the row has before it is cut: a name that
// fits is shown whole, and one that does not is cut at the row's edge, not at half of it.
TEST(SalonNameHeaderTest, TheWholeNameShowsTakingTheRoomOfItsRowAndWrappingWhenItMust)
{
    const QString name = QStringLiteral("Highland International Exhibition of Photography 2013");
    for (const int width : {1000, 560, 300}) {
        SalonNameHeader header(false);
        // Widths 1000, 560 and 300 are tried; the second argument is true only for 300, the one
        // width below 400.
        header.update(name, width < 400, true);
        // The header is given its height for the width when it reports one, and 60 when it reports
        // none.
        header.resize(width, header.heightForWidth(width) > 0 ? header.heightForWidth(width) : 60);
        header.show();
        QCoreApplication::processEvents();
        auto *label = header.findChild<ShrinkingLabel *>(QStringLiteral("salonNameLabel"));
        ASSERT_TRUE(label);
        SCOPED_TRACE(width);
        // Never cut: on one line (shrunk if need be) or wrapped onto further lines.
        EXPECT_EQ(label->shownText(label->width()), name);
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        if (width == 1000) {
            EXPECT_TRUE(label->fitsOnOneLine(label->width()));
        }
    }
}

} // namespace
