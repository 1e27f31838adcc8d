/*
 * Exercises the images workspace (ImageLibraryView with its list, record detail, editor and rename
 * sheet) against the store that TestServices provides at app.container->storePath(). The fixture
 * helpers insert images, salons and entries and save each one at once, open the view on the images
 * section, write files for the fake file panel, and plant an SQLite trigger that aborts a given
 * kind of write so that failure paths can be driven. The fake alerts and file panels answer from
 * queued answers and record each request, which the tests then inspect. Photographs are decoded
 * outside the window's thread by a decoder process, so tests that look at pictures poll with
 * qWaitFor until the content is no longer pending.
 */
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QListView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "core/store/PhotographReadsOnTheMainThread.h"
#include "images/ImageHistoryView.h"
#include "images/ImageLibraryListModel.h"
#include "images/ImageLibraryView.h"
#include "images/ImageRecordDetailView.h"
#include "images/ImageThumbnailView.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "images/MasterImageAspectFitView.h"
#include "images/MasterImageEditorView.h"
#include "images/RenameMasterImageView.h"
#include "platform/ContentUnavailableView.h"
#include "platform/ElidedLabel.h"
#include "platform/TextServices.h"
#include "platform/AccessLetters.h"
#include "platform/TourMarkers.h"
#include "platform/VelorineRecordTableRow.h"
#include "platform/VelorineRecordTableRows.h"
#include "support/TestSupport.h"
#include "ui/KeyboardSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/images/ImageLibraryController.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A solid-colour PNG of the given size, encoded in memory; used wherever a decodable photograph is
// needed.
QByteArray pngBytes(const QSize &size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// A JPEG as a camera writes it: left half red, right half blue.
QByteArray jpegBytes(const QSize &size)
{
    // The red left half lets the high-resolution test sample a quarter of the way across and
    // confirm that the decoded picture kept its content and orientation.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // With an odd width the red half is rounded down; for example, a width of 9504 gives 4752 red
    // columns.
    QPainter(&picture).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPEG");
    return bytes;
}

class ImagesWorkspaceTest : public ::testing::Test
{
protected:
    TestServices app;
    std::unique_ptr<ImageLibraryView> view;

    ModelContext &context() { return app.container->mainContext(); }

    // Each image gets a fresh UUID, an original filename made from its title plus ".png", the
    // optional bytes as thumbnailData and a fixed date added; it is saved at once, and save() is
    // expected to report no error.
    ImageModel *addImage(const QString &title, std::optional<QByteArray> photograph = std::nullopt)
    {
        auto image = ImageModel::create({.id = TextServices::newUUIDString(),
                                         .title = title,
                                         .originalFilename = title + u".png"_s,
                                         .thumbnailData = photograph,
                                         .dateAdded = QDateTime(QDate(2025, 3, 5), QTime(10, 0), Qt::UTC)});
        context().insert(image);
        EXPECT_FALSE(context().save());
        return image.get();
    }

    // The salon may be null, which the history shows as a missing salon.
    EntryModel *addEntry(ImageModel *image, SalonModel *salon, const QString &status)
    {
        auto entry = EntryModel::create({.id = TextServices::newUUIDString(),
                                         .entryClassValue = u"Nature"_s,
                                         .statusValue = status,
                                         .imageTypeValue = u"PI"_s,
                                         .entryDate = QDateTime(QDate(2025, 1, 1), QTime(9, 0), Qt::UTC),
                                         .image = image,
                                         .salon = salon});
        context().insert(entry);
        EXPECT_FALSE(context().save());
        return entry.get();
    }

    // A closing date, when given, is stored at noon UTC.
    SalonModel *addSalon(const QString &name, std::optional<QDate> closing)
    {
        auto salon = SalonModel::create(
            {.id = TextServices::newUUIDString(),
             .name = name,
             .countryValue = u"France"_s,
             .closingDate = closing ? std::optional<QDateTime>(QDateTime(*closing, QTime(12, 0), Qt::UTC)) : std::nullopt});
        context().insert(salon);
        EXPECT_FALSE(context().save());
        return salon.get();
    }

    // Opens the store with a separate connection and adds a trigger named "injected" that aborts
    // every write of the given kind on the table, so the application's next such write fails; a
    // second call in the same test would collide on the trigger's name.
    void failWrites(const char *kind, const char *table)
    {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(app.container->storePath().toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        const QByteArray sql = QStringLiteral("CREATE TRIGGER injected BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, "
                                              "'injected failure'); END;")
                                   .arg(QLatin1String(kind), QLatin1String(table))
                                   .toUtf8();
        EXPECT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }

    // The section is chosen before the view is built, and the draft binding ties the view's
    // editing state to the navigation flags the tests read; making the window active lets key
    // clicks reach the focused widget.
    void open()
    {
        app.navigation.setSelectedSection(AppSection::images);
        view = std::make_unique<ImageLibraryView>(app.services(), DraftFlagBinding::imageDraft(app.navigation));
        view->resize(1400, 800);
        view->show();
        QApplication::setActiveWindow(view.get());
        QCoreApplication::processEvents();
    }

    // Writes into the test folder and returns the path, to be used as a file-panel answer or as a
    // dropped URL.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = app.folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

// The library's rows and the detail's preview read stored photographs beside the window's thread,
// through the cache's decoder, and keep nothing of them in the records: no reading happens on the
// window's thread, whichever of them asks.
TEST_F(ImagesWorkspaceTest, TheLibraryAndTheDetailReadStoredPhotographsBesideTheWindowsThread)
{
    QStringList ids;
    for (int index = 0; index < 3; ++index)
        ids.append(addImage(u"Photograph %1"_s.arg(index), jpegBytes(QSize(640, 480)))->id());
    // Opened anew: no photograph is in memory.
    const QString path = app.container->storePath();
    // Closing and reopening the container drops every photograph kept in memory from the inserts,
    // so all later reads come from the store.
    app.container.reset();
    app.container = ModelContainer::open(path, nullptr);
    ASSERT_TRUE(app.container);
    ThumbnailDecoderProcess &decoder = ThumbnailCache::shared().decoder();
    // Counters are read before the view opens, so the differences count only this test's reads.
    const qint64 readBeside = decoder.readingsBeside();
    // Counts the store's reads of photograph bytes, by thread, from this point on.
    const PhotographReadsOnTheMainThread reads;
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ThumbnailCache::shared().readingsLeft() == 0; }, 60000));
    // Three library rows need at least three decoder reads; selecting the second image adds at
    // least one for the preview, which makes four.
    EXPECT_GE(decoder.readingsBeside() - readBeside, 3);
    view->library().setSelectedImageID(ids.at(1));
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->detail());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->detail()->preview()->content() != ImageThumbnailView::Content::pending; }, 60000));
    EXPECT_EQ(view->detail()->preview()->content(), ImageThumbnailView::Content::picture);
    EXPECT_GE(decoder.readingsBeside() - readBeside, 4);
    // As the store counts its reads of a photograph's bytes: none on the window's thread.
    EXPECT_EQ(reads.onTheMainThread(), 0);
    EXPECT_GE(reads.beside(), 4);
    // After all the reads, no record keeps its photograph bytes loaded.
    for (ImageModel *image : context().fetchImages())
        EXPECT_FALSE(image->isThumbnailLoaded()) << image->title().toStdString();
}

