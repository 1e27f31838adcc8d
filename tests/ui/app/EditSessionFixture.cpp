/*
 * Supplies the edit sessions shared by the tests that end sessions, and the helpers that open
 * them. `settle` drains queued events and deferred deletions, and the tests call it between steps.
 * `sessionCases` builds one `SessionCase` per kind of session. Each case carries an `open` lambda
 * that starts and changes the session in a freshly built `EditingApplication`, the alert subject
 * `unsavedChangesSubject()` must return exactly, the extra answers its own save consumes, and a
 * `check` lambda. Most checks call `reopen()`, which destroys the main window and the open store,
 * so `check` must be the last thing done with that application.
 */
#include "ui/app/EditSessionFixture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <functional>
#include <sqlite3.h>

#include "PixorooWorkbookGenerator.h"
#include "app/AppActions.h"
#include "app/MainWindow.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "distinctions/shell/DistinctionsView.h"
#include "distinctions/fiap/FIAPAwardDetailsEditor.h"
#include "distinctions/fiap/FIAPProgressCardView.h"
#include "distinctions/psa/PSAStarApplicationReviewSheet.h"
#include "distinctions/shared/PatronProgressHeader.h"
#include "distinctions/shell/ProgressColumn.h"
#include "engines/PSAEngine.h"
#include "images/ImageLibraryView.h"
#include "images/ImageRecordDetailView.h"
#include "images/MasterImageEditorView.h"
#include "images/RenameMasterImageView.h"
#include "import/CSVImportPreviewTableModel.h"
#include "import/FIAPPixorooImportCoordinator.h"
#include "import/FIAPPixorooImportPreviewView.h"
#include "import/FIAPPixorooImportTableModel.h"
#include "import/VelorineCSVImportCoordinator.h"
#include "import/VelorineCSVImportPreviewView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonEntryEditorView.h"
#include "salons/SalonNameHeader.h"
#include "salons/SalonResultsEditorView.h"
#include "salons/SalonsView.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/images/ImageLibraryController.h"
#include "workspaces/salons/SalonsSection.h"

using namespace Qt::Literals::StringLiterals;

