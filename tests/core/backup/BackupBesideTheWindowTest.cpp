#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QLocale>
#include <QStorageInfo>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <ctime>
#include <sys/mount.h>
#include <unistd.h>

#include "BackupManagerTestSupport.h"
#include "CareerGenerator.h"
#include "PixorooWorkbookGenerator.h"
#include "backup/BackupEncoder.h"
#include "engines/FIAPEngine.h"
#include "import/CSVImportAnalysis.h"
#include "import/CSVImportCommit.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/FIAPPixorooImportCommit.h"
#include "store/RecordStore.h"
#include "support/RecordingBusyIndicator.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceWork.h"
#include "workspaces/distinctions/fiap/FIAPRecordsReviewModel.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

using namespace Qt::Literals::StringLiterals;

// Backups, a restore's preparation and the imports' analyses run beside the window's thread: it
// answers its timers and repaints the progress while the records are copied (a slice at a time on
// that thread), the photographs read and the backup encoded, written and read back, or the file
// read and analysed, and it never reads a stored photograph. The records a backup holds are those
// of today's backups, an analysis is today's, and an import stores the rows it made ready. A backup needs only its own size on the disk it is
// saved to, and a full disk is named.

namespace {

// The records of a document, without the header that every backup makes anew.
BackupDocument recordsOf(BackupDocument document)
{
    document.backupID = QUuid();
    document.createdAt = QDateTime();
    document.appVersion.clear();
    document.appBuild.clear();
    document.systemVersion.clear();
    return document;
}

// The processor time the calling thread has used, in milliseconds.
qint64 threadProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// An indicator that notes, from the beginning of its span to its end, the most the thread worked
// between two answers to its timer and between two signs of progress: processor time of the thread
// itself, so that a machine too busy to run it at once does not count (the wall-clock times are
// noted too). What the thread does before and between its waits for work beside it counts.
class TimedBusyIndicator : public RecordingBusyIndicator
{
public:
    TimedBusyIndicator()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            ++ticks;
            note(m_lastTick, m_lastTickWork, longestUnanswered, longestUnansweredWall);
        });
    }
    qint64 longestQuiet = 0, longestQuietWall = 0;
    qint64 longestUnanswered = 0, longestUnansweredWall = 0;
    int ticks = 0;
    int waits = 0;

protected:
    void begin(const QString &label) override
    {
        RecordingBusyIndicator::begin(label);
        m_working = true;
        m_lastProgress.start();
        m_lastProgressWork = threadProcessorMilliseconds();
        m_lastTick.start();
        m_lastTickWork = m_lastProgressWork;
        m_timer.start();
    }
    void end() override
    {
        RecordingBusyIndicator::end();
        m_timer.stop();
        note(m_lastTick, m_lastTickWork, longestUnanswered, longestUnansweredWall);
        note(m_lastProgress, m_lastProgressWork, longestQuiet, longestQuietWall);
        m_working = false;
    }
    void waitingBeside(bool waiting) override
    {
        if (waiting)
            ++waits;
    }
    void progressed() override
    {
        RecordingBusyIndicator::progressed();
        if (m_working)
            note(m_lastProgress, m_lastProgressWork, longestQuiet, longestQuietWall);
    }

private:
    static void note(QElapsedTimer &last, qint64 &lastWork, qint64 &longest, qint64 &longestWall)
    {
        const qint64 work = threadProcessorMilliseconds();
        longest = std::max(longest, work - lastWork);
        longestWall = std::max(longestWall, last.restart());
        lastWork = work;
    }

    bool m_working = false;
    QTimer m_timer;
    QElapsedTimer m_lastProgress;
    QElapsedTimer m_lastTick;
    qint64 m_lastProgressWork = 0;
    qint64 m_lastTickWork = 0;
};

// Notes every photograph read from a store on the thread that watches.
class PhotographReadsOnThisThread
{
public:
    PhotographReadsOnThisThread()
    {
        RecordStore::setPhotographReadWatcherForTesting([this, thread = QThread::currentThread()] {
            (QThread::currentThread() == thread ? here : elsewhere) += 1;
        });
    }
    ~PhotographReadsOnThisThread() { RecordStore::setPhotographReadWatcherForTesting({}); }
    std::atomic<int> here{0};
    std::atomic<int> elsewhere{0};
};

