/*
 * Drives the salon entry editor sheet through the salons view fixture. Each test adds images,
 * salons and entries, saves them, shows the view and opens the editor from the detail view. It
 * then checks the editor's widgets, its state and what reached the stored model. The editor is
 * opened by editing a selected entry or by adding one, then found as a visible child of the detail
 * view. Failed saves come from a trigger written into the store file, so the database rejects the
 * insert and the editor's alert runs.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <sqlite3.h>

#include "salons/SalonDetailView.h"
#include "salons/SalonEntryEditorView.h"
#include "ui/KeyboardSupport.h"
#include "ui/salons/SalonsUiTestSupport.h"
#include "workspaces/salons/SalonsSection.h"

namespace {

class SalonEntryEditorViewTest : public SalonsViewTest
{
protected:
    // Selects the salon, then opens the editor for the given entry or, with none, for a new one;
    // returns the first visible editor under the detail view, or null if none is showing.
    SalonEntryEditorView *openEditor(SalonModel *salon, EntryModel *entry = nullptr)
    {
        SalonsView &salons = show();
        salons.section().select(salon->id());
        SalonDetailView *detail = salons.detailView();
        if (entry) {
            detail->state().selectEntry(entry->id());
            detail->editSelectedEntry();
        } else {
            detail->addEntry();
        }
        // Only a visible editor counts, so a hidden one still under the detail view is not
        // returned.
        for (SalonEntryEditorView *editor : detail->findChildren<SalonEntryEditorView *>()) {
            if (editor->isVisible())
                return editor;
        }
        return nullptr;
    }

    // Opens the salons store with SQLite and adds a trigger that aborts each insert into the entry
    // table, so a later save of a new entry fails with the message injected.
    void failEntryWrites()
    {
        sqlite3 *handle = nullptr;
        sqlite3_open(app.folder.filePath(QStringLiteral("salons.store")).toUtf8().constData(), &handle);
        sqlite3_exec(handle,
                     "CREATE TRIGGER fail_entry BEFORE INSERT ON entry BEGIN SELECT RAISE(ABORT, 'injected'); END;",
                     nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
};

TEST_F(SalonEntryEditorViewTest, AddingInAPSASalonStartsWithOpenColourAndFocusesTheSearch)
{
    addImage(QStringLiteral("Dawn"));
    // With PSA patronage the editor should start on Open Colour, the PID Colour star path and the
    // pid division.
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga"), .hasPSAPatronage = true});
    save();
    SalonEntryEditorView *editor = openEditor(salon);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Add Entry \u2014 Riga"));
    EXPECT_GE(editor->minimumWidth(), 740);
    EXPECT_EQ(editor->classPicker()->currentText(), QStringLiteral("Open Colour"));
    EXPECT_EQ(editor->starPathPicker()->currentText(), QStringLiteral("PID Colour"));
    EXPECT_EQ(editor->state().psaDivision, PSADivision::pid);
    // Focus is read from the application when a widget holds it, else from the editor's own focus
    // widget, for when the window is not active.
    EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget() : editor->focusWidget(), editor->searchField());
    // No image is chosen yet, so saving is disabled.
    EXPECT_FALSE(editor->saveAndCloseButton()->isEnabled());
}

TEST_F(SalonEntryEditorViewTest, SaveAndAddAnotherStoresAndClearsForTheNextImage)
{
    ImageModel *dawn = addImage(QStringLiteral("Dawn"));
    addImage(QStringLiteral("Dusk"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    save();
    SalonEntryEditorView *editor = openEditor(salon);
    ASSERT_TRUE(editor);
    ASSERT_EQ(editor->imageList()->count(), 2);
    // Emitting the click signal chooses the first row, Dawn, whose title then fills the title
    // field.
    Q_EMIT editor->imageList()->itemClicked(editor->imageList()->item(0));
    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("Dawn"));
    editor->classPicker()->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so it is emitted here to run the handler for a
    // user's choice.
    Q_EMIT editor->classPicker()->activated(1);
    // 12.5 is not a whole number, so the score message names the rule; the field is then cleared
    // through textEdited so the save is not blocked.
    QTest::keyClicks(editor->scoreField(), "12.5");
    EXPECT_EQ(editor->scoreMessageLine()->accessibleName(), QStringLiteral("Score must be a whole number."));
    editor->scoreField()->clear();
    Q_EMIT editor->scoreField()->textEdited(QString());
    // After saving, the image is gone from the list (two rows become one), the class stays Open
    // Mono, the status goes back to Pending and the title is cleared; its message line holds a
    // single space.
    editor->saveAndAddAnother();

    ASSERT_EQ(salon->entries().size(), 1);
    EXPECT_EQ(salon->entries().first()->image(), dawn);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(editor->imageList()->count(), 1);
    EXPECT_EQ(editor->classPicker()->currentText(), QStringLiteral("Open Mono"));
    EXPECT_EQ(editor->statusPicker()->currentText(), QStringLiteral("Pending"));
    EXPECT_TRUE(editor->titleField()->text().isEmpty());
    EXPECT_EQ(editor->titleMessageLine()->text(), QStringLiteral(" "));
    // Events are processed so that focus has moved back to the search field before it is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(editor->searchField()->hasFocus() || editor->focusWidget() == editor->searchField());
}

TEST_F(SalonEntryEditorViewTest, AFailedSaveShowsItsAlertAndKeepsTheSheet)
{
    addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    save();
    // The trigger is added after the fixture's save, so only the editor's insert fails.
    failEntryWrites();
    SalonEntryEditorView *editor = openEditor(salon);
    ASSERT_TRUE(editor);
    Q_EMIT editor->imageList()->itemClicked(editor->imageList()->item(0));
    editor->saveAndClose();
    // One alert; the sheet stays open with its title, nothing is stored and no changes are left
    // pending.
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests.first().message, QStringLiteral("Entry Could Not Be Saved"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("Dawn"));
    EXPECT_TRUE(context().fetchEntries().isEmpty());
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(SalonEntryEditorViewTest, EscapeWritesNothingAndAnEntryWithoutImageCannotBeSaved)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    // An entry with no image: the chooser reports the missing master image and saving stays
    // disabled.
    EntryModel *lost = addEntry(salon, nullptr, QStringLiteral("Pending"), std::nullopt, QStringLiteral("Lost"));
    save();
    SalonEntryEditorView *editor = openEditor(salon, lost);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Edit Entry \u2014 Riga"));
    EXPECT_EQ(editor->chooserEmptyTitle(), QStringLiteral("Missing Master Image"));
    EXPECT_FALSE(editor->saveAndCloseButton()->isEnabled());
    // An edit has no save-and-add button, only save and close.
    EXPECT_EQ(editor->saveAndAddButton(), nullptr);
    QTest::keyClicks(editor->titleField(), " changed");
    // Escape after typing closes the sheet without writing: the stored title is still Lost.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(lost->submittedTitle(), QStringLiteral("Lost"));
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(SalonEntryEditorViewTest, SavingAnEditRunsTheResetAndKeepsTheUnsavedName)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga"), .hasFIAPPatronage = true});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12, QStringLiteral("Gold"));
    EntryModel *other = addEntry(salon, image, QStringLiteral("Acceptance"), 10, QStringLiteral("Other"));
    save();
    SalonsView &salons = show();
    SalonDetailView *detail = salons.detailView();
    // The salon is edited in the detail view but not saved: renamed, with FIAP removed from its
    // patronage.
    detail->state().fields().name = QStringLiteral("Unsaved");
    removeResultPatronage(detail->state().fields(), ResultPatronage::fiap);
    detail->state().selectEntry(other->id());
    detail->editSelectedEntry();
    SalonEntryEditorView *editor = detail->findChild<SalonEntryEditorView *>();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor->notesField(), "framed");
    // Saving the entry stores its notes but not the salon's unsaved name or patronage, so the FIAP
    // medal status is kept.
    editor->saveAndClose();
    EXPECT_EQ(other->notes(), QStringLiteral("framed"));
    EXPECT_EQ(salon->name(), QStringLiteral("Riga"));
    // FIAP is still stored: the gold medal stays until the salon's edit is saved.
    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));
    EXPECT_FALSE(context().hasChanges());
}

// The rows' accessibility values follow the chosen image at once, whichever row was chosen before.
TEST_F(SalonEntryEditorViewTest, RowAccessibilityValuesFollowTheChosenImage)
{
    addImage(QStringLiteral("Dawn"));
    addImage(QStringLiteral("Dusk"));
    addImage(QStringLiteral("Noon"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    save();
    struct Case {
        // selected names the one row whose description should read Selected; the others should
        // read Available.
        const char *name;
        QStringList clicked;
        QString selected; // empty: none
    };
    const QList<Case> cases = {
        {"nothing chosen", {}, {}},
        {"one row", {QStringLiteral("Dusk")}, QStringLiteral("Dusk")},
        {"another row after it", {QStringLiteral("Dawn"), QStringLiteral("Noon")}, QStringLiteral("Noon")},
        {"the same row twice", {QStringLiteral("Noon"), QStringLiteral("Noon")}, QStringLiteral("Noon")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SalonEntryEditorView *editor = openEditor(salon);
        ASSERT_TRUE(editor);
        QListWidget *list = editor->imageList();
        // Finds a row by its item's accessible text; -1 when no row has that title.
        auto rowOf = [list](const QString &title) {
            for (int row = 0; row < list->count(); ++row) {
                if (list->item(row)->data(Qt::AccessibleTextRole).toString() == title)
                    return row;
            }
            return -1;
        };
        for (const QString &title : c.clicked) {
            const int row = rowOf(title);
            ASSERT_GE(row, 0);
            // Real mouse clicks at each row's centre, so the list's own selection handling runs.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualItemRect(list->item(row)).center());
        }
        ASSERT_EQ(list->count(), 3);
        for (int row = 0; row < list->count(); ++row) {
            const QString title = list->item(row)->data(Qt::AccessibleTextRole).toString();
            EXPECT_EQ(list->item(row)->data(Qt::AccessibleDescriptionRole).toString(),
                      title == c.selected ? QStringLiteral("Selected") : QStringLiteral("Available"))
                << title.toStdString();
        }
        // The editor is deleted and the fixture's view reset, so the next case opens a fresh view
        // and editor.
        delete editor;
        view.reset();
    }
}

} // namespace

// Add Entry from the keyboard alone: search, Tab into the list, the first row is current and
// shown, Space chooses it, Return saves.
TEST_F(SalonEntryEditorViewTest, AnEntryIsAddedWithTheKeyboardAlone)
{
    addImage(QStringLiteral("Dawn"));
    ImageModel *belle = addImage(QStringLiteral("Belle"));
    ImageModel *delta = addImage(QStringLiteral("Delta"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    save();
    SalonEntryEditorView *editor = openEditor(salon);
    ASSERT_TRUE(editor);
    Keyboard::activate(editor);
    // After activation the search field has the keyboard, as the add sheet sets it.
    ASSERT_EQ(Keyboard::target(editor), editor->searchField());
    // el matches Belle and Delta but not Dawn, so the list holds two rows.
    Keyboard::type(editor, "el");
    ASSERT_EQ(editor->imageList()->count(), 2);

    Keyboard::press(editor, Qt::Key_Tab);
    ASSERT_EQ(Keyboard::target(editor), editor->imageList());
    EXPECT_EQ(editor->imageList()->currentRow(), 0) << "the list starts with its first row current";
    Keyboard::press(editor, Qt::Key_Down);
    EXPECT_EQ(editor->imageList()->currentRow(), 1);
    Keyboard::press(editor, Qt::Key_Up);
    // Up goes back to row 0 (Belle); Space chooses it and moves focus on to the title field.
    Keyboard::press(editor, Qt::Key_Space);
    EXPECT_EQ(editor->state().selectedImageID, belle->id());
    EXPECT_EQ(Keyboard::target(editor), editor->titleField());

    // Return in the list chooses the row; it does not also save.
    editor->imageList()->setFocus(Qt::TabFocusReason);
    // Back in the list, Down moves to Delta; Return chooses it without saving.
    Keyboard::press(editor, Qt::Key_Down);
    Keyboard::press(editor, Qt::Key_Return);
    EXPECT_EQ(editor->state().selectedImageID, delta->id());
    EXPECT_TRUE(salon->entries().isEmpty());
    EXPECT_EQ(editor->titleField()->text(), QStringLiteral("Delta"));

    // With focus now in the title field, Return saves the entry and closes the sheet.
    Keyboard::press(editor, Qt::Key_Return);
    ASSERT_EQ(salon->entries().size(), 1);
    EXPECT_EQ(salon->entries().first()->image(), delta);
    EXPECT_FALSE(editor->isVisible());
}

// Two whole rows of the chooser show in its list, the third starts below them.
TEST_F(SalonEntryEditorViewTest, TheImageChooserShowsTwoWholeRows)
{
    for (const char *title : {"Alpha", "Bravo", "Charlie"})
        addImage(QString::fromLatin1(title));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    save();
    SalonEntryEditorView *editor = openEditor(salon);
    ASSERT_TRUE(editor);
    QListWidget *list = editor->imageList();
    const QRect viewport = list->viewport()->rect();
    const QRect first = list->visualItemRect(list->item(0));
    const QRect second = list->visualItemRect(list->item(1));
    // 114 = 1 + 4 + 50 + 4 + 50 + 4 + 1: outline, inset, two 50-point rows with a 4-point gap
    // between them, inset, outline.
    EXPECT_EQ(list->height(), 114);
    EXPECT_EQ(first.height(), 50);
    // 4 points inside the 1-point outline, and 4 points between the rows.
    EXPECT_EQ(list->viewport()->mapTo(list, first.topLeft()), QPoint(1 + 4, 1 + 4));
    EXPECT_EQ(second.top() - first.bottom() - 1, 4);
    EXPECT_TRUE(viewport.contains(second)) << "the second row is whole";
    // The third row begins at or below the bottom of the viewport, so no part of it shows.
    EXPECT_GE(list->visualItemRect(list->item(2)).top(), viewport.bottom());
}