TEST_F(ImagesWorkspaceTest, EmptyLibraryShowsTheEmptyStateAndOnlyNew)
{
    open();
    auto *empty = view->detailColumn()->findChild<ContentUnavailableView *>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), u"No Image Selected"_s);
    EXPECT_EQ(empty->description(), u"Create an image record or select one from the list."_s);
    EXPECT_TRUE(view->newButton()->isEnabled());
    EXPECT_FALSE(view->menuButton()->isEnabled());
    EXPECT_FALSE(view->deleteButton()->isEnabled());
    EXPECT_EQ(view->searchField()->placeholderText(), u"Search images"_s);
    EXPECT_FALSE(app.navigation.hasSelectedImage());
    // With no image selected, the rename command is not handled and stays as a pending request.
    app.navigation.issue(AppCommand::renameImage, AppSection::images);
    EXPECT_TRUE(app.navigation.commandRequest());
}

TEST_F(ImagesWorkspaceTest, DeleteConfirmationRemovesTheImageAndSelectsTheFirst)
{
    addImage(u"A"_s);
    ImageModel *second = addImage(u"B"_s);
    ImageModel *third = addImage(u"C"_s);
    // Only the third image has an entry, so the confirmation for it mentions one salon entry.
    addEntry(third, addSalon(u"Salon"_s, QDate(2025, 1, 1)), u"Acceptance"_s);
    open();
    view->library().setSelectedImageID(second->id());
    // Answer 1 is the second button, "Delete Image".
    app.alerts.answers = {1};
    // B was selected, yet after C is deleted the selection moves to the first row, A, and C's
    // entry is removed with it.
    view->library().requestDeletion(third);
    QCoreApplication::processEvents();
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests.at(0).message, u"Delete “C”?"_s);
    EXPECT_EQ(app.alerts.requests.at(0).informativeText,
              u"This image is used by 1 salon entry.\n\nDeleting it will also remove those linked salon entries and "
              "their recorded results."_s);
    EXPECT_EQ(app.alerts.requests.at(0).buttons.at(1).title, u"Delete Image"_s);
    EXPECT_EQ(context().fetchImages().size(), 2);
    EXPECT_TRUE(context().fetchEntries().isEmpty());
    EXPECT_EQ(view->library().selectedImage()->title(), u"A"_s);
    EXPECT_EQ(view->list()->currentIndex().row(), 0);
    ASSERT_TRUE(view->detail());
    EXPECT_EQ(&view->detail()->image(), view->library().selectedImage());

    // "Cancel" keeps the image.
    app.alerts.answers = {0};
    view->library().requestDeletion(second);
    QCoreApplication::processEvents();
    EXPECT_EQ(context().fetchImages().size(), 2);
    EXPECT_EQ(view->library().imageDeletionRequest(), nullptr);
}