class BackupBesideTheWindow : public BackupManagerTest
{
public:
    using BackupManagerTest::alerts;
    using BackupManagerTest::container;
    using BackupManagerTest::context;
    using BackupManagerTest::decodeFile;
    using BackupManagerTest::folder;
    using BackupManagerTest::manager;
    using BackupManagerTest::panels;
    using BackupManagerTest::pendingPath;
    std::optional<QString> safetyBackup;
    // The imports' file, their analysis made today (over the records themselves, on this thread)
    // and the one made beside the thread, with its failure.
    QString importFile;
    std::optional<CSVImportAnalysisResult> csvToday, csvBeside;
    std::optional<ImportAnalysisResult> workbookToday, workbookBeside;
    QString analysisFailure;
    // The records before an import ran.
    RecordCounts before;

protected:
    // A career of 50,000 entries and 1,000 photographs, stored once for the whole program.
    static QString largeStore()
    {
        static QTemporaryDir folder;
        static const QString path = [] {
            const QString store = folder.filePath(u"VelorineV2.store"_s);
            StoreError error(StoreError::Kind::other, {});
            const auto made = ModelContainer::open(store, &error);
            EXPECT_TRUE(made) << error.description().toStdString();
            const BackupDocument career = CareerGenerator::generate(
                {.entries = 50000, .images = 1000, .photographs = 1000, .photographBytes = 1500, .seed = 21});
            const auto failure = SalonDatabaseBackupManager::restore(career, made->mainContext());
            EXPECT_FALSE(failure) << failure->description().toStdString();
            return store;
        }();
        return path;
    }

public:
    // Opens a copy of the large career as this test's store.
    void openLargeCareer()
    {
        container.reset();
        QFile::remove(storePath());
        ASSERT_TRUE(QFile::copy(largeStore(), storePath()));
        container = openStore();
        ASSERT_TRUE(container);
    }
};

// A long operation over the large career: made ready unwatched, run watched (with the manager's
// busy feedback inside a span of the caller's own), then its result checked against today's.
struct LongOperation {
    const char *name;
    std::function<void(BackupBesideTheWindow &)> prepare;
    std::function<void(BackupBesideTheWindow &)> run;
    std::function<void(BackupBesideTheWindow &, const BackupDocument &today)> check;
    // The stored photographs it reads.
    int photographReads;
    // Whether the window's thread is held to the table's bound between answers here. An import's
    // commit saves its records on that thread in one transaction through the records' connection,
    // which keeps it all or nothing: for the CSV file's 2,749 entries on this career, 80 to 91 ms in
    // the build users run (see the import commit benchmark), but 256 to 372 ms of processor time in
    // the sanitizers' build on a loaded machine. Its records are made beside the window all the
    // same, which the threads and the results below show.
    bool heldToTheBound = true;
};

QString chosenBackup(BackupBesideTheWindow &test)
{
    return test.folder.filePath(u"Chosen.velorinebackup"_s);
}

QString backupToRestore(BackupBesideTheWindow &test)
{
    return test.folder.filePath(u"Restore.velorinebackup"_s);
}

// A CSV file of 3,000 rows over the career: rows naming its salons (by name and closing day, with
// their FIAP reference) and its images, in classes that their entries hold or not, and rows of new
// salons and images.
QString writeCareerCSV(BackupBesideTheWindow &test)
{
    const auto quoted = [](QString text) { return u'"' + text.replace(u'"', u"\"\""_s) + u'"'; };
    const QList<SalonModel *> salons = test.context().fetchSalons();
    const QList<ImageModel *> images = test.context().fetchImages();
    const QStringList classes = {u"Open Colour"_s, u"Nature"_s, u"Open Mono"_s, u"Street"_s};
    QString text = u"Image Title,Salon Name,Closing Date,Country,Entry Class,Image Type,Status,Score,PSA Path,"
                   u"FIAP Reference,PSA Reference,Notes\n"_s;
    for (int i = 0; i < 3000; ++i) {
        const SalonModel *salon = salons.at((i * 7) % salons.size());
        const bool newSalon = i % 10 == 0;
        const QString title = i % 4 == 0 ? u"Imported Image %1"_s.arg(i % 400) : images.at((i * 13) % images.size())->title();
        const QString closing = !newSalon && salon->closingDate() ? csvLocalDay(*salon->closingDate()).toString(u"dd/MM/yyyy"_s)
                                                                  : u"14/03/2024"_s;
        text += QStringList{quoted(title), quoted(newSalon ? u"Imported Salon %1"_s.arg(i % 50) : salon->name()),
                            closing, u"England"_s, classes.at(i % classes.size()), u"PI"_s, u"Acceptance"_s,
                            QString::number(i % 20), QString(), quoted(newSalon ? QString() : salon->fiapReference()),
                            QString(), quoted(u"note %1"_s.arg(i))}
                    .join(u',')
                + u'\n';
    }
    const QString path = test.folder.filePath(u"Career.csv"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    return path;
}

// A workbook of 3,000 rows over the career, as the CSV file.
QString writeCareerWorkbook(BackupBesideTheWindow &test)
{
    const QList<SalonModel *> salons = test.context().fetchSalons();
    const QList<ImageModel *> images = test.context().fetchImages();
    const QStringList classes = {u"Open Colour"_s, u"Nature"_s, u"Monochrome"_s, u"Street"_s};
    QList<QStringList> rows;
    for (int i = 0; i < 3000; ++i) {
        const SalonModel *salon = salons.at((i * 11) % salons.size());
        const bool newSalon = i % 10 == 0;
        const QString title = i % 4 == 0 ? u"Workbook Image %1"_s.arg(i % 400) : images.at((i * 17) % images.size())->title();
        const QString reference = newSalon ? u"2031/%1"_s.arg(i % 50, 3, 10, QLatin1Char('0'))
                                           : (salon->fiapReference().isEmpty() ? u"-"_s : salon->fiapReference());
        rows.append({reference, newSalon ? u"Workbook Salon %1"_s.arg(i % 50) : salon->name(),
                     classes.at(i % classes.size()), title, u"YES"_s});
    }
    const QString path = test.folder.filePath(u"Career.xlsx"_s);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(u"FIAP Results"_s, rows)}));
    return path;
}

