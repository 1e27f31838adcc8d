/*
 * Tests the application's start-up and its Database menu commands. Start-up is tested two ways: by
 * running the built application as a child process and reading what it prints, or by driving
 * VelorineApplication inside the test process. In both cases IsolatedFolders points the XDG data
 * and config folders at a temporary folder, so each test has its own store. addRecords seeds a
 * store with one linked image, salon and entry. makeStoreThatFailsItsCheck rewrites an index
 * definition so the file still opens but fails its integrity check. EventCounter records what was
 * true at the first paint. The menu fixture builds a MainWindow over test services with scripted
 * alert and file-panel answers. It triggers commands by name, then uses waitUntil for the
 * sequences that run after the action returns.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include "app/ContentView.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "app/VelorineCommands.h"
#include "app/VelorineRootView.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/ContentUnavailableView.h"
#include "photographs/ThumbnailCache.h"
#include "photographs/ThumbnailDecoderProcess.h"
#include "platform/ScriptedPresenters.h"
#include "store/ModelContainer.h"
#include "support/TestSupport.h"
#include "ui/UiTestSupport.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Points the application's data and settings folders at a temporary folder for one test.
class IsolatedFolders
{
public:
    // m_folder is built before this body runs, so the temporary folder already exists when the
    // variables are pointed into it. The application folder is made at once, so tests can place
    // files there before anything starts.
    IsolatedFolders()
    {
        // The old values are kept so the destructor can put them back for the rest of the test
        // binary.
        m_previousData = qgetenv("XDG_DATA_HOME");
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(u"config"_s).toUtf8());
        QDir().mkpath(applicationFolder());
    }
    // The variables are put back before m_folder is destroyed, which removes the temporary folder
    // and everything tests wrote there.
    ~IsolatedFolders()
    {
        qputenv("XDG_DATA_HOME", m_previousData);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }

    QString dataHome() const { return m_folder.filePath(u"data"_s); }
    QString configHome() const { return m_folder.filePath(u"config"_s); }
    // The tests expect the application to keep its store in this folder under the data home; the
    // first process test checks that the store path it prints is this folder plus the store file
    // name.
    QString applicationFolder() const { return dataHome() + u"/Velorine"_s; }

private:
    QTemporaryDir m_folder;
    QByteArray m_previousData;
    QByteArray m_previousConfig;
};

// Spins the event loop in slices of at most 20 ms until the condition holds or the deadline
// passes. The condition is checked once more after the loop, so a condition that becomes true just
// as time runs out still counts. The 30-second default gives the slower asynchronous start-up
// steps room.
bool waitUntil(const std::function<bool()> &condition, int milliseconds = 30000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Calls `seen` for each event of one type that reaches an object.
class EventCounter : public QObject
{
public:
    // The filter is installed on the watched object itself, so it sees each event before the
    // object handles it.
    EventCounter(QObject *object, QEvent::Type type, std::function<void()> seen)
        : m_type(type), m_seen(std::move(seen))
    {
        object->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            m_seen();
        // Returning false passes every event on unchanged, so counting never alters what the
        // watched widget does or paints.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void()> m_seen;
};

// Every record gets the same fixed time. The entry links to both the image and the salon through
// raw pointers taken before the records are inserted. With no photograph, the image has no
// thumbnail data.
void addRecords(ModelContext &context, const QString &imageID = u"IMG-1"_s,
                const std::optional<QByteArray> &photograph = std::nullopt)
{
    const QDateTime when(QDate(2025, 6, 1), QTime(10, 0), Qt::UTC);
    auto image =
        ImageModel::create({.id = imageID, .title = u"Dawn"_s, .thumbnailData = photograph, .dateAdded = when});
    auto salon =
        SalonModel::create({.id = u"SAL-1"_s, .name = u"Harbour Salon"_s, .countryValue = u"Wales"_s});
    auto entry = EntryModel::create({.id = u"ENT-1"_s,
                                     .submittedTitle = u"Dawn"_s,
                                     .statusValue = u"Acceptance"_s,
                                     .imageTypeValue = u"PI"_s,
                                     .entryDate = when,
                                     .image = image.get(),
                                     .salon = salon.get()});
    context.insert(image);
    context.insert(salon);
    context.insert(entry);
    // save() gives a false value on success. A failed ASSERT here only ends this helper; callers
    // that must stop on it wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_FALSE(context.save());
}

// The child inherits the test's environment, plus the two redirected folders and the offscreen
// platform so it can run without a display. Leak detection is turned off for sanitizer builds,
// whose leak report at exit would add to the error output and change the exit code these tests
// check.
QProcessEnvironment applicationEnvironment(const IsolatedFolders &folders)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_DATA_HOME"_s, folders.dataHome());
    environment.insert(u"XDG_CONFIG_HOME"_s, folders.configHome());
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    return environment;
}

TEST(ApplicationProcess, FirstLaunchPrintsTheStoreLinesAndKeepsRunning)
{
    IsolatedFolders folders;
    QProcess velorine;
    velorine.setProcessEnvironment(applicationEnvironment(folders));
    velorine.start(QStringLiteral(VELORINE_APP_BINARY), {});
    ASSERT_TRUE(velorine.waitForStarted(10000));
    QByteArray printed;
    QDeadlineTimer deadline(20000);
    // The application keeps running, so reading stops after two lines, at the 20-second deadline,
    // or if the process ends. Each wait lasts at most 200 ms, so the deadline and process state
    // are checked often.
    while (printed.count('\n') < 2 && !deadline.hasExpired() && velorine.state() == QProcess::Running) {
        velorine.waitForReadyRead(200);
        printed += velorine.readAllStandardOutput();
    }
    const QString expectedStore = folders.applicationFolder() + u"/VelorineV2.store"_s;
    // Exactly two lines are expected, the heading and the store path, with nothing else printed in
    // that time.
    EXPECT_EQ(QString::fromUtf8(printed), u"Database store location:\n"_s + expectedStore + u"\n"_s);
    // Still running with its main window: it only ends when it is told to.
    EXPECT_FALSE(velorine.waitForFinished(1500));
    EXPECT_TRUE(QFile::exists(expectedStore));
    // The process is killed because it never ends on its own.
    velorine.kill();
    velorine.waitForFinished(5000);
}

TEST(ApplicationProcess, UnreadableStoreStopsWithTheFullMessageAndTheFileUnchanged)
{
    IsolatedFolders folders;
    const QString store = folders.applicationFolder() + u"/VelorineV2.store"_s;
    // 15 bytes repeated 100 times, giving a 1500-byte file that is not a database.
    const QByteArray garbage = QByteArray("not a database ").repeated(100);
    {
        // The file is closed at the end of this block, so its bytes are on disk before the
        // application starts.
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    QProcess velorine;
    velorine.setProcessEnvironment(applicationEnvironment(folders));
    velorine.start(QStringLiteral(VELORINE_APP_BINARY), {});
    ASSERT_TRUE(velorine.waitForFinished(20000));
    // A normal exit with a non-zero code tells a reported failure apart from a crash, which
    // QProcess reports as CrashExit.
    EXPECT_EQ(velorine.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(velorine.exitCode(), 0);
    const QString errors = QString::fromUtf8(velorine.readAllStandardError());
    EXPECT_TRUE(errors.contains(u"Velorine could not open or restore its database.\n\nStore location:\n"_s +
                                store + u"\n\nError:\n"_s));
    EXPECT_TRUE(errors.contains(u"\n\nThe database has not been automatically deleted."_s));
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), garbage);
    // Only files are listed, so this shows that the failed opening left no copy, journal or backup
    // file beside the store.
    EXPECT_EQ(QDir(folders.applicationFolder()).entryList(QDir::Files), QStringList{u"VelorineV2.store"_s});
}

// The bytes of a file; none when it cannot be read.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the event loop until the application ends the run, and returns its status; -1 when it has
// not ended within 30 seconds (the timer only keeps a fault from hanging the test).
int runUntilTheApplicationExits()
{
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    guard.start(30000);
    // exec returns whatever code was passed to QCoreApplication::exit, whether by the application
    // or by the guard above.
    return QApplication::exec();
}

// The application folder's store, made with records and a file that fails the opening's quick
// check (an index whose definition no longer matches what it holds), and the file's bytes.
struct StoreThatFailsItsCheck {
    QString path;
    QByteArray bytes;
};

// The container lives only inside the block below, so the store is closed before SQLite opens it
// directly. Otherwise both handles would share the file during the schema edit.
void makeStoreThatFailsItsCheck(const IsolatedFolders &folders, StoreThatFailsItsCheck &made)
{
    made.path = folders.applicationFolder() + u"/VelorineV2.store"_s;
    const QString &store = made.path;
    {
        StoreError error;
        auto container = ModelContainer::open(store, &error);
        ASSERT_TRUE(container);
        addRecords(container->mainContext());
    }
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(store.toUtf8().constData(), &handle), SQLITE_OK);
    // writable_schema allows sqlite_schema itself to be edited. Only the recorded definition of
    // the entry_image index changes; the index's stored contents stay as they were. The file
    // therefore still opens, but a check that compares each index with its table finds rows that
    // disagree.
    EXPECT_EQ(sqlite3_exec(handle,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "'CREATE INDEX entry_image ON entry(id)' WHERE name = 'entry_image';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The handle is closed before the bytes are read, so they are the final file that the tests
    // later compare against.
    sqlite3_close(handle);
    made.bytes = fileBytes(store);
    ASSERT_FALSE(made.bytes.isEmpty());
}

TEST(ApplicationProcess, AStoreThatFailsItsCheckEndsTheRunWithItsReportAndIsLeftUnchanged)
{
    // The check runs while the main window is built and first painted; its verdict ends the run
    // with the report of a store that cannot be opened.
    IsolatedFolders folders;
    StoreThatFailsItsCheck store;
    // Stops this test when an assertion inside the helper failed, since the helper itself can only
    // return.
    ASSERT_NO_FATAL_FAILURE(makeStoreThatFailsItsCheck(folders, store));

    QProcess velorine;
    velorine.setProcessEnvironment(applicationEnvironment(folders));
    velorine.start(QStringLiteral(VELORINE_APP_BINARY), {});
    ASSERT_TRUE(velorine.waitForFinished(20000));
    EXPECT_NE(velorine.exitCode(), 0);
    const QString errors = QString::fromUtf8(velorine.readAllStandardError());
    EXPECT_TRUE(errors.contains(u"Velorine could not open or restore its database.\n\nStore location:\n"_s +
                                store.path + u"\n\nError:\nThe database failed its integrity check: "_s))
        << errors.toStdString();
    EXPECT_EQ(fileBytes(store.path), store.bytes);
    // Beyond matching bytes, no file named after the store with the -open suffix may be left
    // behind.
    EXPECT_FALSE(QFile::exists(store.path + u"-open"_s));
}

// The window paints while the check still runs; the verdict is awaited after that paint, before
// the window handles any input, and a failed check takes the window away and ends the run.
TEST(ApplicationStartUp, TheMainWindowPaintsBeforeTheChecksVerdictWhichStillEndsTheRun)
{
    IsolatedFolders folders;
    StoreThatFailsItsCheck store;
    ASSERT_NO_FATAL_FAILURE(makeStoreThatFailsItsCheck(folders, store));

    VelorineApplication velorine;
    // start succeeds and the window is shown even though the store will fail its check. The
    // failure arrives later, while the event loop runs.
    ASSERT_TRUE(velorine.start());
    ASSERT_TRUE(velorine.mainWindow());
    EXPECT_TRUE(velorine.mainWindow()->isVisible());
    int paints = 0;
    // The counter is installed before the loop runs, so it sees every paint that happens before
    // the verdict.
    EventCounter painted(velorine.mainWindow(), QEvent::Paint, [&] { ++paints; });
    EXPECT_EQ(runUntilTheApplicationExits(), 1);
    EXPECT_EQ(velorine.exitCode(), 1);
    EXPECT_GE(paints, 1);
    EXPECT_FALSE(velorine.mainWindow()->isVisible());
    // The verdict ends the run before the remaining entries are read.
    EXPECT_FALSE(velorine.services().container->mainContext().hasLoadedAllEntries());
    EXPECT_EQ(fileBytes(store.path), store.bytes);
}

// A window that never paints (shown where nothing of it can be seen) still hears the verdict, a
// few seconds after it was shown.
TEST(ApplicationStartUp, AWindowThatNeverPaintsStillHearsTheChecksVerdict)
{
    IsolatedFolders folders;
    StoreThatFailsItsCheck store;
    ASSERT_NO_FATAL_FAILURE(makeStoreThatFailsItsCheck(folders, store));

    VelorineApplication velorine;
    ASSERT_TRUE(velorine.start());
    // Hidden before the event loop starts, so the window gets no paint event and the verdict must
    // reach it some other way.
    velorine.mainWindow()->hide();
    int paints = 0;
    EventCounter painted(velorine.mainWindow(), QEvent::Paint, [&] { ++paints; });
    EXPECT_EQ(runUntilTheApplicationExits(), 1);
    EXPECT_EQ(paints, 0);
}

TEST(ApplicationStartUp, StagedRestoreIsAppliedBeforeTheMainWindowIsBuilt)
{
    IsolatedFolders folders;
    {
        StoreError error;
        // The source store sits outside the application folder, so the application never opens it
        // directly; its records reach the application only through the staged backup.
        auto source = ModelContainer::open(folders.dataHome() + u"/source/VelorineV2.store"_s, &error);
        ASSERT_TRUE(source);
        addRecords(source->mainContext());
        BackupError backupError = BackupError::invalidBackup();
        const auto backup =
            SalonDatabaseBackupManager::createSafetyBackup(source->mainContext(), u"Staged"_s, &backupError);
        ASSERT_TRUE(backup);
        // The staged restore is found by this file name in the application folder.
        ASSERT_TRUE(QFile::copy(*backup, folders.applicationFolder() + u"/Pending Restore.velorinebackup"_s));
    }
    VelorineApplication velorine;
    ASSERT_TRUE(velorine.start());
    ASSERT_TRUE(velorine.mainWindow());
    ModelContext &context = velorine.services().container->mainContext();
    // The application's own store starts empty, so a single entry whose salon is named Harbour
    // Salon can only have come from the restored backup.
    ASSERT_EQ(context.fetchEntries().size(), 1);
    EXPECT_EQ(context.fetchEntries().first()->salon()->name(), u"Harbour Salon"_s);
    // Applying the restore consumes the staged file, so it cannot be applied again on a later
    // start.
    EXPECT_FALSE(QFile::exists(folders.applicationFolder() + u"/Pending Restore.velorinebackup"_s));
}

// The window paints the salons it lists and the entries of the salon it shows; every other entry
// is read once it has painted, and nothing the window shows changes then. The Distinctions
// section's figures are made after that, before the section is first shown.
TEST(ApplicationStartUp, TheMainWindowPaintsBeforeTheOtherEntriesAreRead)
{
    IsolatedFolders folders;
    {
        StoreError error;
        auto current = ModelContainer::open(folders.applicationFolder() + u"/VelorineV2.store"_s, &error);
        ASSERT_TRUE(current);
        addRecords(current->mainContext());
        // A second salon, listed after the first and not shown, with an entry of its own.
        ModelContext &context = current->mainContext();
        // The later closing date places this salon after the first in the list. It is not the
        // salon shown at start, so its entry is among those read after the first paint.
        auto later = SalonModel::create({.id = u"SAL-2"_s,
                                         .name = u"Later Salon"_s,
                                         .closingDate = QDateTime(QDate(2025, 9, 1), QTime(12, 0), Qt::UTC)});
        context.insert(later);
        auto entry = EntryModel::create({.id = u"ENT-2"_s,
                                         .statusValue = u"Pending"_s,
                                         .imageTypeValue = u"PI"_s,
                                         .entryDate = QDateTime(QDate(2025, 8, 1), QTime(9, 0), Qt::UTC),
                                         .image = context.fetchImages().first(),
                                         .salon = later.get()});
        context.insert(entry);
        ASSERT_FALSE(context.save());
    }
    VelorineApplication velorine;
    ASSERT_TRUE(velorine.start());
    ModelContext &context = velorine.services().container->mainContext();
    // Right after start, only the entries the window needs for its first paint have been read.
    EXPECT_FALSE(context.hasLoadedAllEntries());
    std::optional<bool> allReadAtTheFirstPaint;
    // Only the first paint's state is kept. If no paint happens at all, the optional stays empty
    // and the comparison below fails, so the test also requires a paint.
    EventCounter paints(velorine.mainWindow(), QEvent::Paint, [&] {
        if (!allReadAtTheFirstPaint)
            allReadAtTheFirstPaint = context.hasLoadedAllEntries();
    });
    ASSERT_TRUE(waitUntil([&] { return context.hasLoadedAllEntries(); }));
    EXPECT_EQ(allReadAtTheFirstPaint, std::optional<bool>(false));
    ASSERT_EQ(context.fetchEntries().size(), 2);
    // The late read must not change the shown salon's entries: it still holds exactly the one
    // entry it had.
    EXPECT_EQ(context.fetchSalons().first()->entries(), QList<EntryModel *>{context.fetchEntries().first()});

    const ContentView *content = velorine.mainWindow()->rootView()->contentView();
    // The Distinctions figures are ready only after the full read, and they count both entries and
    // both salons.
    ASSERT_TRUE(waitUntil([&] { return content->distinctionsSummaryAhead().prepared() != nullptr; }));
    EXPECT_EQ(content->distinctionsSummaryAhead().prepared()->entries, 2);
    EXPECT_EQ(content->distinctionsSummaryAhead().prepared()->salons, 2);
}

// The first paint draws the window without its photographs and before the desktop is handed
// the window's icon; both follow at once. The photograph decoder process is started after the
// first paint, never before, and the photographs are drawn in later paints as they come.
TEST(ApplicationStartUp, ThePhotographsAndTheWindowIconFollowTheFirstPaint)
{
    IsolatedFolders folders;
    // An identifier of its own, so that no earlier decode of this process is found in the cache.
    const QString imageID = QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        StoreError error;
        auto current = ModelContainer::open(folders.applicationFolder() + u"/VelorineV2.store"_s, &error);
        ASSERT_TRUE(current);
        // A small solid PNG is stored as the image's thumbnail data, so there is a photograph to
        // decode.
        QImage picture(QSize(64, 48), QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        QByteArray photograph;
        QBuffer buffer(&photograph);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        addRecords(current->mainContext(), imageID, photograph);
    }
    // The cache is shared by the whole test process, so its counts are taken as a baseline before
    // start and compared against that baseline rather than against zero.
    ThumbnailCache &cache = ThumbnailCache::shared();
    const qint64 decodesBefore = cache.decodeCount();
    const qint64 decodersBefore = cache.decoder().startCount();
    VelorineApplication velorine;
    ASSERT_TRUE(velorine.start());
    ModelContext &context = velorine.services().container->mainContext();
    std::optional<qint64> decodesAtTheFirstPaint;
    std::optional<qint64> decodersAtTheFirstPaint;
    EventCounter paints(velorine.mainWindow(), QEvent::Paint, [&] {
        if (!decodesAtTheFirstPaint) {
            decodesAtTheFirstPaint = cache.decodeCount();
            decodersAtTheFirstPaint = cache.decoder().startCount();
        }
    });
    ASSERT_TRUE(waitUntil([&] { return context.hasLoadedAllEntries(); }));
    // At the first paint, the decode count and the decoder start count are both still at their
    // baseline values.
    EXPECT_EQ(decodesAtTheFirstPaint, std::optional<qint64>(decodesBefore));
    EXPECT_EQ(decodersAtTheFirstPaint, std::optional<qint64>(decodersBefore));
    // Decoding does happen afterwards, within the 30-second wait.
    EXPECT_TRUE(waitUntil([&] { return cache.decodeCount() > decodesBefore; }));
    EXPECT_FALSE(cache.decoder().isHeld());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    EXPECT_FALSE(velorine.mainWindow()->windowIcon().isNull());
}

TEST(ApplicationStartUp, ARestoreThatCannotBeBackedUpFirstLeavesTheRecordsAndIsExplainedOverTheMainWindow)
{
    IsolatedFolders folders;
    {
        StoreError error;
        auto current = ModelContainer::open(folders.applicationFolder() + u"/VelorineV2.store"_s, &error);
        ASSERT_TRUE(current);
        addRecords(current->mainContext());
    }
    // A staged backup of other records, and a plain file where the automatic backups must go.
    {
        StoreError error;
        auto source = ModelContainer::open(folders.dataHome() + u"/source/VelorineV2.store"_s, &error);
        ASSERT_TRUE(source);
        // The source holds only a different salon, so seeing SAL-1 and no SAL-NEW afterwards shows
        // the restore was not applied.
        source->mainContext().insert(SalonModel::create({.id = u"SAL-NEW"_s, .name = u"Other Salon"_s}));
        ASSERT_FALSE(source->mainContext().save());
        BackupError backupError = BackupError::invalidBackup();
        const auto backup =
            SalonDatabaseBackupManager::createSafetyBackup(source->mainContext(), u"Staged"_s, &backupError);
        ASSERT_TRUE(backup);
        ASSERT_TRUE(QFile::copy(*backup, folders.applicationFolder() + u"/Pending Restore.velorinebackup"_s));
        // Clears any existing folder by this name so the plain file below can take its place;
        // removeRecursively also succeeds when no folder is there.
        ASSERT_TRUE(QDir(folders.applicationFolder() + u"/Automatic Backups"_s).removeRecursively());
        // Opening a new file for writing creates it empty; it is closed at the end of the block.
        QFile blocker(folders.applicationFolder() + u"/Automatic Backups"_s);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }

    ScriptedAlertPresenter alerts;
    bool windowShownAtTheAlert = false;
    VelorineApplication velorine({.alertsForTesting = &alerts});
    // Set before start, so the first alert records whether the main window was already visible
    // when the explanation was shown.
    alerts.onAlert = [&](const AlertRequest &) {
        windowShownAtTheAlert = velorine.mainWindow() && velorine.mainWindow()->isVisible();
    };
    ASSERT_TRUE(velorine.start());
    ASSERT_TRUE(waitUntil([&] { return !alerts.requests.isEmpty(); }));
    EXPECT_TRUE(windowShownAtTheAlert);
    EXPECT_EQ(alerts.requests.first().message, u"Restore Was Not Applied"_s);
    ModelContext &context = velorine.services().container->mainContext();
    ASSERT_EQ(context.fetchSalons().size(), 1);
    EXPECT_EQ(context.fetchSalons().first()->id(), u"SAL-1"_s);
    // The staged file is kept, because the restore was not applied.
    EXPECT_TRUE(QFile::exists(folders.applicationFolder() + u"/Pending Restore.velorinebackup"_s));
}

// Each test gets its own store holding one entry and a shown MainWindow. Navigation starts in
// Images with an image selected and a request pending, so tests can see whether a command resets
// or keeps that state. The backup manager's callback always returns true.
class NewDatabaseMenuTest : public ::testing::Test
{
protected:
    IsolatedFolders folders;
    TestServices app;
    std::unique_ptr<ModelContainer> container;
    std::unique_ptr<SalonDatabaseBackupManager> backupManager;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        StoreError error;
        container = ModelContainer::open(folders.applicationFolder() + u"/VelorineV2.store"_s, &error);
        ASSERT_TRUE(container);
        addRecords(container->mainContext());
        backupManager =
            std::make_unique<SalonDatabaseBackupManager>(app.alerts, app.filePanels, [] { return true; });
        AppServices services = app.services();
        services.container = container.get();
        services.backupManager = backupManager.get();
        // Turned off before the window is built, so no welcome content takes the place of the
        // sections.
        app.defaults.setBoolean(u"velorine.showWelcomeAtStartup"_s, false);
        window = std::make_unique<MainWindow>(services);
        window->show();
        app.navigation.setSelectedSection(AppSection::images);
        app.navigation.setHasSelectedImage(true);
        // A request for an image that does not exist stays pending in the Images section.
        app.navigation.setRequestedImageID(u"IMG-404"_s);
    }

    // The window is destroyed first, while the container and backup manager it was built over
    // still exist.
    void TearDown() override { window.reset(); }

    // Triggers the menu command by its identifier, as choosing the menu item would.
    void choose() { window->commands()->action(u"database.startNew"_s)->trigger(); }
    qint64 entryCount() { return container->mainContext().fetchEntries().size(); }
};

TEST_F(NewDatabaseMenuTest, CompletedSequenceClearsTheStoreBehindThePlaceholder)
{
    // Both alerts, the confirmation and the final notice, are answered with their first button.
    app.alerts.answers = {0, 0};
    bool placeholderShown = false;
    // Runs each time the reset flag changes, but only checks the turn to true. At that moment the
    // placeholder must already be shown while the store still holds its one entry, so the
    // placeholder covers the content before any record is removed.
    QObject::connect(&app.navigation, &AppNavigationState::isDatabaseResetInProgressChanged, [&] {
        if (!app.navigation.isDatabaseResetInProgress())
            return;
        auto *shown =
            qobject_cast<ContentUnavailableView *>(window->rootView()->contentView()->currentContent());
        placeholderShown = shown && shown->title() == u"Starting New Database"_s && entryCount() == 1;
    });
    choose();
    // The menu action returns at once; the sequence runs afterwards.
    EXPECT_TRUE(app.alerts.requests.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return app.alerts.requests.size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return !app.navigation.isDatabaseResetInProgress(); }));

    EXPECT_EQ(app.alerts.requests.at(0).message, u"START A NEW DATABASE?"_s);
    EXPECT_EQ(app.alerts.requests.at(1).message, u"New Empty Database Active"_s);
    EXPECT_TRUE(placeholderShown);
    EXPECT_EQ(entryCount(), 0);
    EXPECT_TRUE(container->mainContext().fetchImages().isEmpty());
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::salons);
    EXPECT_FALSE(app.navigation.hasSelectedImage() || app.navigation.requestedImageID());
    // Exactly one automatic safety backup is written before the store is cleared.
    EXPECT_EQ(QDir(folders.applicationFolder() + u"/Automatic Backups"_s).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(window->rootView()->contentView()->currentContent()->objectName(), u"salonsWorkspace"_s);
}

TEST_F(NewDatabaseMenuTest, CancelledConfirmationChangesNothing)
{
    // Answering with the second button cancels the confirmation.
    app.alerts.answers = {1};
    QSignalSpy spy(&app.navigation, &AppNavigationState::changed);
    choose();
    ASSERT_TRUE(waitUntil([&] { return app.alerts.requests.size() == 1; }));
    // A short extra wait gives any wrongly queued later step time to show up as a second alert or
    // a navigation change.
    QTest::qWait(300);
    EXPECT_EQ(app.alerts.requests.size(), 1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
}

TEST_F(NewDatabaseMenuTest, FailedSafetyBackupChangesNothing)
{
    // A plain file where the automatic-backups folder must go: the safety backup cannot be written.
    {
        QFile blocker(folders.applicationFolder() + u"/Automatic Backups"_s);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // The confirmation is accepted; the second alert then reports that the backup failed.
    app.alerts.answers = {0, 0};
    QSignalSpy reset(&app.navigation, &AppNavigationState::isDatabaseResetInProgressChanged);
    choose();
    ASSERT_TRUE(waitUntil([&] { return app.alerts.requests.size() == 2; }));
    QTest::qWait(300);
    EXPECT_EQ(app.alerts.requests.at(1).message, u"New Database Was Not Started"_s);
    // The reset flag never turned on, so the placeholder was never shown.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(entryCount(), 1);
    EXPECT_EQ(app.navigation.selectedSection(), AppSection::images);
    EXPECT_TRUE(app.navigation.hasSelectedImage());
    EXPECT_EQ(app.navigation.requestedImageID(), u"IMG-404"_s);
}

TEST_F(NewDatabaseMenuTest, BackUpItemRunsTheManualBackupAfterTheMenuCloses)
{
    const QString target = folders.dataHome() + u"/chosen"_s;
    app.filePanels.saveAnswers = {target};
    app.alerts.answers = {0};
    window->commands()->action(u"database.backUp"_s)->trigger();
    // The save panel is not asked for while the action runs; it is asked for only after the menu
    // closes.
    EXPECT_TRUE(app.filePanels.saveRequests.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return app.alerts.requests.size() == 1; }));
    EXPECT_EQ(app.alerts.requests.first().message, u"Backup Verified"_s);
    // The chosen path gets the backup extension added to it.
    EXPECT_TRUE(QFile::exists(target + u".velorinebackup"_s));
}

TEST_F(NewDatabaseMenuTest, RestoreItemsHandOverToTheBackupService)
{
    // "Restore Database…": any file, no starting folder; a cancelled panel changes nothing.
    window->commands()->action(u"database.restore"_s)->trigger();
    // No open-panel answer is scripted, so the panel counts as cancelled and nothing further
    // happens.
    ASSERT_TRUE(waitUntil([&] { return app.filePanels.openRequests.size() == 1; }));
    EXPECT_EQ(app.filePanels.openRequests.first().title, u"Restore Velorine Database"_s);
    EXPECT_TRUE(app.filePanels.openRequests.first().allowedExtensions.isEmpty());
    EXPECT_TRUE(app.filePanels.openRequests.first().startingFolder.isEmpty());

    // "Restore Automatic Backup…" before any safety backup exists.
    app.alerts.answers = {0};
    window->commands()->action(u"database.restoreAutomatic"_s)->trigger();
    ASSERT_TRUE(waitUntil([&] { return app.alerts.requests.size() == 1; }));
    EXPECT_EQ(app.alerts.requests.first().message, u"No Automatic Backups Found"_s);
    // With no automatic backups, no open panel is shown; the one request is still the earlier one.
    EXPECT_EQ(app.filePanels.openRequests.size(), 1);
    EXPECT_EQ(entryCount(), 1);
}

} // namespace