TEST_F(ImagesWorkspaceTest, RenameSheetRefusesAnotherImagesTitleAndStoresTheTrimmedOne)
{
    // The sheet opens filled with the current title, with Rename disabled while the title is
    // unchanged; " sunset " is refused because, trimmed and regardless of case, it matches the
    // other image, and "  Morning Dawn " is stored trimmed.
    addImage(u"Sunset"_s);
    ImageModel *dawn = addImage(u"Dawn"_s);
    open();
    view->library().setSelectedImageID(dawn->id());
    app.navigation.issue(AppCommand::renameImage, AppSection::images);
    RenameMasterImageView *sheet = view->renameSheet();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowTitle(), u"Rename Master Image"_s);
    EXPECT_EQ(sheet->titleField()->text(), u"Dawn"_s);
    EXPECT_FALSE(sheet->renameButton()->isEnabled());

    sheet->titleField()->clear();
    QTest::keyClicks(sheet->titleField(), " sunset ");
    EXPECT_TRUE(sheet->warning()->isVisible());
    EXPECT_FALSE(sheet->renameButton()->isEnabled());

    sheet->titleField()->clear();
    QTest::keyClicks(sheet->titleField(), "  Morning Dawn ");
    EXPECT_FALSE(sheet->warning()->isVisible());
    ASSERT_TRUE(sheet->renameButton()->isEnabled());
    QTest::mouseClick(sheet->renameButton(), Qt::LeftButton);
    // Flushing deferred deletes destroys the closed sheet, so renameSheet() reads null afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dawn->title(), u"Morning Dawn"_s);
    EXPECT_FALSE(view->renameSheet());
    EXPECT_EQ(view->library().imageBeingRenamed(), nullptr);
}