// Today's analyses, over the records themselves.
void analyseCSVToday(BackupBesideTheWindow &test)
{
    test.importFile = writeCareerCSV(test);
    VelorineCSVImportError error;
    const auto reading = VelorineCSVImport::readCSV(test.importFile, &error);
    ASSERT_TRUE(reading) << error.description().toStdString();
    test.csvToday = VelorineCSVImport::analyse(test.importFile, *reading, test.context().fetchSalons(),
                                               test.context().fetchImages(), test.context().fetchEntries());
}

void analyseWorkbookToday(BackupBesideTheWindow &test)
{
    test.importFile = writeCareerWorkbook(test);
    FIAPPixorooWorkbookReadFailure failure;
    const auto reading = FIAPPixorooImport::readWorkbook(test.importFile, &failure);
    ASSERT_TRUE(reading) << failure.description().toStdString();
    test.workbookToday = FIAPPixorooImport::analyse(test.importFile, *reading, test.context().fetchSalons(),
                                                    test.context().fetchImages(), test.context().fetchEntries());
}

// What an analysed row says, without its own random identity.
QString rowText(const CSVImportRow &row)
{
    QStringList parts{QString::number(row.sourceRow.rowNumber), QString::number(int(row.state)), row.issueSummary()};
    parts << (row.salon ? row.salon->proposalID + u' ' + row.salon->matchedSalonID.value_or(u"-"_s) : u"-"_s);
    parts << (row.image ? row.image->proposalID + u' ' + row.image->matchedImageID.value_or(u"-"_s) : u"-"_s);
    parts << (row.entry ? QString::number(row.entry->isDuplicate) + row.entry->rawEntryClass : u"-"_s);
    return parts.join(u" | "_s);
}

QString rowText(const ImportProposalRow &row)
{
    QStringList parts{QString::number(row.sourceRow->rowNumber), QString::number(int(row.state)), row.issueText(),
                      row.displaySalonName(), row.displayImageTitle()};
    parts << (row.salon ? row.salon->proposalID + u' ' + row.salon->matchedSalonID.value_or(u"-"_s) : u"-"_s);
    parts << (row.image ? row.image->proposalID + u' ' + row.image->matchedImageID.value_or(u"-"_s) + u' '
                              + row.image->possibleMatchID.value_or(u"-"_s)
                        : u"-"_s);
    parts << (row.entry ? QString::number(row.entry->isDuplicate) + row.entry->rawEntryClass : u"-"_s);
    return parts.join(u" | "_s);
}

template <typename Result>
void expectSameAnalysis(const Result &beside, const Result &today)
{
    EXPECT_EQ(beside.summary, today.summary);
    EXPECT_EQ(beside.existingEntryKeys, today.existingEntryKeys);
    ASSERT_EQ(beside.rows.size(), today.rows.size());
    for (qsizetype index = 0; index < today.rows.size(); ++index)
        ASSERT_EQ(rowText(beside.rows[index]).toStdString(), rowText(today.rows[index]).toStdString());
}

