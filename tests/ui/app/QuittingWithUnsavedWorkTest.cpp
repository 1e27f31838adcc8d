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

// Quitting, closing the main window and the session's end with edit sessions that hold unsaved
// changes: one alert names them, "Save" stores them, "Don't Save" drops them, "Cancel" keeps the
// application as it was.

namespace {

enum Answer { save = 0, dontSave = 1, cancel = 2 };

const QString awardedKey = u"settings.photographer.fiap.awardedDistinction"_s;

void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QByteArray pngBytes()
{
    QImage picture(QSize(40, 30), QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// The main window over a store holding the salon "Harbour Salon" (notes "Old note") with one
// entry of the image "Dawn" (Acceptance, 12), and the image "Dusk" entered nowhere. Its data and
// backup folders are its own.
class QuittingApplication
{
public:
    TestServices app;
    SalonDatabaseBackupManager backups{app.alerts, app.filePanels, [] { return true; }};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ModelContainer> reopened;
    QString salonID = u"SAL-HARBOUR"_s;
    QString entryID = u"ENT-DAWN"_s;
    QString dawnID = u"IMG-DAWN"_s;

    QuittingApplication()
    {
        m_previousDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", app.folder.filePath(u"data"_s).toUtf8());
        app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
        ModelContext &context = app.container->mainContext();
        const QDateTime when(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
        auto dawn = ImageModel::create(
            {.id = dawnID, .title = u"Dawn"_s, .notes = u"Old notes"_s, .dateAdded = when});
        auto dusk = ImageModel::create({.id = u"IMG-DUSK"_s, .title = u"Dusk"_s, .dateAdded = when});
        auto salon = SalonModel::create({.id = salonID,
                                         .name = u"Harbour Salon"_s,
                                         .countryValue = u"Wales"_s,
                                         .closingDate = when,
                                         .iaapTypeValue = u"International"_s,
                                         .notes = u"Old note"_s});
        auto entry = EntryModel::create({.id = entryID,
                                         .submittedTitle = u"Dawn"_s,
                                         .entryClassValue = u"Nature"_s,
                                         .score = 12,
                                         .statusValue = u"Acceptance"_s,
                                         .imageTypeValue = u"PI"_s,
                                         .entryDate = when,
                                         .image = dawn.get(),
                                         .salon = salon.get()});
        context.insert(dawn);
        context.insert(dusk);
        context.insert(salon);
        context.insert(entry);
        EXPECT_FALSE(context.save());
        window = std::make_unique<MainWindow>(app.services());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }

    ~QuittingApplication()
    {
        window.reset();
        QApplication::closeAllWindows();
        settle();
        qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    SalonsView *salons() const { return window->findChild<SalonsView *>(); }
    SalonDetailView *salonDetail() const { return salons()->detailView(); }
    ImageLibraryView *images() const { return window->findChild<ImageLibraryView *>(); }

    void showSection(AppSection section)
    {
        app.navigation.setSelectedSection(section);
        settle();
    }

    void typeInto(QWidget *field, const QString &text, bool replacing = false)
    {
        field->setFocus();
        if (replacing)
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
    }

    void typeSalonNote(const QString &text) { typeInto(salonDetail()->form()->notesField(), text, true); }

    void pressControlQ()
    {
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        settle();
    }

    // The store as a fresh start finds it, after the window and the open store have gone.
    ModelContext &reopen()
    {
        window.reset();
        settle();
        const QString path = app.container->storePath();
        app.container.reset();
        reopened = ModelContainer::open(path, nullptr);
        EXPECT_TRUE(reopened);
        return reopened->mainContext();
    }

    static SalonModel *salonNamed(ModelContext &context, const QString &name)
    {
        for (SalonModel *salon : context.fetchSalons()) {
            if (salon->name() == name)
                return salon;
        }
        return nullptr;
    }

    static ImageModel *imageTitled(ModelContext &context, const QString &title)
    {
        for (ImageModel *image : context.fetchImages()) {
            if (image->title() == title)
                return image;
        }
        return nullptr;
    }

    static EntryModel *entryWithID(ModelContext &context, const QString &id)
    {
        for (EntryModel *entry : context.fetchEntries()) {
            if (entry->id() == id)
                return entry;
        }
        return nullptr;
    }

    void failWritesTo(const char *table)
    {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open_v2(app.container->storePath().toUtf8().constData(), &handle,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        const QByteArray sql =
            QStringLiteral("CREATE TRIGGER injected BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, "
                           "'injected failure'); END;")
                .arg(QLatin1String(table))
                .toUtf8();
        EXPECT_EQ(sqlite3_exec(handle, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(handle);
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = app.folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

private:
    QByteArray m_previousDataHome;
};

TEST(QuittingWithUnsavedWork, ATypedSalonNoteIsSavedDroppedOrKeptByTheAnswerToQuitOrClose)
{
    enum class Trigger { controlQ, closeMainWindow };
    struct Case {
        Trigger trigger;
        Answer answer;
        QString storedNote;
        bool staysOpen;
    };
    const QList<Case> cases{
        {Trigger::controlQ, save, u"Entry fee paid"_s, false},
        {Trigger::controlQ, dontSave, u"Old note"_s, false},
        {Trigger::controlQ, cancel, u"Old note"_s, true},
        {Trigger::closeMainWindow, save, u"Entry fee paid"_s, false},
        {Trigger::closeMainWindow, dontSave, u"Old note"_s, false},
        {Trigger::closeMainWindow, cancel, u"Old note"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.trigger == Trigger::controlQ ? "Ctrl+Q" : "close")
                                        << ", answer " << int(c.answer));
        QuittingApplication velorine;
        velorine.typeSalonNote(u"Entry fee paid"_s);
        ASSERT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible())
            << "Unsaved changes shows";
        velorine.app.alerts.answers = {int(c.answer)};

        if (c.trigger == Trigger::controlQ)
            velorine.pressControlQ();
        else
            EXPECT_EQ(velorine.window->close(), !c.staysOpen);
        settle();

        ASSERT_EQ(velorine.app.alerts.requests.size(), 1);
        const AlertRequest &alert = velorine.app.alerts.requests[0];
        EXPECT_EQ(alert.message,
                  u"Do you want to save the changes to the salon “Harbour Salon” before quitting?"_s);
        ASSERT_EQ(alert.buttons.size(), 3);
        EXPECT_EQ(alert.buttons[int(c.answer)].title,
                  (QStringList{u"Save"_s, u"Don't Save"_s, u"Cancel"_s}.at(int(c.answer))));
        EXPECT_EQ(velorine.window->isVisible(), c.staysOpen);
        if (c.staysOpen) {
            // Everything as it was: the typed note, its unsaved state, and the lock of the list.
            EXPECT_EQ(velorine.salonDetail()->form()->notesField()->toPlainText(), u"Entry fee paid"_s);
            EXPECT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible());
            EXPECT_TRUE(velorine.app.navigation.isEditingSalonDraft());
        }
        ModelContext &stored = velorine.reopen();
        SalonModel *salon = QuittingApplication::salonNamed(stored, u"Harbour Salon"_s);
        ASSERT_TRUE(salon);
        EXPECT_EQ(salon->notes(), c.storedNote);
    }
}

TEST(QuittingWithUnsavedWork, ASaveThatFailsKeepsTheApplicationOpenAndShowsWhy)
{
    {
        QuittingApplication velorine;
        velorine.typeSalonNote(u"Entry fee paid"_s);
        velorine.failWritesTo("salon");
        velorine.app.alerts.answers = {int(save), 0};

        velorine.pressControlQ();

        ASSERT_EQ(velorine.app.alerts.requests.size(), 2);
        const AlertRequest &failure = velorine.app.alerts.requests[1];
        EXPECT_EQ(failure.style, AlertStyle::critical);
        EXPECT_EQ(failure.message, u"Salon Changes Could Not Be Saved"_s);
        EXPECT_TRUE(failure.informativeText.contains(u"injected failure"_s))
            << failure.informativeText.toStdString();
        EXPECT_TRUE(velorine.window->isVisible());
        EXPECT_EQ(velorine.salonDetail()->form()->notesField()->toPlainText(), u"Entry fee paid"_s);
        EXPECT_TRUE(velorine.salonDetail()->nameHeader()->saveButton()->isVisible());
        EXPECT_EQ(QuittingApplication::salonNamed(velorine.reopen(), u"Harbour Salon"_s)->notes(),
                  u"Old note"_s);
    }
    {
        // A salon whose name cannot be stored says so, and the window stays open as well.
        QuittingApplication blank;
        blank.salonDetail()->nameHeader()->beginEditingName();
        blank.typeInto(blank.salonDetail()->nameHeader()->nameField(), u" "_s, true);
        blank.app.alerts.answers = {int(save), 0};
        EXPECT_FALSE(blank.window->close());
        ASSERT_EQ(blank.app.alerts.requests.size(), 2);
        EXPECT_EQ(blank.app.alerts.requests[1].informativeText,
                  u"The salon needs a name before it can be saved."_s);
        EXPECT_TRUE(blank.window->isVisible());
    }
}

TEST(QuittingWithUnsavedWork, NothingUnsavedQuitsWithoutAQuestionAndTypedSettingsAreKept)
{
    QuittingApplication velorine;
    QWidget *settings = velorine.app.windows.openWindow(WindowIdentifiers::settings);
    ASSERT_TRUE(settings);
    QLineEdit *name = nullptr;
    for (QLineEdit *field : settings->findChildren<QLineEdit *>()) {
        if (field->placeholderText() == u"Name used on reports and applications"_s)
            name = field;
    }
    ASSERT_TRUE(name);
    velorine.typeInto(name, u"Ann Example"_s);

    velorine.pressControlQ();

    EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
    EXPECT_FALSE(velorine.window->isVisible());
    // The Settings window writes as the user types: the stored file already holds the name.
    const UserDefaults stored(velorine.app.folder.filePath(u"defaults.conf"_s));
    EXPECT_EQ(stored.string(u"settings.photographer.fullName"_s), u"Ann Example"_s);
}

TEST(QuittingWithUnsavedWork, TheSessionsEndAsksOnlyWhenItMayAndCancelKeepsItRunning)
{
    QuittingApplication velorine;
    const AppServices services = velorine.app.services();
    int asked = 0;
    const auto allowed = [&asked] {
        ++asked;
        return true;
    };
    const auto refused = [&asked] {
        ++asked;
        return false;
    };

    // Nothing unsaved: the session manager is not even asked for interaction.
    EXPECT_TRUE(AppActions::settleAtSessionEnd(services, allowed));
    EXPECT_EQ(asked, 0);

    velorine.typeSalonNote(u"Entry fee paid"_s);
    // No interaction allowed: nothing can be asked, and nothing is changed.
    EXPECT_TRUE(AppActions::settleAtSessionEnd(services, refused));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(velorine.app.alerts.requests.isEmpty());
    EXPECT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());

    velorine.app.alerts.answers = {int(cancel), int(save)};
    EXPECT_FALSE(AppActions::settleAtSessionEnd(services, allowed));
    EXPECT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
    EXPECT_TRUE(AppActions::settleAtSessionEnd(services, allowed));
    EXPECT_EQ(velorine.app.alerts.requests.size(), 2);
    EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
    EXPECT_EQ(QuittingApplication::salonNamed(velorine.reopen(), u"Harbour Salon"_s)->notes(),
              u"Entry fee paid"_s);
}

// A CSV import review of one record whose class and image type the user chose.
void openCSVReviewWithDecisions(QuittingApplication &v)
{
    v.app.filePanels.openAnswers = {v.writeFile(u"records.csv"_s,
                                                "Image Title,Salon Name,Closing Date,Country,Entry "
                                                "Class,Image Type,Status,Score,PSA Path\nKestrel,"
                                                "Moor Salon,,,,,Acceptance")};
    VelorineCSVImportCoordinator(*v.app.container, v.app.alerts, v.app.filePanels, &v.app.unsavedWork)
        .start();
    const auto windows = VelorineCSVImportCoordinator::openPreviewWindows();
    ASSERT_EQ(windows.size(), 1);
    QAbstractItemModel *table = windows[0]->table()->model();
    table->setData(table->index(0, 4), 3, CSVImportPreviewTableModel::pickerIndexRole);
    table->setData(table->index(0, 5), 2, CSVImportPreviewTableModel::pickerIndexRole);
    ASSERT_TRUE(windows[0]->importButton()->isEnabled());
}

// One edit session of each kind: how it is opened and changed, what the alert calls it, the
// answers its own save asks for, and what the store or the settings hold after Save or Don't Save.
struct SessionCase {
    const char *name;
    std::function<void(QuittingApplication &)> open;
    QString subject;
    QList<int> answersOfItsSave;
    std::function<void(QuittingApplication &, bool saved)> check;
};

QList<SessionCase> sessionCases()
{
    using Q = QuittingApplication;
    QList<SessionCase> cases;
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
    cases.append({"FIAP award details",
                  [](Q &v) {
                      v.showSection(AppSection::distinctions);
                      auto *card = v.window->findChild<FIAPProgressCardView *>();
                      ASSERT_TRUE(card);
                      card->awardButton()->click();
                      FIAPAwardDetailsEditor *editor = card->awardEditor();
                      ASSERT_TRUE(editor);
                      editor->awardedPicker()->setCurrentIndex(2);
                      Q_EMIT editor->awardedPicker()->activated(2);
                  },
                  u"the FIAP application details"_s,
                  {},
                  [](Q &v, bool saved) {
                      EXPECT_EQ(v.app.defaults.string(awardedKey) == u"Artist FIAP (AFIAP)"_s, saved);
                  }});
    cases.append(
        {"PSA rating",
         [](Q &v) {
             PSAEngine::setAwardedLevel(PSAFormalAwardLevel::oneStar, PSAStarPath::pidColour, v.app.defaults);
             v.showSection(AppSection::distinctions);
             auto *distinctions = v.window->findChild<DistinctionsView *>();
             ASSERT_TRUE(distinctions);
             distinctions->selectSection(DistinctionsSection::psa);
             settle();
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
    cases.append({"CSV import review",
                  [](Q &v) { openCSVReviewWithDecisions(v); },
                  u"the decisions in the CSV import review of “records.csv”"_s,
                  {0, 0},
                  [](Q &v, bool saved) {
                      EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows().isEmpty());
                      EXPECT_EQ(Q::salonNamed(v.reopen(), u"Moor Salon"_s) != nullptr, saved);
                  }});
    cases.append({"workbook import review",
                  [](Q &v) {
                      const QList<QStringList> rows{
                          {u"2025/123"_s, u"Moor Salon"_s, u"Colour"_s, u"Kestrel"_s, u"YES"_s},
                          {u"2025/123"_s, u"Moor Salon"_s, u"Colour"_s, u"Kestrel"_s, u"NO"_s}};
                      v.app.filePanels.openAnswers = {v.writeFile(
                          u"results.xlsx"_s, PixorooWorkbookGenerator::package(
                                                 {PixorooWorkbookGenerator::pixorooSheet(u"FIAP"_s, rows)}))};
                      auto *coordinator = new FIAPPixorooImportCoordinator(
                          *v.app.container, v.backups, v.app.alerts, v.app.filePanels, &v.app.unsavedWork);
                      ASSERT_TRUE(coordinator->start());
                      auto *view = static_cast<FIAPPixorooImportPreviewView *>(
                          FIAPPixorooImportCoordinator::openPreviewWindows().last().data());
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

TEST(QuittingWithUnsavedWork, EveryEditSessionIsNamedAndSavedOrDiscardedByQuit)
{
    for (const SessionCase &c : sessionCases()) {
        for (const Answer answer : {save, dontSave}) {
            SCOPED_TRACE(testing::Message() << c.name << (answer == save ? ", Save" : ", Don't Save"));
            QuittingApplication velorine;
            c.open(velorine);
            settle();
            ASSERT_TRUE(velorine.app.unsavedWork.hasUnsavedChanges());
            velorine.app.alerts.answers =
                QList<int>{int(answer)} + (answer == save ? c.answersOfItsSave : QList<int>{});

            // The Quit action's own routine: a window-modal sheet keeps Ctrl+Q from its window.
            AppActions::quit(velorine.app.services());
            settle();

            ASSERT_FALSE(velorine.app.alerts.requests.isEmpty());
            EXPECT_EQ(velorine.app.alerts.requests[0].message,
                      u"Do you want to save the changes to "_s + c.subject + u" before quitting?"_s);
            EXPECT_EQ(velorine.app.alerts.requests.size(),
                      1 + (answer == save ? c.answersOfItsSave.size() : 0));
            EXPECT_FALSE(velorine.app.unsavedWork.hasUnsavedChanges());
            EXPECT_FALSE(velorine.window->isVisible());
            c.check(velorine, answer == save);
        }
    }
}

TEST(QuittingWithUnsavedWork, SeveralSessionsAreNamedInOneAlertAndCancelKeepsThemAll)
{
    QuittingApplication velorine;
    velorine.typeSalonNote(u"Entry fee paid"_s);
    openCSVReviewWithDecisions(velorine);
    velorine.app.alerts.answers = {int(cancel)};

    velorine.window->activateWindow();
    velorine.pressControlQ();

    ASSERT_EQ(velorine.app.alerts.requests.size(), 1);
    EXPECT_EQ(velorine.app.alerts.requests[0].message,
              u"Do you want to save your changes before quitting?"_s);
    EXPECT_EQ(velorine.app.alerts.requests[0].informativeText,
              u"These changes are not saved:\n• the salon “Harbour Salon”\n• the decisions in the CSV import "
              u"review "
              u"of “records.csv”\n\nYour changes will be lost if you don't save them."_s);
    EXPECT_TRUE(velorine.window->isVisible());
    ASSERT_EQ(VelorineCSVImportCoordinator::openPreviewWindows().size(), 1);
    EXPECT_TRUE(VelorineCSVImportCoordinator::openPreviewWindows()[0]->isVisible());
    EXPECT_EQ(velorine.app.unsavedWork.unsavedSessions().size(), 2);
}

} // namespace