namespace EditSessionFixture {

namespace {

// Settings key the FIAP award case checks. After Save it must hold "Artist FIAP (AFIAP)", and
// after Don't Save it must not.
const QString awardedKey = u"settings.photographer.fiap.awardedDistinction"_s;

// Builds a 40×30 PNG, filled with one colour, entirely in memory. The "new master image" case
// writes it to "heron.png" and expects the new image's title to be "heron".
QByteArray pngBytes()
{
    // RGB32 has no alpha channel, so the PNG encoder needs no format conversion.
    QImage picture(QSize(40, 30), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// One turn can schedule more work, such as a deferred deletion that posts further events, so the
// loop runs three turns. `processEvents` alone does not delete objects queued with `deleteLater`,
// which is why deferred deletes are sent explicitly.
void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// An `ASSERT_*` failure here only returns from this helper. The failure is still recorded, but the
// caller goes on running.
void openCSVReviewWithDecisions(EditingApplication &v)
{
    // The file panel hands this path to the coordinator's open dialog. The CSV has the nine-column
    // header and one record, Kestrel in "Moor Salon" with status Acceptance, and every other field
    // empty.
    v.app.filePanels.openAnswers = {v.writeFile(u"records.csv"_s,
                                                "Image Title,Salon Name,Closing Date,Country,Entry "
                                                "Class,Image Type,Status,Score,PSA Path\nKestrel,"
                                                "Moor Salon,,,,,Acceptance")};
    // The coordinator is a temporary. The preview window it opens outlives it and is found
    // afterwards only through the static `openPreviewWindows` list.
    VelorineCSVImportCoordinator(*v.app.container, v.app.alertGate, v.app.filePanels, &v.app.unsavedWork)
        .start();
    const auto windows = VelorineCSVImportCoordinator::openPreviewWindows();
    ASSERT_EQ(windows.size(), 1);
    // Columns 4 and 5 follow the header's order, Entry Class and Image Type, and receive the
    // picker choices 3 and 2. The assertion requires these two choices to leave the review
    // importable.
    QAbstractItemModel *table = windows[0]->table()->model();
    table->setData(table->index(0, 4), 3, CSVImportPreviewTableModel::pickerIndexRole);
    table->setData(table->index(0, 5), 2, CSVImportPreviewTableModel::pickerIndexRole);
    ASSERT_TRUE(windows[0]->importButton()->isEnabled());
}

// The lambdas capture nothing, so they can be copied freely. Only the two review cases ask for
// extra answers after "Save", because their save runs an import that raises two more alerts. The
// other cases store directly.
QList<SessionCase> sessionCases()
{
    using Q = EditingApplication;
    QList<SessionCase> cases;
    // `replacing` sends Ctrl+A before typing, so "Harbour Open" replaces the whole name rather
    // than being appended to it. The check expects exactly one of the old and new names in the
    // store.
    cases.append({"salon name",
                  [](Q &v) {
                      v.salonDetail()->nameHeader()->beginEditingName();
                      v.typeInto(v.salonDetail()->nameHeader()->nameField(), u"Harbour Open"_s, true);
                  },
                  u"the salon “Harbour Salon”"_s,
                  {},
                  [](Q &v, bool saved) {
                      ModelContext &stored = v.reopen();
                      EXPECT_EQ(Q::salonNamed(stored, u"Harbour Open"_s) != nullptr, saved);
                      EXPECT_EQ(Q::salonNamed(stored, u"Harbour Salon"_s) != nullptr, !saved);
                  }});
    // A new draft is typed into without Ctrl+A. The store starts with one salon, so Save leaves
    // two and Don't Save leaves one.
    cases.append({"new salon draft",
                  [](Q &v) {
                      v.salons()->section().makeNewSalonDraft();
                      v.typeInto(v.salonDetail()->nameHeader()->nameField(), u"Fjord Salon"_s);
                  },
                  u"the new salon “Fjord Salon”"_s,
                  {},
                  [](Q &v, bool saved) {
                      ModelContext &stored = v.reopen();
                      EXPECT_EQ(Q::salonNamed(stored, u"Fjord Salon"_s) != nullptr, saved);
                      EXPECT_EQ(stored.fetchSalons().size(), saved ? 2 : 1);
                  }});
    // The duplicate carries Harbour Salon's one entry with it. A saved copy therefore holds one
    // entry, and the store grows from one entry to two.
    cases.append({"duplicated salon draft",
                  [](Q &v) {
                      v.salons()->section().makeDuplicateSalonDraft();
                      v.typeInto(v.salonDetail()->nameHeader()->nameField(), u"Harbour Copy"_s);
                  },
                  u"the new salon “Harbour Copy”"_s,
                  {},
                  [](Q &v, bool saved) {
                      ModelContext &stored = v.reopen();
                      SalonModel *copy = Q::salonNamed(stored, u"Harbour Copy"_s);
                      EXPECT_EQ(copy != nullptr, saved);
                      if (copy) {
                          EXPECT_EQ(copy->entries().size(), 1);
                      }
                      EXPECT_EQ(stored.fetchEntries().size(), saved ? 2 : 1);
                  }});
    // The entry has to be selected before `editSelectedEntry` opens its sheet. The seeded score of
    // 12 becomes 15 only on Save.
    cases.append({"entry editor",
                  [](Q &v) {
                      v.salonDetail()->state().selectEntry(v.entryID);
                      v.salonDetail()->editSelectedEntry();
                      auto *sheet = v.salonDetail()->findChild<SalonEntryEditorView *>();
                      ASSERT_TRUE(sheet);
                      v.typeInto(sheet->scoreField(), u"15"_s, true);
                  },
                  u"the entry “Dawn” of the salon “Harbour Salon”"_s,
                  {},
                  [](Q &v, bool saved) {
                      EntryModel *entry = Q::entryWithID(v.reopen(), v.entryID);
                      ASSERT_TRUE(entry);
                      EXPECT_EQ(entry->score(), saved ? 15 : 12);
                  }});
    // Row 0 is the salon's only entry, so the results sheet changes the same record as the entry
    // editor, from 12 to 17.
    cases.append({"Enter Results",
                  [](Q &v) {
                      v.salonDetail()->enterResults();
                      auto *sheet = v.salonDetail()->findChild<SalonResultsEditorView *>();
                      ASSERT_TRUE(sheet);
                      v.typeInto(sheet->scoreField(0), u"17"_s, true);
                  },
                  u"the results of the salon “Harbour Salon”"_s,
                  {},
                  [](Q &v, bool saved) {
                      EntryModel *entry = Q::entryWithID(v.reopen(), v.entryID);
                      ASSERT_TRUE(entry);
                      EXPECT_EQ(entry->score(), saved ? 17 : 12);
                  }});
    // The detail view only exists after the selection has been processed, so `settle` must run
    // before it is looked up.
    cases.append({"image notes",
                  [](Q &v) {
                      v.showSection(AppSection::images);
                      v.images()->library().setSelectedImageID(v.dawnID);
                      settle();
                      ASSERT_TRUE(v.images()->detail());
                      v.typeInto(v.images()->detail()->notesField(), u"Printed at A3"_s, true);
                  },
                  u"the notes of the image “Dawn”"_s,
                  {},
                  [](Q &v, bool saved) {
                      ImageModel *image = Q::imageTitled(v.reopen(), u"Dawn"_s);
                      ASSERT_TRUE(image);
                      EXPECT_EQ(image->notes(), saved ? u"Printed at A3"_s : u"Old notes"_s);
                  }});
    // Dropping a local file URL starts the new image. The store holds Dawn and Dusk, so Save makes
    // three images and Don't Save leaves two.
    cases.append({"new master image",
                  [](Q &v) {
                      v.showSection(AppSection::images);
                      v.images()->library().beginCreating();
                      settle();
                      ASSERT_TRUE(v.images()->editor());
                      ASSERT_TRUE(v.images()->editor()->takeDroppedFiles(
                          {QUrl::fromLocalFile(v.writeFile(u"heron.png"_s, pngBytes()))}));
                  },
                  u"the new image “heron”"_s,
                  {},
                  [](Q &v, bool saved) {
                      ModelContext &stored = v.reopen();
                      EXPECT_EQ(Q::imageTitled(stored, u"heron"_s) != nullptr, saved);
                      EXPECT_EQ(stored.fetchImages().size(), saved ? 3 : 2);
                  }});
    // The rename sheet opens only after `settle` and is then checked to exist. Its title field is
    // replaced, so exactly one of "Dawn Chorus" and "Dawn" survives.
    cases.append({"image rename",
                  [](Q &v) {
                      v.showSection(AppSection::images);
                      v.images()->library().setSelectedImageID(v.dawnID);
                      v.images()->library().requestRename(v.images()->library().selectedImage());
                      settle();
                      ASSERT_TRUE(v.images()->renameSheet());
                      v.typeInto(v.images()->renameSheet()->titleField(), u"Dawn Chorus"_s, true);
                  },
                  u"the new title of the image “Dawn”"_s,
                  {},
                  [](Q &v, bool saved) {
                      ModelContext &stored = v.reopen();
                      EXPECT_EQ(Q::imageTitled(stored, u"Dawn Chorus"_s) != nullptr, saved);
                      EXPECT_EQ(Q::imageTitled(stored, u"Dawn"_s) != nullptr, !saved);
                  }});
    // The check reads the application defaults rather than the store, so this case never calls
    // `reopen`.
    cases.append({"FIAP award details",
                  [](Q &v) {
                      v.showSection(AppSection::distinctions);
                      // The section opens where an earlier test left it.
                      v.window->findChild<DistinctionsView *>()->selectSection(DistinctionsSection::fiap);
                      settle();
                      auto *card = v.window->findChild<FIAPProgressCardView *>();
                      ASSERT_TRUE(card);
                      card->awardButton()->click();
                      FIAPAwardDetailsEditor *editor = card->awardEditor();
                      ASSERT_TRUE(editor);
                      // `setCurrentIndex` does not emit `activated`, a signal Qt raises only for
                      // user interaction, so the signal is emitted by hand to reach the editor's
                      // handler.
                      editor->awardedPicker()->setCurrentIndex(2);
                      Q_EMIT editor->awardedPicker()->activated(2);
                  },
                  u"the FIAP application details"_s,
                  {},
                  [](Q &v, bool saved) {
                      EXPECT_EQ(v.app.defaults.string(awardedKey) == u"Artist FIAP (AFIAP)"_s, saved);
                  }});
    // A one-star level on the PIDC path is set before the window is used, so the sheet has a
    // rating to change. Choosing index 0 must store `none` on Save, while Don't Save keeps
    // `oneStar`.
    cases.append(
        {"PSA rating",
         [](Q &v) {
             PSAEngine::setAwardedLevel(PSAFormalAwardLevel::oneStar, PSAStarPath::pidColour, v.app.defaults);
             v.showSection(AppSection::distinctions);
             auto *distinctions = v.window->findChild<DistinctionsView *>();
             ASSERT_TRUE(distinctions);
             distinctions->selectSection(DistinctionsSection::psa);
             settle();
             // The header's action button opens the review sheet, which is then taken from
             // `presentedSheet`.
             distinctions->progressColumn()->header()->actionButton()->click();
             auto *sheet = qobject_cast<PSAStarApplicationReviewSheet *>(distinctions->presentedSheet());
             ASSERT_TRUE(sheet);
             sheet->levelPicker()->setCurrentIndex(0);
             Q_EMIT sheet->levelPicker()->activated(0);
         },
         u"the PSA rating for PIDC"_s,
         {},
         [](Q &v, bool saved) {
             EXPECT_EQ(PSAEngine::awardedLevel(PSAStarPath::pidColour, v.app.defaults),
                       saved ? PSAFormalAwardLevel::none : PSAFormalAwardLevel::oneStar);
         }});
    // Its two answers after "Save" go to the import's own alerts. With either answer the review
    // window must be gone, and "Moor Salon" exists only after Save.
    cases.append({"CSV import review",
                  [](Q &v) { openCSVReviewWithDecisions(v); },
                  u"the decisions in the CSV import review of “records.csv”"_s,
                  {0, 0},
                  [](Q &v, bool saved) {
                      EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
                      EXPECT_EQ(Q::salonNamed(v.reopen(), u"Moor Salon"_s) != nullptr, saved);
                  }});
    // Two rows share the same first four fields and differ only in the last, YES versus NO. The
    // check expects Kestrel to be created and the store to grow past its one seeded entry only
    // when the import runs.
    cases.append({"workbook import review",
                  [](Q &v) {
                      const QList<QStringList> rows{
                          {u"2025/123"_s, u"Moor Salon"_s, u"Colour"_s, u"Kestrel"_s, u"YES"_s},
                          {u"2025/123"_s, u"Moor Salon"_s, u"Colour"_s, u"Kestrel"_s, u"NO"_s}};
                      v.app.filePanels.openAnswers = {v.writeFile(
                          u"results.xlsx"_s, PixorooWorkbookGenerator::package(
                                                 {PixorooWorkbookGenerator::pixorooSheet(u"FIAP"_s, rows)}))};
                      auto *coordinator = new FIAPPixorooImportCoordinator(
                          *v.app.container, v.backups, v.app.alertGate, v.app.filePanels, &v.app.unsavedWork);
                      ASSERT_TRUE(coordinator->start());
                      // The newest preview window is the one this coordinator opened. The
                      // `static_cast` relies on this list holding only workbook preview views.
                      auto *view = static_cast<FIAPPixorooImportPreviewView *>(
                          FIAPPixorooImportCoordinator::openPreviewWindows().last().data());
                      // Sets the review column of row 0 through `BulkEntryClassRole`. After that
                      // the import button must be enabled.
                      view->model()->setData(
                          view->model()->index(0, int(FIAPPixorooImportPreviewState::Column::review)), true,
                          FIAPPixorooImportTableModel::BulkEntryClassRole);
                      ASSERT_TRUE(view->importButton()->isEnabled());
                  },
                  u"the decisions in the workbook import review of “results.xlsx”"_s,
                  {0, 0},
                  [](Q &v, bool saved) {
                      EXPECT_TRUE(FIAPPixorooImportCoordinator::openPreviewWindows().isEmpty());
                      ModelContext &stored = v.reopen();
                      EXPECT_EQ(Q::imageTitled(stored, u"Kestrel"_s) != nullptr, saved);
                      EXPECT_EQ(stored.fetchEntries().size() > 1, saved);
                  }});
    return cases;
}

} // namespace EditSessionFixture