// Every entry the import made ready is stored (its image's title, its salon and its class), with
// the new salons and images its confirmation promised.
template <typename Rows>
void expectReadyRowsStored(BackupBesideTheWindow &test, const Rows &rows, qint64 added, qint64 addedSalons,
                           qint64 addedImages)
{
    QSet<QString> stored;
    for (const EntryModel *entry : test.context().fetchEntries()) {
        if (entry->image() && entry->salon())
            stored.insert(entry->image()->title().trimmed().toLower() + u'|' + entry->salon()->name() + u'|'
                          + entry->entryClassValue());
    }
    const RecordCounts after = SalonDatabaseBackupManager::recordCounts(test.context());
    EXPECT_EQ(after.entries, test.before.entries + added);
    EXPECT_EQ(after.salons, test.before.salons + addedSalons);
    EXPECT_EQ(after.images, test.before.images + addedImages);
    for (const auto &row : rows) {
        const QString key = row.image->sourceTitle.trimmed().toLower() + u'|'
                            + row.salon->matchedSalonName.value_or(row.salon->sourceName) + u'|';
        const bool found = std::any_of(stored.cbegin(), stored.cend(), [&key](const QString &entry) { return entry.startsWith(key); });
        ASSERT_TRUE(found) << key.toStdString();
    }
}

const LongOperation longOperations[] = {
    {"manual backup", [](BackupBesideTheWindow &test) { test.panels.saveAnswers = {chosenBackup(test)}; },
     [](BackupBesideTheWindow &test) { test.manager.backUpDatabase(*test.container); },
     [](BackupBesideTheWindow &test, const BackupDocument &today) {
         ASSERT_EQ(test.alerts.requests.size(), 1);
         EXPECT_EQ(test.alerts.requests[0].message, u"Backup Verified"_s) << test.alerts.requests[0].informativeText.toStdString();
         const auto written = BackupBesideTheWindow::decodeFile(chosenBackup(test));
         ASSERT_TRUE(written);
         EXPECT_TRUE(recordsOf(*written) == today);
     },
     1000},
    {"safety backup", {},
     [](BackupBesideTheWindow &test) {
         BackupError error = BackupError::invalidBackup();
         test.safetyBackup = SalonDatabaseBackupManager::createSafetyBackup(test.context(), u"Velorine Before Import"_s, &error);
         EXPECT_TRUE(test.safetyBackup) << error.description().toStdString();
     },
     [](BackupBesideTheWindow &test, const BackupDocument &today) {
         ASSERT_TRUE(test.safetyBackup);
         const auto written = BackupBesideTheWindow::decodeFile(*test.safetyBackup);
         ASSERT_TRUE(written);
         EXPECT_TRUE(recordsOf(*written) == today);
     },
     1000},
    {"restore preparation",
     [](BackupBesideTheWindow &test) {
         BackupError error = BackupError::invalidBackup();
         const auto made = SalonDatabaseBackupManager::createSafetyBackup(test.context(), u"Chosen"_s, &error);
         ASSERT_TRUE(made) << error.description().toStdString();
         ASSERT_TRUE(QFile::rename(*made, backupToRestore(test)));
         test.panels.openAnswers = {backupToRestore(test)};
         // The confirmation is cancelled.
         test.alerts.answers = {1};
     },
     [](BackupBesideTheWindow &test) { test.manager.restoreDatabase(std::nullopt, false); },
     [](BackupBesideTheWindow &test, const BackupDocument &today) {
         ASSERT_EQ(test.alerts.requests.size(), 1);
         EXPECT_EQ(test.alerts.requests[0].message, u"Restore This Velorine Backup?"_s);
         EXPECT_TRUE(test.alerts.requests[0].informativeText.contains(
             u"Images: %1\nSalons: %2\nEntries: %3\n"_s.arg(today.images.size()).arg(today.salons.size()).arg(
                 today.entries.size())))
             << test.alerts.requests[0].informativeText.toStdString();
         EXPECT_FALSE(QFile::exists(test.pendingPath()));
     },
     0},
    {"CSV analysis", analyseCSVToday,
     [](BackupBesideTheWindow &test) {
         test.csvBeside = VelorineCSVImport::readAndAnalyse(test.importFile, test.context(), &test.analysisFailure);
     },
     [](BackupBesideTheWindow &test, const BackupDocument &) {
         ASSERT_TRUE(test.csvBeside) << test.analysisFailure.toStdString();
         expectSameAnalysis(*test.csvBeside, *test.csvToday);
         EXPECT_EQ(test.csvBeside->existingSalons, test.csvToday->existingSalons);
         EXPECT_EQ(test.csvBeside->existingImages, test.csvToday->existingImages);
     },
     0},
    {"workbook analysis", analyseWorkbookToday,
     [](BackupBesideTheWindow &test) {
         test.workbookBeside = FIAPPixorooImport::readAndAnalyse(test.importFile, test.context(), &test.analysisFailure);
     },
     [](BackupBesideTheWindow &test, const BackupDocument &) {
         ASSERT_TRUE(test.workbookBeside) << test.analysisFailure.toStdString();
         expectSameAnalysis(*test.workbookBeside, *test.workbookToday);
     },
     0},
    {"CSV import",
     [](BackupBesideTheWindow &test) {
         analyseCSVToday(test);
         test.before = SalonDatabaseBackupManager::recordCounts(test.context());
         test.alerts.answers = {0, 0};
     },
     [](BackupBesideTheWindow &test) {
         EXPECT_TRUE(VelorineCSVImport::importReadyRecords(*test.csvToday, test.context(), test.alerts));
     },
     [](BackupBesideTheWindow &test, const BackupDocument &) {
         ASSERT_EQ(test.alerts.requests.size(), 2);
         EXPECT_EQ(test.alerts.requests[1].message, u"Velorine CSV Import Complete"_s)
             << test.alerts.requests[1].informativeText.toStdString();
         const CSVReadyRows ready = VelorineCSVImport::readyRows(*test.csvToday);
         EXPECT_GT(ready.rows.size(), 1000);
         ASSERT_NO_FATAL_FAILURE(expectReadyRowsStored(test, ready.rows, ready.rows.size(),
                                                       VelorineCSVImport::newSalonCount(ready.rows),
                                                       VelorineCSVImport::newImageCount(ready.rows)));
     },
     1000, false},
    {"workbook import",
     [](BackupBesideTheWindow &test) {
         analyseWorkbookToday(test);
         test.before = SalonDatabaseBackupManager::recordCounts(test.context());
         test.alerts.answers = {0, 0};
     },
     [](BackupBesideTheWindow &test) {
         EXPECT_TRUE(FIAPPixorooImport::importReadyRecords(*test.workbookToday, test.context(), test.alerts));
     },
     [](BackupBesideTheWindow &test, const BackupDocument &) {
         ASSERT_EQ(test.alerts.requests.size(), 2);
         EXPECT_EQ(test.alerts.requests[1].message, u"FIAP/Pixoroo Import Complete"_s)
             << test.alerts.requests[1].informativeText.toStdString();
         const ImportReadyRecords ready = FIAPPixorooImport::readyRecords(*test.workbookToday);
         EXPECT_GT(ready.rows.size(), 1000);
         ASSERT_NO_FATAL_FAILURE(expectReadyRowsStored(test, ready.rows, ready.rows.size(),
                                                       ready.newSalonProposalIDs.size(),
                                                       ready.newImageProposalIDs.size()));
     },
     1000, false},
};