TEST_F(ImagesWorkspaceTest, EditorTakesAChosenPhotographAndCreatesTheImage)
{
    open();
    // New opens the editor in draft mode and disables itself; Create stays disabled until a
    // photograph is chosen.
    QTest::mouseClick(view->newButton(), Qt::LeftButton);
    MasterImageEditorView *editor = view->editor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(app.navigation.isEditingImageDraft());
    EXPECT_FALSE(view->newButton()->isEnabled());
    EXPECT_FALSE(editor->createButton()->isEnabled());

    const QByteArray photograph = pngBytes(QSize(300, 200));
    // Clicking the box asks the file panel, and the queued answer is taken; the title defaults to
    // the file's base name, and the bytes are stored unchanged even though the file is named .JPG
    // but holds a PNG.
    app.filePanels.openAnswers = {writeFile(u"IMG_1234.JPG"_s, photograph)};
    QTest::mouseClick(editor->photographBox(), Qt::LeftButton);
    ASSERT_EQ(app.filePanels.openRequests.size(), 1);
    EXPECT_TRUE(app.filePanels.openRequests.at(0).allowedExtensions.contains(u"png"_s));
    EXPECT_EQ(editor->titleField()->text(), u"IMG_1234"_s);
    EXPECT_FALSE(editor->photographBox()->showsPlaceholder());
    ASSERT_TRUE(editor->createButton()->isEnabled());
    EXPECT_EQ(editor->createButton()->toolTip(), u"Save this master image"_s);

    // Once the image is created, the editor closes, the detail shows the new image and draft mode
    // ends.
    QTest::mouseClick(editor->createButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(context().fetchImages().size(), 1);
    ImageModel *created = context().fetchImages().constFirst();
    EXPECT_EQ(created->title(), u"IMG_1234"_s);
    EXPECT_EQ(created->originalFilename(), u"IMG_1234.JPG"_s);
    EXPECT_EQ(created->thumbnailData(), photograph);
    EXPECT_FALSE(view->editor());
    ASSERT_TRUE(view->detail());
    EXPECT_FALSE(app.navigation.isEditingImageDraft());
}

// Return creates the image from wherever the focus is in the form, except that it makes a new
// line in the notes; a photograph chosen by keyboard (Space on the box) leaves the focus on the
// box, and Return there creates the image too.
TEST_F(ImagesWorkspaceTest, ReturnCreatesTheImageWhereverTheFocusIsButInTheNotes)
{
    enum class Focus { photographBox, titleField, notesField };
    struct Case {
        const char *name;
        Focus focus;
        Qt::Key key;
        qsizetype imagesCreated;
    };
    // Return and keypad Enter on the box, and Return in the title field, each create one image;
    // Return in the notes only adds a newline.
    const QList<Case> cases = {
        {"photograph box", Focus::photographBox, Qt::Key_Return, 1},
        {"photograph box, keypad Enter", Focus::photographBox, Qt::Key_Enter, 1},
        {"title field", Focus::titleField, Qt::Key_Return, 1},
        {"notes field", Focus::notesField, Qt::Key_Return, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Images from earlier cases are removed, so each case starts counting from zero.
        for (ImageModel *image : context().fetchImages())
            context().remove(image);
        ASSERT_FALSE(context().save());
        open();
        view->library().beginCreating();
        MasterImageEditorView *editor = view->editor();
        ASSERT_TRUE(editor);
        app.filePanels.openAnswers = {writeFile(u"IMG_1234.JPG"_s, pngBytes(QSize(300, 200)))};
        editor->photographBox()->setFocus();
        // Space on the focused box opens the file panel from the keyboard and takes the queued
        // answer.
        QTest::keyClick(editor->photographBox(), Qt::Key_Space);
        ASSERT_EQ(editor->titleField()->text(), u"IMG_1234"_s);
        QWidget *target = c.focus == Focus::photographBox ? static_cast<QWidget *>(editor->photographBox())
                          : c.focus == Focus::titleField  ? static_cast<QWidget *>(editor->titleField())
                                                          : static_cast<QWidget *>(editor->notesField());
        target->setFocus();
        QTest::keyClick(target, c.key);
        QCoreApplication::processEvents();
        EXPECT_EQ(context().fetchImages().size(), c.imagesCreated);
        // The editor stays open only when nothing was created.
        EXPECT_EQ(view->editor() != nullptr, c.imagesCreated == 0);
        if (c.focus == Focus::notesField) {
            EXPECT_EQ(editor->notesField()->toPlainText(), u"\n"_s);
        }
        // Destroying the view lets the next case open a fresh one.
        view.reset();
    }
}

// Taking the focus never chooses an image: the list's first row becoming current on a Tab leaves
// the selected image, the detail and the remembered image as they were; keys that select do
// choose.
TEST_F(ImagesWorkspaceTest, FocusAloneNeverChangesTheSelectedImage)
{
    struct Case {
        const char *name;
        QString search;
        QList<Qt::Key> keys;
        QString selected;
    };
    // Filtering with "cli" hides Beach, so the selection follows the only listed row, Cliff;
    // unfiltered, Down moves to Cliff, End moves to Dunes, and no key leaves Beach selected.
    const QList<Case> cases = {
        {"filtered list hiding the selection: it follows the listed row", u"cli"_s, {}, u"Cliff"_s},
        {"filtered list, Space chooses the current row", u"cli"_s, {Qt::Key_Space}, u"Cliff"_s},
        {"unfiltered list, Down", {}, {Qt::Key_Down}, u"Cliff"_s},
        {"unfiltered list", {}, {}, u"Beach"_s},
        {"unfiltered list, End", {}, {Qt::Key_End}, u"Dunes"_s},
    };
    ImageModel *beach = addImage(u"Beach"_s);
    addImage(u"Cliff"_s);
    addImage(u"Dunes"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The remembered ID is reset to Beach before each open, so every case starts with Beach
        // selected.
        app.defaults.setString(u"lastSelectedImageID"_s, beach->id());
        open();
        ASSERT_EQ(view->library().selectedImage(), beach);
        view->searchField()->setFocus();
        QTest::keyClicks(view->searchField(), c.search);
        ImageRecordDetailView *detail = view->detail();
        ASSERT_TRUE(detail);
        // As a Tab from the search field gives it.
        view->list()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(view->list()->hasFocus());
        for (const Qt::Key key : c.keys)
            QTest::keyClick(view->list(), key);
        ASSERT_TRUE(view->library().selectedImage());
        EXPECT_EQ(view->library().selectedImage()->title(), c.selected);
        // The remembered ID always follows the selected image.
        EXPECT_EQ(app.defaults.string(u"lastSelectedImageID"_s), view->library().selectedImage()->id());
        ASSERT_TRUE(view->detail());
        EXPECT_EQ(view->detail()->image().title(), c.selected);
        // With no key pressed, the detail is the same widget, so focus alone did not rebuild it.
        if (c.keys.isEmpty()) {
            EXPECT_EQ(view->detail(), detail);
        }
        view.reset();
    }
}

TEST_F(ImagesWorkspaceTest, DuplicatesBlockBothCreateButtons)
{
    addImage(u"Sunset"_s);
    open();
    view->library().beginCreating();
    MasterImageEditorView *editor = view->editor();
    ASSERT_TRUE(editor);
    // Of the two dropped files only the first is taken, which gives the title "notes"; Create is
    // enabled even though the text file yields only the placeholder.
    ASSERT_TRUE(editor->takeDroppedFiles({QUrl::fromLocalFile(writeFile(u"notes.txt"_s, "plain text")),
                                          QUrl::fromLocalFile(writeFile(u"second.png"_s, "x"))}));
    EXPECT_EQ(editor->titleField()->text(), u"notes"_s);
    // Text is no photograph: once the decoder has answered, the box shows its placeholder.
    EXPECT_TRUE(QTest::qWaitFor([&] { return editor->photographBox()->showsPlaceholder(); }, 60000));
    EXPECT_TRUE(editor->createButton()->isEnabled());
    editor->titleField()->clear();
    // " SUNSET" matches the existing image once trimmed and compared regardless of case; the
    // warning quotes the stored title, both create buttons are disabled with the warning as their
    // tool tip, and Return creates nothing.
    QTest::keyClicks(editor->titleField(), " SUNSET");
    EXPECT_EQ(editor->warningLabel()->text(), u"A master image named “Sunset” already exists."_s);
    EXPECT_FALSE(editor->createButton()->isEnabled());
    EXPECT_FALSE(editor->createAndAddAnotherButton()->isEnabled());
    EXPECT_EQ(editor->createButton()->toolTip(), editor->warningLabel()->text());
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    EXPECT_EQ(context().fetchImages().size(), 1);
}

TEST_F(ImagesWorkspaceTest, CreateAndAddAnotherKeepsTheFormOnAFailedSave)
{
    open();
    view->library().beginCreating();
    MasterImageEditorView *editor = view->editor();
    ASSERT_TRUE(editor->takeDroppedFiles({QUrl::fromLocalFile(writeFile(u"Beach.png"_s, pngBytes(QSize(40, 30))))}));
    QTest::keyClicks(editor->notesField(), "windy");
    // The trigger is planted after the form is filled, so only the insert that Control-Return
    // starts (create and add another) fails.
    failWrites("INSERT", "image");
    editor->titleField()->setFocus();
    QTest::keyClick(editor->titleField(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests.at(0).message, u"Image Not Created"_s);
    // A failed save keeps the title, notes and photograph, shows no confirmation and leaves the
    // editor open.
    EXPECT_EQ(editor->titleField()->text(), u"Beach"_s);
    EXPECT_EQ(editor->notesField()->toPlainText(), u"windy"_s);
    EXPECT_TRUE(editor->form().thumbnailData());
    EXPECT_FALSE(editor->confirmation()->isVisible());
    EXPECT_TRUE(view->editor());
}

TEST_F(ImagesWorkspaceTest, CreateAndAddAnotherConfirmsAndClearsWhenStored)
{
    open();
    view->library().beginCreating();
    MasterImageEditorView *editor = view->editor();
    ASSERT_TRUE(editor->takeDroppedFiles({QUrl::fromLocalFile(writeFile(u"Beach.png"_s, pngBytes(QSize(40, 30))))}));
    // On success the image is stored and selected, and the form clears but stays open with a
    // confirmation; the new title now counts as a duplicate.
    editor->createAndAddAnother();
    EXPECT_EQ(context().fetchImages().size(), 1);
    EXPECT_TRUE(editor->titleField()->text().isEmpty());
    EXPECT_TRUE(editor->confirmation()->isVisible());
    EXPECT_TRUE(app.navigation.isEditingImageDraft());
    EXPECT_EQ(view->editor(), editor);
    EXPECT_EQ(view->library().selectedImage()->title(), u"Beach"_s);
    QTest::keyClicks(editor->titleField(), "beach");
    EXPECT_EQ(editor->warningLabel()->text(), u"A master image named “Beach” already exists."_s);
    // The confirmation goes by itself after a moment.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->confirmation()->isVisible(); }, 10000));
}

// Notes are edited on a working copy: the unsaved label shows, draft mode begins, the list is
// disabled, and the record keeps its old notes until saved.
TEST_F(ImagesWorkspaceTest, FailedNotesSaveKeepsTheTextAndTheUnsavedFlag)
{
    ImageModel *image = addImage(u"Dunes"_s);
    open();
    ImageRecordDetailView *detail = view->detail();
    ASSERT_TRUE(detail);
    EXPECT_FALSE(detail->unsavedLabel()->isVisible());
    QTest::keyClicks(detail->notesField(), "windy day");
    EXPECT_TRUE(detail->unsavedLabel()->isVisible());
    EXPECT_TRUE(app.navigation.isEditingImageDraft());
    EXPECT_FALSE(view->list()->isEnabled());
    EXPECT_TRUE(image->notes().isEmpty()) << "a working copy until saved";

    // A failed UPDATE raises an alert and keeps the text and the unsaved state; Cancel then
    // discards the text and ends draft mode.
    failWrites("UPDATE", "image");
    QTest::mouseClick(detail->saveButton(), Qt::LeftButton);
    ASSERT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(app.alerts.requests.at(0).message, u"Notes Not Saved"_s);
    EXPECT_EQ(detail->notesField()->toPlainText(), u"windy day"_s);
    EXPECT_TRUE(detail->unsavedLabel()->isVisible());
    EXPECT_TRUE(app.navigation.isEditingImageDraft());

    QTest::mouseClick(detail->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(detail->notesField()->toPlainText().isEmpty());
    EXPECT_FALSE(app.navigation.isEditingImageDraft());
}

TEST_F(ImagesWorkspaceTest, DetailShowsFiguresAndTheHistoryInOrder)
{
    ImageModel *image = addImage(u"Dunes"_s);
    SalonModel *dated = addSalon(u"Dated Salon"_s, QDate(2025, 4, 2));
    // Four entries: one without a salon, plus accepted, rejected and pending entries in the dated
    // salon.
    addEntry(image, nullptr, u"Acceptance"_s);
    addEntry(image, dated, u"Acceptance"_s);
    addEntry(image, dated, u"Rejected"_s);
    addEntry(image, dated, u"Pending"_s);
    open();
    ImageRecordDetailView *detail = view->detail();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->overviewValue(u"Entries"_s), u"4"_s);
    // Pending entries are left out of the rate: 2 acceptances out of 3 decided entries is 66.7%,
    // whereas out of all 4 it would be 50%.
    EXPECT_EQ(detail->overviewValue(u"Acceptance Rate"_s), u"66.7%"_s);
    EXPECT_EQ(detail->overviewValue(u"First entered"_s), u"01 Jan 2025"_s);
    // The image has no photograph, so the preview is empty rather than damaged.
    EXPECT_EQ(detail->preview()->content(), ImageThumbnailView::Content::empty);

    ImageHistoryView *history = detail->history();
    ASSERT_EQ(history->rows().size(), 4);
    // The last row is the entry without a salon: it shows dashes and "Missing salon" in its first
    // three columns.
    const QList<ElidedLabel *> last = history->rows().constLast()->findChildren<ElidedLabel *>();
    ASSERT_EQ(last.size(), 7);
    EXPECT_EQ(last.at(0)->text(), u"—"_s);
    EXPECT_EQ(last.at(1)->text(), u"Missing salon"_s);
    EXPECT_EQ(last.at(2)->text(), u"—"_s);
}

TEST_F(ImagesWorkspaceTest, HistoryOpensAnEntryOnceTheNotesAreSettled)
{
    // Unsaved notes keep the section locked until they are settled: in the main window leaving
    // asks about them (see the tests of ending edit sessions); here nothing settles them, so the
    // double click only selects.
    ImageModel *image = addImage(u"Dunes"_s);
    SalonModel *salon = addSalon(u"Salon"_s, QDate(2025, 4, 2));
    EntryModel *entry = addEntry(image, salon, u"Acceptance"_s);
    open();
    ImageRecordDetailView *detail = view->detail();
    ImageHistoryView *history = detail->history();
    ASSERT_EQ(history->rows().size(), 1);

    QTest::keyClicks(detail->notesField(), "draft");
    // While notes are unsaved, a double click only selects the row and the section does not
    // change.
    QTest::mouseDClick(history->rows().at(0), Qt::LeftButton);
    EXPECT_TRUE(history->rows().at(0)->isSelected());
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
    EXPECT_EQ(history->rows().at(0)->toolTip(), u"Double-click to show this entry in its salon"_s);

    // Once Cancel settles the notes, the same double click switches to the salons section and
    // requests that entry.
    QTest::mouseClick(detail->cancelButton(), Qt::LeftButton);
    QTest::mouseDClick(history->rows().at(0), Qt::LeftButton);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    EXPECT_EQ(app.navigation.requestedSalonEntryID(), entry->id());
}

// Each mouse action on a history row has keys that reach it, taken by the rows as one Tab stop, and
// the keys do what the mouse does: a click and Down select the row, a double click and Return
// show the entry in its salon, a right click and the Menu key open the menu that does so.
TEST_F(ImagesWorkspaceTest, EveryMouseActionOnAHistoryRowHasKeysThatDoTheSame)
{
    ImageModel *image = addImage(u"Dunes"_s);
    SalonModel *salon = addSalon(u"Salon"_s, QDate(2025, 4, 2));
    addEntry(image, salon, u"Acceptance"_s);
    addEntry(image, addSalon(u"Other"_s, QDate(2025, 6, 2)), u"Rejected"_s);
    open();
    ImageHistoryView *history = view->detail()->history();
    ASSERT_EQ(history->rows().size(), 2);
    // All rows share one focusable container, which is the single Tab stop.
    auto *rows = history->findChild<VelorineRecordTableRows *>();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->focusPolicy() & Qt::TabFocus);

    struct Outcome {
        QSet<QString> selected;
        AppSection section = AppSection::images;
        std::optional<QString> entry;
        bool operator==(const Outcome &) const = default;
    };
    // The section is set again after openSalonEntry, so each attempt starts on the images section
    // whatever that call changes.
    const auto reset = [&] {
        history->selectHistoryEntry(QString());
        app.navigation.setSelectedSection(AppSection::images);
        app.navigation.openSalonEntry(QString(), QString());
        app.navigation.setSelectedSection(AppSection::images);
    };
    const auto outcome = [&] {
        // Processing events first lets queued handlers finish before the outcome is read.
        QCoreApplication::processEvents();
        return Outcome{history->selectedHistoryEntryIDs(), app.navigation.selectedSection(),
                       app.navigation.requestedSalonEntryID()};
    };
    // The row's menu, when it opens, chooses "Show in Salon" by its letter.
    const auto chooseFromMenu = [] {
        // The zero-delay timer fires once the menu's event loop is running, since opening the menu
        // blocks; it presses the first action's access letter, and does nothing if no popup is
        // active.
        QTimer::singleShot(0, [] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                const AccessLetters::Shown item = AccessLetters::shown(menu->actions().value(0)->text());
                EXPECT_EQ(item.title, u"Show in Salon"_s);
                ASSERT_GE(item.letter, 0);
                QTest::keyClick(menu, item.title.at(item.letter).toLatin1());
            }
        });
    };
    for (int row = 0; row < 2; ++row) {
        VelorineRecordTableRow *widget = history->rows().at(row);
        for (const TourMarkers::Pointer pointer :
             {TourMarkers::Pointer::click, TourMarkers::Pointer::doubleClick, TourMarkers::Pointer::contextMenu}) {
            SCOPED_TRACE(std::to_string(row) + " " + std::to_string(int(pointer)));
            // Each pointer action must declare its keys, and those keys must be pressed on the
            // rows container.
            const std::optional<TourMarkers::DeclaredKeys> keys = TourMarkers::declaredKeys(widget, pointer);
            ASSERT_TRUE(keys);
            EXPECT_EQ(keys->control, rows);

            reset();
            const QPoint middle = widget->rect().center();
            if (pointer == TourMarkers::Pointer::click) {
                QTest::mouseClick(widget, Qt::LeftButton, {}, middle);
            } else if (pointer == TourMarkers::Pointer::doubleClick) {
                QTest::mouseDClick(widget, Qt::LeftButton, {}, middle);
            } else {
                chooseFromMenu();
                QContextMenuEvent event(QContextMenuEvent::Mouse, middle, widget->mapToGlobal(middle));
                QApplication::sendEvent(widget, &event);
            }
            const Outcome byMouse = outcome();

            reset();
            // The keys start on the row before: the click's key moves onto this one.
            rows->setFocus(Qt::TabFocusReason);
            // Home makes the first row current, and Down moves to row 1 for the second row.
            QTest::keyClick(rows, Qt::Key_Home);
            if (row > 0)
                QTest::keyClick(rows, Qt::Key_Down);
            if (pointer == TourMarkers::Pointer::click) {
                // Row 0 has no row before it, so Down then Up reaches it by a move, as the click's
                // key does.
                if (row == 0) {
                    QTest::keyClick(rows, Qt::Key_Down);
                    QTest::keyClick(rows, Qt::Key_Up);
                }
            } else {
                // Clears the selection the moves made, so the outcome comes only from the declared
                // key or the menu key.
                reset();
                if (pointer == TourMarkers::Pointer::contextMenu) {
                    chooseFromMenu();
                    Keyboard::contextMenu(rows);
                } else {
                    // Uses the first declared key, for example Return for the double click.
                    QTest::keyClick(rows, keys->keys[0].key());
                }
            }
            const Outcome byKey = outcome();
            EXPECT_EQ(byKey.selected, byMouse.selected);
            EXPECT_EQ(byKey.section, byMouse.section);
            EXPECT_EQ(byKey.entry, byMouse.entry);
            // The mouse always selects exactly the clicked row's own entry.
            EXPECT_EQ(byMouse.selected, QSet<QString>{history->rowEntryIDs().at(row)});
        }
    }
}

