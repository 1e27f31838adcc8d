#pragma once

// The main window of the tests that end edit sessions (quitting, leaving a section, closing a
// review window), over a small store, and one edit session of each kind to open in it.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "app/MainWindow.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "images/ImageLibraryView.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "salons/SalonDetailView.h"
#include "salons/SalonDetailsForm.h"
#include "salons/SalonsView.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"

namespace EditSessionFixture {

using namespace Qt::Literals::StringLiterals;

enum Answer { save = 0, dontSave = 1, cancel = 2 };

// Runs the posted events and deferred deletions of a few turns.
void settle();

// The main window over a store holding the salon "Harbour Salon" (notes "Old note", closing on
// 1 March 2026 unless another day is given) with one entry of the image "Dawn" (Acceptance, 12),
// and the image "Dusk" entered nowhere. Its data and backup folders are its own.
class EditingApplication
{
public:
    TestServices app;
    SalonDatabaseBackupManager backups{app.alertGate, app.filePanels, [] { return true; }};
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<ModelContainer> reopened;
    QString salonID = u"SAL-HARBOUR"_s;
    QString entryID = u"ENT-DAWN"_s;
    QString dawnID = u"IMG-DAWN"_s;

    // The salon closes at 10:00 UTC on `closingDay`.
    explicit EditingApplication(QDate closingDay = QDate(2026, 3, 1))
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
                                         .closingDate = QDateTime(closingDay, QTime(10, 0), Qt::UTC),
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

    ~EditingApplication()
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

// A CSV import review of one record whose class and image type the user chose.
void openCSVReviewWithDecisions(EditingApplication &v);

// One edit session of each kind: how it is opened and changed, what the alert calls it, the
// answers its own save asks for, and what the store or the settings hold after Save or Don't Save.
struct SessionCase {
    const char *name;
    std::function<void(EditingApplication &)> open;
    QString subject;
    QList<int> answersOfItsSave;
    std::function<void(EditingApplication &, bool saved)> check;
};

QList<SessionCase> sessionCases();

} // namespace EditSessionFixture