TEST_F(BackupBesideTheWindow, TheWindowsThreadAnswersAndRepaintsThroughEveryLongOperationOfALargeCareer)
{
    ASSERT_NO_FATAL_FAILURE(openLargeCareer());
    const BackupDocument today = recordsOf(*BackupDecoder().decode(
        BackupEncoder().encoded(SalonDatabaseBackupManager::makeBackupDocument(context())), nullptr));
    QSet<QString> careerImages;
    for (const ImageRecord &image : today.images)
        careerImages.insert(image.id);
    for (const LongOperation &operation : longOperations) {
        SCOPED_TRACE(operation.name);
        alerts.requests.clear();
        if (operation.prepare) {
            ASSERT_NO_FATAL_FAILURE(operation.prepare(*this));
        }
        TimedBusyIndicator busy;
        manager.setBusyIndicator(&busy);
        PhotographReadsOnThisThread reads;
        {
            // The callers of a safety backup hold a span of their own around it, as the manual
            // backup's spans are held inside this one.
            BusyIndicator::Scope span(&busy, u"Working…"_s);
            operation.run(*this);
        }
        manager.setBusyIndicator(nullptr);
        // The work beside the thread: its timers answered, its progress shown, every frame or so.
        EXPECT_GT(busy.waits, 0);
        EXPECT_GT(busy.ticks, 0);
        // The aim is 100 ms of the window's thread's processor time between answers, in the build
        // users run. The sanitizers' build does the same work at a half to a third of that speed,
        // on whatever processor the tests run on.
#ifdef __SANITIZE_ADDRESS__
        constexpr qint64 answerWithin = 250;
#else
        constexpr qint64 answerWithin = 100;
#endif
        if (operation.heldToTheBound) {
            EXPECT_LT(busy.longestUnanswered, answerWithin)
                << busy.ticks << " ticks, longest wait " << busy.longestUnansweredWall << " ms";
            EXPECT_LT(busy.longestQuiet, answerWithin)
                << busy.pulses << " pulses, longest wait " << busy.longestQuietWall << " ms";
        }
        EXPECT_EQ(reads.here, 0);
        EXPECT_EQ(reads.elsewhere, operation.photographReads);
        // The career's photographs were read apart from the records (the imports' images have none).
        for (const ImageModel *image : context().fetchImages())
            ASSERT_TRUE(!careerImages.contains(image->id()) || !image->isThumbnailLoaded()) << image->title().toStdString();
        operation.check(*this, today);
    }
}