TEST_F(ImagesWorkspaceTest, NarrowDetailStacksAndTheSalonColumnKeeps220)
{
    ImageModel *image = addImage(u"Dunes"_s);
    addEntry(image, addSalon(u"A salon whose name is much too long to fit in its column at all"_s, QDate(2025, 4, 2)),
             u"Acceptance"_s);
    // Built directly at 700 wide, the detail stacks, the salon column stays at 220 so the history
    // scrolls sideways, and the long salon name ends with an ellipsis.
    ImageRecordDetailView detail(*image, true, context(), app.navigation, app.alerts, {});
    detail.resize(700, 900);
    detail.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(detail.isStacked());
    ImageHistoryView *history = detail.history();
    EXPECT_EQ(history->salonColumnWidth(), 220);
    EXPECT_GT(history->horizontalScroll()->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(history->rows().at(0)->findChildren<ElidedLabel *>().at(1)->elidedText().endsWith(QChar(0x2026)));

    // At 1600 wide the detail is side by side and the salon column grows past 220.
    detail.resize(1600, 900);
    QCoreApplication::processEvents();
    EXPECT_FALSE(detail.isStacked());
    EXPECT_GT(history->salonColumnWidth(), 220);
}

TEST_F(ImagesWorkspaceTest, GarbageBytesShowTheTriangleInTheViewAndPhotoInALibraryRow)
{
    // Each is pending, showing the placeholder's fill, until the decoder process has drawn it.
    const auto settled = [](const ImageThumbnailView &view) {
        // Waits up to 60 seconds for the content to leave pending; on timeout it returns false,
        // which the ASSERT turns into a failure.
        return QTest::qWaitFor([&] { return view.content() != ImageThumbnailView::Content::pending; }, 60000);
    };
    // The triangle's tool tip says why the bytes did not decode; nothing else has one.
    ImageThumbnailView thumbnail(QByteArray("garbage"), 520, 340, ThumbnailDecoder::Fit::fit, u"photo"_s);
    ASSERT_TRUE(settled(thumbnail));
    EXPECT_EQ(thumbnail.content(), ImageThumbnailView::Content::damaged);
    EXPECT_EQ(thumbnail.toolTip(), u"The photograph’s file is not a picture Velorine can read."_s);
    thumbnail.setData(QByteArray());
    ASSERT_TRUE(settled(thumbnail));
    EXPECT_EQ(thumbnail.content(), ImageThumbnailView::Content::damaged);
    EXPECT_EQ(thumbnail.toolTip(), u"The photograph’s file is empty."_s);
    thumbnail.setData(std::nullopt);
    EXPECT_EQ(thumbnail.content(), ImageThumbnailView::Content::empty);
    EXPECT_TRUE(thumbnail.toolTip().isEmpty());
    thumbnail.setData(QByteArray("garbage"));
    // Bytes already seen as unreadable show damaged at once, without passing through pending.
    EXPECT_EQ(thumbnail.content(), ImageThumbnailView::Content::damaged);
    // Valid bytes are pending first, then a picture, with no tool tip in either state.
    thumbnail.setData(pngBytes(QSize(100, 100)));
    EXPECT_EQ(thumbnail.content(), ImageThumbnailView::Content::pending);
    EXPECT_TRUE(thumbnail.toolTip().isEmpty());
    ASSERT_TRUE(settled(thumbnail));
    EXPECT_EQ(thumbnail.content(), ImageThumbnailView::Content::picture);
    EXPECT_TRUE(thumbnail.toolTip().isEmpty());

    addImage(u"Broken"_s, QByteArray("garbage"));
    addImage(u"Fine"_s, pngBytes(QSize(400, 300)));
    open();
    // Starts thumbnail loads for the rows on screen.
    view->loadVisibleThumbnails();
    ImageLibraryListModel *model = view->listModel();
    // Each row is answered once its thumbnail comes, whether the answer came while the list was
    // being shown or after it was asked again.
    const auto loaded = [&](int row) {
        return model->index(row).data(ImageLibraryListModel::thumbnailLoadedRole).toBool();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded(0) && loaded(1); }, 60000));
    EXPECT_TRUE(model->index(0).data(ImageLibraryListModel::thumbnailRole).value<QImage>().isNull());
    const QImage fine = model->index(1).data(ImageLibraryListModel::thumbnailRole).value<QImage>();
    ASSERT_FALSE(fine.isNull());
    // The broken row's thumbnail is a null image; a good thumbnail is at most 58 − 8 = 50 pixels
    // wide times the device pixel ratio, plus 1 for rounding, for example 101 at a ratio of 2.
    EXPECT_LE(fine.width(), int((58 - 8) * view->devicePixelRatioF()) + 1);
}