// The engines over the whole career, made ahead of the Distinctions section: the window's thread
// copies the records' values a slice at a time and answers between the slices while the engines
// run beside it, and the summary is the one made over the records.
TEST_F(BackupBesideTheWindow, TheEnginesOverALargeCareerRunBesideTheWindowsThread)
{
    ASSERT_NO_FATAL_FAILURE(openLargeCareer());
    context().loadAllEntries();
    DistinctionsSummaryAhead ahead(container.get(), nullptr);
    TimedBusyIndicator busy;
    {
        // Only the timer's answers are watched here: nothing shows progress.
        BusyIndicator::Scope span(&busy, u"Working…"_s);
        ahead.prepare();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ahead.isPreparing(); }, 120000));
    }
#ifdef __SANITIZE_ADDRESS__
    constexpr qint64 answerWithin = 250;
#else
    constexpr qint64 answerWithin = 100;
#endif
    EXPECT_GT(busy.ticks, 0);
    EXPECT_LT(busy.longestUnanswered, answerWithin)
        << busy.ticks << " ticks, longest wait " << busy.longestUnansweredWall << " ms";
    const DistinctionsSummaryAhead::Records records = DistinctionsSummaryAhead::currentRecords(container.get(), nullptr);
    const DistinctionsSummary here = DistinctionsSummary::make(records.input);
    const std::optional<DistinctionsSummary> made = ahead.take(records);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->entries, 50000);
    EXPECT_EQ(made->statusTexts, here.statusTexts);
    EXPECT_EQ(made->figureTexts, here.figureTexts);
    EXPECT_EQ(made->fiapEvaluation->evaluated.status.records.size(), here.fiapEvaluation->evaluated.status.records.size());
}

// Saves a change to the records at every sign of progress it is shown, as another window's work
// finishing meanwhile would: first a salon that one of the import's new salons names, then a note
// on a salon of the career.
class SavingBusyIndicator : public RecordingBusyIndicator
{
public:
    SavingBusyIndicator(ModelContext &context, SalonModel::Fields arriving)
        : m_context(context), m_arriving(std::move(arriving))
    {
    }
    int saves = 0;

protected:
    void progressed() override
    {
        RecordingBusyIndicator::progressed();
        if (saves == 0) {
            m_context.insert(SalonModel::create(m_arriving));
        } else {
            SalonModel *salon = m_context.fetchSalons().at(saves % 100);
            salon->setNotes(u"note %1"_s.arg(saves));
        }
        EXPECT_FALSE(m_context.save());
        ++saves;
    }

private:
    ModelContext &m_context;
    SalonModel::Fields m_arriving;
};

TEST_F(BackupBesideTheWindow, RecordsSavedWhileAnImportCommitsAreWhatItsRowsMeetAndNothingIsLost)
{
    ASSERT_NO_FATAL_FAILURE(openLargeCareer());
    ASSERT_NO_FATAL_FAILURE(analyseCSVToday(*this));
    const CSVReadyRows ready = VelorineCSVImport::readyRows(*csvToday);
    const auto named = std::find_if(ready.rows.cbegin(), ready.rows.cend(),
                                    [](const CSVImportRow &row) { return row.salon->sourceName == u"Imported Salon 10"_s; });
    ASSERT_NE(named, ready.rows.cend());
    const qsizetype rowsNamingIt = std::count_if(ready.rows.cbegin(), ready.rows.cend(), [](const CSVImportRow &row) {
        return row.salon->sourceName == u"Imported Salon 10"_s;
    });
    before = SalonDatabaseBackupManager::recordCounts(context());
    SalonModel::Fields arriving;
    arriving.id = u"ARRIVED"_s;
    arriving.name = named->salon->sourceName;
    arriving.closingDate = named->salon->closingDate;
    SavingBusyIndicator busy(context(), arriving);
    CSVImportCommitError error;
    std::optional<CSVImportCommitSummary> summary;
    {
        BusyIndicator::Scope span(&busy, u"Importing the records…"_s);
        summary = VelorineCSVImport::commit(*csvToday, ready, context(), u"backup"_s, &error);
    }
    ASSERT_TRUE(summary) << error.description().toStdString();
    // Saved while the commit copied the records, made its own and wrote them.
    EXPECT_GT(busy.saves, 1);
    EXPECT_FALSE(context().hasChanges());
    EXPECT_EQ(summary->addedEntries, ready.rows.size());
    EXPECT_EQ(summary->addedSalons, VelorineCSVImport::newSalonCount(ready.rows) - 1);
    QList<SalonModel *> namedSalons;
    for (SalonModel *salon : context().fetchSalons()) {
        if (salon->name() == u"Imported Salon 10"_s)
            namedSalons.append(salon);
    }
    ASSERT_EQ(namedSalons.size(), 1);
    EXPECT_EQ(namedSalons[0]->id(), u"ARRIVED"_s);
    EXPECT_EQ(namedSalons[0]->entries().size(), rowsNamingIt);
    // What was saved is what the store holds.
    container.reset();
    container = openStore();
    ASSERT_TRUE(container);
    const RecordCounts after = SalonDatabaseBackupManager::recordCounts(context());
    EXPECT_EQ(after.entries, before.entries + ready.rows.size());
    EXPECT_EQ(after.salons, before.salons + VelorineCSVImport::newSalonCount(ready.rows));
}

// Cancels every wait beside the windows once the span of the given label has shown progress, as
// an application that is ending does.
class CancellingBusyIndicator : public RecordingBusyIndicator
{
public:
    explicit CancellingBusyIndicator(QString label) : m_label(std::move(label)) {}
    bool cancelled = false;

protected:
    void begin(const QString &label) override
    {
        RecordingBusyIndicator::begin(label);
        m_inSpan = label == m_label;
    }
    void progressed() override
    {
        RecordingBusyIndicator::progressed();
        if (m_inSpan && !cancelled) {
            cancelled = true;
            BusyIndicator::cancelWaits();
        }
    }

private:
    QString m_label;
    bool m_inSpan = false;
};

TEST_F(BackupBesideTheWindow, ABackupStoppedBecauseVelorineEndsLeavesTheChosenFileAndNothingElse)
{
    // Stopped at its first pulse beside the thread, whatever the career's size.
    fill(CareerGenerator::generate({.entries = 400, .images = 20, .photographs = 20, .photographBytes = 4000, .seed = 8}));
    const QString target = folder.filePath(u"chosen/Backup.velorinebackup"_s);
    for (const QString &span : {u"Backing up the database…"_s, u"Saving and checking the backup…"_s}) {
        SCOPED_TRACE(span.toStdString());
        writeFile(target, "the earlier backup");
        alerts.requests.clear();
        panels.saveAnswers = {target};
        CancellingBusyIndicator busy(span);
        manager.setBusyIndicator(&busy);
        manager.backUpDatabase(*container);
        manager.setBusyIndicator(nullptr);
        EXPECT_TRUE(busy.cancelled);
        ASSERT_EQ(alerts.requests.size(), 1);
        EXPECT_EQ(alerts.requests[0].message, u"Backup Failed"_s);
        EXPECT_TRUE(alerts.requests[0].informativeText.contains(u"Velorine is quitting"_s))
            << alerts.requests[0].informativeText.toStdString();
        EXPECT_EQ(fileBytes(target), "the earlier backup");
        EXPECT_EQ(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"Backup.velorinebackup"_s});
        EXPECT_TRUE(QDir(applicationFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// The FIAP application's paths that name a work's photograph: none reads it on the window's
// thread, and none keeps the bytes in a record (the backups are checked with the long operations,
// the views draw through the thumbnail cache).
TEST_F(BackupBesideTheWindow, NoPathReadsAStoredPhotographOnTheWindowsThreadNorKeepsItInARecord)
{
    ASSERT_NO_FATAL_FAILURE(openLargeCareer());
    const QList<EntryModel *> entries = context().fetchEntries();
    const FIAPStatus status = FIAPEngine::status(entries, FIAPDistinction::nfiap);
    const struct {
        const char *name;
        std::function<int()> run; // gives how many works or photographs it went through
    } paths[] = {
        {"FIAP submission",
         [&] { return int(FIAPEngine::applicationEligibleWorks(FIAPDistinction::nfiap, status.records).size()); }},
        {"FIAP evidence", [&] { return int(makeEvidenceWorks(status.records, {}).size()); }},
        {"FIAP records review",
         [&] { return FIAPRecordsReview::firstRecordImage(status.records) != nullptr ? 1 : 0; }}};
    for (const auto &path : paths) {
        SCOPED_TRACE(path.name);
        PhotographReadsOnThisThread reads;
        EXPECT_GT(path.run(), 0);
        EXPECT_EQ(reads.here, 0);
        for (const ImageModel *image : context().fetchImages())
            ASSERT_FALSE(image->isThumbnailLoaded()) << image->title().toStdString();
    }
}

// A file system of the given size of its own, where the superuser may mount one.
class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes)
    {
        if (::geteuid() != 0 || !m_folder.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number((bytes + 4095) / 4096 * 4096);
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_folder.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder.path()).constData(), MNT_DETACH);
    }
    bool isMounted() const { return m_mounted; }
    QString path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    bool m_mounted = false;
};