TEST_F(ImagesWorkspaceTest, PhotographsOfHighResolutionCamerasShowInTheLibraryAndTheDetail)
{
    // 45 and 61 megapixels, each past the image reader's allocation limit at full size.
    addImage(u"Forty-five"_s, jpegBytes(QSize(8192, 5464)));
    // Both photographs must still decode, scaled down, into list thumbnails and detail previews.
    addImage(u"Sixty-one"_s, jpegBytes(QSize(9504, 6336)));
    open();
    view->loadVisibleThumbnails();
    ImageLibraryListModel *model = view->listModel();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return model->index(row).data(ImageLibraryListModel::thumbnailLoadedRole).toBool(); }, 60000));
        const QImage thumbnail = model->index(row).data(ImageLibraryListModel::thumbnailRole).value<QImage>();
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_LE(thumbnail.width(), int((58 - 8) * view->devicePixelRatioF()) + 1);
        // A point a quarter of the way across and halfway down lies in the red half; red above 200
        // and blue below 60 leave room for JPEG error.
        const QColor left = thumbnail.pixelColor(thumbnail.width() / 4, thumbnail.height() / 2);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);

        // Making the row current selects it, which builds the detail whose preview must also
        // decode.
        view->list()->setCurrentIndex(model->index(row));
        QCoreApplication::processEvents();
        ASSERT_TRUE(view->detail());
        const ImageThumbnailView *preview = view->detail()->preview();
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->content() != ImageThumbnailView::Content::pending; }, 60000));
        EXPECT_EQ(preview->content(), ImageThumbnailView::Content::picture);
    }
}

} // namespace