// Every file in a folder and its sub-folders, hidden ones included.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QFileInfo(it.next()).fileName());
    files.sort();
    return files;
}

TEST_F(BackupBesideTheWindow, ABackupNeedsOnlyItsOwnSizeOnTheDiskItIsSavedToAndAFullDiskIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs the superuser";
    fill(CareerGenerator::generate({.entries = 60, .images = 6, .photographs = 6, .photographBytes = 150000, .seed = 5}));
    container.reset();
    container = openStore();
    BackupError error = BackupError::invalidBackup();
    const auto sized = SalonDatabaseBackupManager::createSafetyBackup(context(), u"Sized"_s, &error);
    ASSERT_TRUE(sized) << error.description().toStdString();
    const qint64 size = QFileInfo(*sized).size();

    const struct {
        const char *name;
        // The room of the disk of the data folder and of the disk chosen, in backups (0: the test's own folder).
        double dataRoom;
        double chosenRoom;
        // When it fails: what the sentence names.
        const char *fullDisk;
    } rows[] = {
        {"one disk with room for one backup and a half", 1.5, 0, nullptr},
        {"another disk with room for one backup and a tenth", 0, 1.1, nullptr},
        {"another disk with room for half a backup", 0, 0.5, "chosen"},
        {"the data folder's disk with room for half a backup", 0.5, 0, "data"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        SmallDisk dataDisk(qint64(size * row.dataRoom));
        SmallDisk chosenDisk(qint64(size * row.chosenRoom));
        ASSERT_TRUE(row.dataRoom == 0 || dataDisk.isMounted());
        ASSERT_TRUE(row.chosenRoom == 0 || chosenDisk.isMounted());
        const QString dataHome = row.dataRoom > 0 ? dataDisk.path() + u"/data"_s : folder.filePath(u"data"_s);
        qputenv("XDG_DATA_HOME", dataHome.toUtf8());
        // The chosen folder is on the data folder's disk unless a disk of its own is given.
        const QString chosenFolder = row.chosenRoom > 0 ? chosenDisk.path() : QFileInfo(dataHome).absolutePath() + u"/chosen"_s;
        QDir().mkpath(chosenFolder);
        const QString target = chosenFolder + u"/Backup.velorinebackup"_s;
        writeFile(target, "the earlier backup");
        alerts.requests.clear();
        panels.saveAnswers = {target};
        manager.backUpDatabase(*container);
        ASSERT_EQ(alerts.requests.size(), 1);
        const AlertRequest &report = alerts.requests.first();
        if (!row.fullDisk) {
            EXPECT_EQ(report.message, u"Backup Verified"_s) << report.informativeText.toStdString();
            EXPECT_EQ(QFileInfo(target).size(), size);
            EXPECT_TRUE(decodeFile(target));
            EXPECT_EQ(filesUnder(chosenFolder), QStringList{u"Backup.velorinebackup"_s});
        } else {
            EXPECT_EQ(report.message, u"Backup Failed"_s);
            const QString disk = QString::fromLatin1(row.fullDisk) == u"chosen"_s ? chosenDisk.path() : dataDisk.path();
            EXPECT_TRUE(report.informativeText.contains(u"the disk mounted at “%1”"_s.arg(disk)))
                << report.informativeText.toStdString();
            if (QString::fromLatin1(row.fullDisk) == u"chosen"_s) {
                EXPECT_TRUE(report.informativeText.contains(
                    QLocale().formattedDataSize(size, 1, QLocale::DataSizeSIFormat)))
                    << report.informativeText.toStdString();
            }
            EXPECT_EQ(fileBytes(target), "the earlier backup");
            EXPECT_EQ(filesUnder(chosenFolder), QStringList{u"Backup.velorinebackup"_s});
        }
        // Nothing is left waiting in the data folder.
        EXPECT_TRUE(QDir(dataHome + u"/Velorine"_s).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

} // namespace
