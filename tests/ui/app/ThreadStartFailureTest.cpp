#include <gtest/gtest.h>

#include <sqlite3.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>

#include "CareerGenerator.h"
#include "app/MainWindow.h"
#include "app/VelorineApplication.h"
#include "backup/BackupDecoder.h"
#include "backup/SalonDatabaseBackupManager.h"
#include "import/CSVImportAnalysis.h"
#include "import/FIAPPixorooImportAnalysis.h"
#include "import/CSVImportCommit.h"
#include "import/FIAPPixorooImportCommit.h"
#include "documents/BPECrownApplicationPDFGenerator.h"
#include "engines/FIAPEngine.h"
#include "photographs/ThumbnailCache.h"
#include "platform/DeferredRelease.h"
#include "platform/ScriptedPresenters.h"
#include "platform/Sha256.h"
#include "platform/UserDefaults.h"
#include "platform/WorkerThread.h"
#include "settings/PhotographerSettings.h"
#include "store/ModelContainer.h"
#include "PixorooWorkbookGenerator.h"
#include "support/FailingThreadStarts.h"
#include "support/RecordingBusyIndicator.h"
#include "support/TestSupport.h"
#include "workspaces/distinctions/bpe/BPEApplicationGeneration.h"
#include "workspaces/distinctions/bpe/BPEProgressCardModel.h"
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceReview.h"
#include "workspaces/distinctions/fiap/FIAPDossierGeneration.h"
#include "workspaces/distinctions/fiap/FIAPDossierStep.h"
#include "workspaces/distinctions/fiap/FIAPSubmissionPhotographSelection.h"
#include "workspaces/distinctions/gpu/GPUProgressCardModel.h"
#include "workspaces/distinctions/gpu/GPUWorkbookProduction.h"
#include "workspaces/distinctions/shared/DistinctionsSummaryAhead.h"

using namespace Qt::Literals::StringLiterals;

// Every thread Velorine starts, made to fail from the first start and from the second, in the
// work that starts it: nothing ends the process, the work is done all the same (on the calling
// thread) and the area's own error comes out where the work fails. The files read are larger than
// one piece of the file reader, and their photographs more than the photograph reader decodes
// ahead on threads; the thumbnail cache reads two photographs apart, one thread each.

namespace {
// Named apart from the helpers of the other tests of this folder, which share a compilation.
namespace scenarios {

// The application's data and settings folders in a temporary folder, for one scenario.
class ScenarioFolders
{
public:
    ScenarioFolders()
    {
        m_previousData = qgetenv("XDG_DATA_HOME");
        m_previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_DATA_HOME", m_folder.filePath(u"data"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", m_folder.filePath(u"config"_s).toUtf8());
        QDir().mkpath(applicationFolder());
    }
    ~ScenarioFolders()
    {
        qputenv("XDG_DATA_HOME", m_previousData);
        qputenv("XDG_CONFIG_HOME", m_previousConfig);
    }

    QString applicationFolder() const { return m_folder.filePath(u"data/Velorine"_s); }
    QString storePath() const { return applicationFolder() + u"/VelorineV2.store"_s; }
    QString pendingPath() const
    {
        return SalonDatabaseBackupManager::pendingRestorePath(applicationFolder());
    }
    QString scratch(const QString &name) const { return m_folder.filePath(name); }

private:
    QTemporaryDir m_folder;
    QByteArray m_previousData;
    QByteArray m_previousConfig;
};

// Two photographs of 700 KB each: each larger than a piece of the file reader (256 KB), together
// more than the photograph reader decodes on threads (1 MB of text).
QByteArray photograph(quint32 seed)
{
    QByteArray bytes(700 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// Two images with photographs, a salon and an entry of each image, their ids led by `prefix`.
void addRecords(ModelContext &context, const QString &prefix)
{
    const QDateTime when(QDate(2025, 6, 1), QTime(10, 0), Qt::UTC);
    auto salon = SalonModel::create({.id = prefix + u"-SAL"_s, .name = prefix + u" Salon"_s});
    context.insert(salon);
    for (int i = 0; i < 2; ++i) {
        auto image = ImageModel::create({.id = prefix + u"-IMG-%1"_s.arg(i),
                                         .title = u"Dawn %1"_s.arg(i),
                                         .thumbnailData = photograph(quint32(prefix.size() * 10 + i)),
                                         .dateAdded = when});
        context.insert(image);
        context.insert(EntryModel::create({.id = prefix + u"-ENT-%1"_s.arg(i),
                                           .statusValue = u"Acceptance"_s,
                                           .imageTypeValue = u"PI"_s,
                                           .entryDate = when,
                                           .image = image.get(),
                                           .salon = salon.get()}));
    }
    ASSERT_FALSE(context.save());
}

// The records of a context, one line each, a photograph by its checksum.
QStringList contentsOf(ModelContext &context)
{
    context.loadAllEntries();
    QStringList lines;
    for (const ImageModel *image : context.fetchImages())
        lines << u"image %1 %2"_s.arg(
            image->id(),
            QString::fromLatin1(Sha256::hash(image->thumbnailData().value_or(QByteArray())).toHex()));
    for (const SalonModel *salon : context.fetchSalons())
        lines << u"salon %1 %2"_s.arg(salon->id(), salon->name());
    for (const EntryModel *entry : context.fetchEntries())
        lines << u"entry %1 %2 %3"_s.arg(entry->id(), entry->image()->id(), entry->salon()->id());
    return lines;
}

// The contents two images led by `prefix` have.
QStringList expectedContents(const QString &prefix)
{
    QStringList lines;
    for (int i = 0; i < 2; ++i)
        lines << u"image %1-IMG-%2 %3"_s.arg(prefix).arg(i).arg(
            QString::fromLatin1(Sha256::hash(photograph(quint32(prefix.size() * 10 + i))).toHex()));
    lines << u"salon %1-SAL %1 Salon"_s.arg(prefix);
    for (int i = 0; i < 2; ++i)
        lines << u"entry %1-ENT-%2 %1-IMG-%2 %1-SAL"_s.arg(prefix).arg(i);
    return lines;
}

// A store at the folders' place holding the records led by `prefix`.
void makeStore(const ScenarioFolders &folders, const QString &prefix)
{
    StoreError error;
    auto container = ModelContainer::open(folders.storePath(), &error);
    ASSERT_TRUE(container) << error.description().toStdString();
    addRecords(container->mainContext(), prefix);
}

// A verified backup of records led by `prefix` (made through a store of their own), at `path`.
void makeBackup(const ScenarioFolders &folders, const QString &prefix, const QString &path)
{
    StoreError error;
    auto source = ModelContainer::open(folders.scratch(u"source-%1/VelorineV2.store"_s.arg(prefix)), &error);
    ASSERT_TRUE(source) << error.description().toStdString();
    addRecords(source->mainContext(), prefix);
    BackupError backupError = BackupError::invalidBackup();
    const auto backup =
        SalonDatabaseBackupManager::createSafetyBackup(source->mainContext(), prefix, &backupError);
    ASSERT_TRUE(backup) << backupError.description().toStdString();
    ASSERT_TRUE(QFile::rename(*backup, path));
}

// Changes one Base64 character of the first photograph of a backup into one Base64 never holds.
void damagePhotograph(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    const qsizetype photographAt = bytes.indexOf("\"thumbnailData\"");
    ASSERT_GT(photographAt, 0);
    ASSERT_TRUE(file.seek(photographAt + 1000));
    ASSERT_EQ(file.write("!"), 1);
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many of this process's descriptors refer to `path` (a removed file shows as "path (deleted)").
int descriptorsReferringTo(const QString &path)
{
    int count = 0;
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QString &name : descriptors.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFile::symLinkTarget(descriptors.filePath(name)).startsWith(path))
            ++count;
    }
    return count;
}

// Opening a store: its check, its image and salon rows and its entries' values are read beside
// the records' making. A store that fails its check gives the check's verdict.
void openTheStore(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    {
        const FailingThreadStarts failing(firstFailing);
        StoreError error;
        auto container = ModelContainer::open(folders.storePath(), &error);
        ASSERT_TRUE(container) << error.description().toStdString();
        const std::optional<StoredEntryFieldValues> values =
            container->mainContext().storedEntryFieldValues();
        ASSERT_TRUE(values);
        EXPECT_EQ(values->statuses, QSet<QString>{u"Acceptance"_s});
        EXPECT_EQ(contentsOf(container->mainContext()), expectedContents(u"A"_s));
        asked = failing.asked();
    }
    // An index whose definition no longer matches what it holds.
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(folders.storePath().toUtf8().constData(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle,
                           "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = "
                           "'CREATE INDEX entry_image ON entry(id)' WHERE name = 'entry_image';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    const QByteArray damaged = fileBytes(folders.storePath());
    {
        const FailingThreadStarts failing(firstFailing);
        StoreError error;
        EXPECT_FALSE(ModelContainer::open(folders.storePath(), &error));
        EXPECT_EQ(error.kind(), StoreError::Kind::integrityCheckFailed) << error.description().toStdString();
    }
    EXPECT_EQ(fileBytes(folders.storePath()), damaged);
}

// Decoding a backup file: read a few pieces ahead and hashed beside the decoding. A photograph
// that no longer decodes gives the decoder's error.
void decodeABackup(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    const QString path = folders.scratch(u"B.velorinebackup"_s);
    ASSERT_NO_FATAL_FAILURE(makeBackup(folders, u"B"_s, path));
    {
        const FailingThreadStarts failing(firstFailing);
        Sha256 hash;
        BackupError error = BackupError::invalidBackup();
        const auto document =
            BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decodeFile(path, &error, &hash);
        ASSERT_TRUE(document) << error.description().toStdString();
        EXPECT_EQ(document->images.size(), 2);
        EXPECT_EQ(document->entries.size(), 2);
        EXPECT_EQ(hash.result(), Sha256::hash(fileBytes(path)));
        asked = failing.asked();
    }
    ASSERT_NO_FATAL_FAILURE(damagePhotograph(path));
    {
        const FailingThreadStarts failing(firstFailing);
        BackupError error = BackupError::invalidBackup();
        EXPECT_FALSE(BackupDecoder(BackupDecoder::Thumbnails::checkOnly).decodeFile(path, &error));
        EXPECT_EQ(error.kind(), BackupError::Kind::unreadable) << error.description().toStdString();
    }
}

// Writing a verified safety backup: written and hashed behind the encoding, and put on the disk
// while it is read back.
void writeASafetyBackup(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    StoreError storeError;
    auto container = ModelContainer::open(folders.storePath(), &storeError);
    ASSERT_TRUE(container);
    const FailingThreadStarts failing(firstFailing);
    BackupError error = BackupError::invalidBackup();
    const auto backup =
        SalonDatabaseBackupManager::createSafetyBackup(container->mainContext(), u"Threads"_s, &error);
    ASSERT_TRUE(backup) << error.description().toStdString();
    const auto document = BackupDecoder().decodeFile(*backup, &error);
    ASSERT_TRUE(document) << error.description().toStdString();
    ASSERT_EQ(document->images.size(), 2);
    EXPECT_EQ(document->images.first().thumbnailData, photograph(quint32(10)));
    asked = failing.asked();
}

// A manual backup with a window's feedback: made and read back beside the calling thread, whose
// event loop turns meanwhile, then put beside its destination, read back there and renamed.
void makeAManualBackup(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    StoreError storeError;
    auto container = ModelContainer::open(folders.storePath(), &storeError);
    ASSERT_TRUE(container);
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;
    const QString target = folders.scratch(u"Manual.velorinebackup"_s);
    panels.saveAnswers = {target};
    SalonDatabaseBackupManager manager(alerts, panels, [] { return true; });
    RecordingBusyIndicator busy;
    manager.setBusyIndicator(&busy);
    const FailingThreadStarts failing(firstFailing);
    manager.backUpDatabase(*container);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"Backup Verified"_s) << alerts.requests[0].informativeText.toStdString();
    BackupError error = BackupError::invalidBackup();
    const auto document = BackupDecoder().decodeFile(target, &error);
    ASSERT_TRUE(document) << error.description().toStdString();
    ASSERT_EQ(document->images.size(), 2);
    EXPECT_EQ(document->images.first().thumbnailData, photograph(quint32(10)));
    asked = failing.asked();
}

// A restore being prepared with a window's feedback: the chosen file is copied and checked beside
// the calling thread, and described in the confirmation (cancelled here); a chosen file whose
// photograph no longer decodes gives the restore's error.
void prepareARestore(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    const QString chosen = folders.scratch(u"Chosen.velorinebackup"_s);
    ASSERT_NO_FATAL_FAILURE(makeBackup(folders, u"BB"_s, chosen));
    const QString damaged = folders.scratch(u"Damaged.velorinebackup"_s);
    ASSERT_TRUE(QFile::copy(chosen, damaged));
    ASSERT_NO_FATAL_FAILURE(damagePhotograph(damaged));
    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;
    panels.openAnswers = {chosen, damaged};
    alerts.answers = {1};
    SalonDatabaseBackupManager manager(alerts, panels, [] { return true; });
    RecordingBusyIndicator busy;
    manager.setBusyIndicator(&busy);
    const FailingThreadStarts failing(firstFailing);
    manager.restoreDatabase(std::nullopt, false);
    ASSERT_EQ(alerts.requests.size(), 1);
    EXPECT_EQ(alerts.requests[0].message, u"Restore This Velorine Backup?"_s);
    EXPECT_TRUE(alerts.requests[0].informativeText.contains(u"Images: "_s))
        << alerts.requests[0].informativeText.toStdString();
    manager.restoreDatabase(std::nullopt, false);
    ASSERT_EQ(alerts.requests.size(), 2);
    EXPECT_EQ(alerts.requests[1].message, u"Restore Could Not Be Prepared"_s);
    EXPECT_FALSE(QFile::exists(folders.pendingPath()));
    asked = failing.asked();
}

// The analysis of a CSV file and of a workbook against a store's records: a row of a stored
// salon and image is matched to them, and a file that cannot be read gives its sentence.
void analyseImports(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    StoreError error;
    auto container = ModelContainer::open(folders.storePath(), &error);
    ASSERT_TRUE(container) << error.description().toStdString();
    const QString csv = folders.scratch(u"Results.csv"_s);
    const QString workbook = folders.scratch(u"Results.xlsx"_s);
    {
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Image Title,Salon Name,Entry Class,Image Type,Status\nDawn 0,A Salon,Nature,PI,Acceptance\n");
        QFile package(workbook);
        ASSERT_TRUE(package.open(QIODevice::WriteOnly));
        package.write(PixorooWorkbookGenerator::package({PixorooWorkbookGenerator::pixorooSheet(
            u"FIAP Results"_s, {{u"-"_s, u"A Salon"_s, u"Nature"_s, u"Dawn 1"_s, u"YES"_s}})}));
    }
    RecordingBusyIndicator busy;
    const BusyIndicator::Scope span(&busy, u"Analysing…"_s);
    const FailingThreadStarts failing(firstFailing);
    QString failure;
    const auto csvResult = VelorineCSVImport::readAndAnalyse(csv, container->mainContext(), &failure);
    ASSERT_TRUE(csvResult) << failure.toStdString();
    ASSERT_EQ(csvResult->rows.size(), 1);
    EXPECT_EQ(csvResult->rows[0].salon->matchedSalonID, u"A-SAL"_s);
    EXPECT_EQ(csvResult->rows[0].image->matchedImageID, u"A-IMG-0"_s);
    const auto workbookResult = FIAPPixorooImport::readAndAnalyse(workbook, container->mainContext(), &failure);
    ASSERT_TRUE(workbookResult) << failure.toStdString();
    ASSERT_EQ(workbookResult->rows.size(), 1);
    EXPECT_EQ(workbookResult->rows[0].salon->matchedSalonID, u"A-SAL"_s);
    EXPECT_EQ(workbookResult->rows[0].image->matchedImageID, u"A-IMG-1"_s);
    failure.clear();
    EXPECT_FALSE(VelorineCSVImport::readAndAnalyse(folders.scratch(u"Missing.csv"_s), container->mainContext(), &failure));
    EXPECT_FALSE(failure.isEmpty());
    failure.clear();
    EXPECT_FALSE(FIAPPixorooImport::readAndAnalyse(csv, container->mainContext(), &failure));
    EXPECT_FALSE(failure.isEmpty());
    asked = failing.asked();
}

// The import of a CSV file and of a workbook into a store: each adds its entry to the stored salon
// and image, after its safety backup.
void importRecords(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    StoreError error;
    auto container = ModelContainer::open(folders.storePath(), &error);
    ASSERT_TRUE(container) << error.description().toStdString();
    ModelContext &context = container->mainContext();
    VelorineCSVImportError csvError;
    const auto csv = VelorineCSVImport::readCSVText(
        u"Image Title,Salon Name,Entry Class,Image Type,Status\nDawn 0,A Salon,Nature,PI,Acceptance\n"_s, &csvError);
    ASSERT_TRUE(csv);
    const auto csvResult = VelorineCSVImport::analyse(u"Results.csv"_s, *csv, context.fetchSalons(),
                                                      context.fetchImages(), context.fetchEntries());
    FIAPPixorooWorkbookReading workbook;
    ImportSourceRow row;
    row.rowNumber = 2;
    row.rawValues = {u"-"_s, u"A Salon"_s, u"Street"_s, u"Dawn 1"_s, u"YES"_s};
    workbook.rows = {row};
    workbook.rowsRead = 1;
    const auto workbookResult = FIAPPixorooImport::analyse(u"Results.xlsx"_s, workbook, context.fetchSalons(),
                                                           context.fetchImages(), context.fetchEntries());
    ScriptedAlertPresenter alerts;
    alerts.answers = {0, 0, 0, 0};
    RecordingBusyIndicator busy;
    const BusyIndicator::Scope span(&busy, u"Importing…"_s);
    const FailingThreadStarts failing(firstFailing);
    EXPECT_TRUE(VelorineCSVImport::importReadyRecords(csvResult, context, alerts));
    EXPECT_TRUE(FIAPPixorooImport::importReadyRecords(workbookResult, context, alerts));
    ASSERT_EQ(alerts.requests.size(), 4);
    EXPECT_EQ(alerts.requests[1].message, u"Velorine CSV Import Complete"_s) << alerts.requests[1].informativeText.toStdString();
    EXPECT_EQ(alerts.requests[3].message, u"FIAP/Pixoroo Import Complete"_s) << alerts.requests[3].informativeText.toStdString();
    EXPECT_EQ(context.fetchEntries().size(), 4);
    asked = failing.asked();
}

// A restore staged over records: the staged file is read beside the safety backup. A staged file
// that no longer decodes gives the restore's error, leaves the records, and is set aside.
void restoreOverRecords(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    ASSERT_NO_FATAL_FAILURE(makeBackup(folders, u"BB"_s, folders.pendingPath()));
    {
        StoreError storeError;
        auto container = ModelContainer::open(folders.storePath(), &storeError);
        ASSERT_TRUE(container);
        const FailingThreadStarts failing(firstFailing);
        const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
        EXPECT_FALSE(error) << error->description().toStdString();
        EXPECT_EQ(contentsOf(container->mainContext()), expectedContents(u"BB"_s));
        EXPECT_FALSE(QFile::exists(folders.pendingPath()));
        asked = failing.asked();
    }
    ASSERT_NO_FATAL_FAILURE(makeBackup(folders, u"CCC"_s, folders.pendingPath()));
    ASSERT_NO_FATAL_FAILURE(damagePhotograph(folders.pendingPath()));
    {
        StoreError storeError;
        auto container = ModelContainer::open(folders.storePath(), &storeError);
        ASSERT_TRUE(container);
        const FailingThreadStarts failing(firstFailing);
        const auto error = SalonDatabaseBackupManager::applyPendingRestoreIfNeeded(*container);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), BackupError::Kind::restoreSetAside) << error->description().toStdString();
        EXPECT_TRUE(error->description().contains(u"is not valid Base64"_s)) << error->description().toStdString();
        EXPECT_EQ(contentsOf(container->mainContext()), expectedContents(u"BB"_s));
        EXPECT_FALSE(QFile::exists(folders.pendingPath()));
    }
}

// The photographs of a restore, read from the backup again and decoded ahead of the one asked for.
void readPhotographsAhead(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    const QString path = folders.scratch(u"B.velorinebackup"_s);
    ASSERT_NO_FATAL_FAILURE(makeBackup(folders, u"B"_s, path));
    BackupError error = BackupError::invalidBackup();
    const auto document = BackupDecoder(BackupDecoder::Thumbnails::deferred).decodeFile(path, &error);
    ASSERT_TRUE(document) << error.description().toStdString();
    ASSERT_TRUE(document->deferredThumbnail);
    const FailingThreadStarts failing(firstFailing);
    for (qsizetype index = 0; index < document->images.size(); ++index) {
        SCOPED_TRACE(index);
        std::optional<BackupError> failure;
        const std::optional<QByteArray> bytes = document->deferredThumbnail(index, failure);
        EXPECT_FALSE(failure);
        EXPECT_EQ(bytes, std::optional(photograph(quint32(10 + index))));
        // The checksum, when a thread worked it out, is the photograph's.
        const QByteArray sha256 = document->deferredThumbnailSha256(index);
        if (!sha256.isEmpty()) {
            EXPECT_EQ(sha256, Sha256::hash(bytes.value_or(QByteArray())));
        }
    }
    asked = failing.asked();
}

// A removed file let go of behind its remover.
void releaseARemovedFile(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    const QString path = folders.scratch(u"removed.bin"_s);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(photograph(1));
    }
    // A release thread still running from before would take this file without a start.
    DeferredRelease::waitForReleases();
    const FailingThreadStarts failing(firstFailing);
    {
        const DeferredRelease release(path);
        ASSERT_TRUE(QFile::remove(path));
        EXPECT_EQ(descriptorsReferringTo(path), 1);
    }
    DeferredRelease::waitForReleases();
    EXPECT_EQ(descriptorsReferringTo(path), 0);
    asked = failing.asked();
}

bool waitUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(30000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// The Distinctions summary made ahead of a career: the same figures as made over the records, its
// FIAP records naming the records themselves.
void makeTheDistinctionsSummaryAhead(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    auto container = ModelContainer::open(folders.scratch(u"VelorineV2.store"_s), nullptr);
    ASSERT_TRUE(container);
    const auto restored = SalonDatabaseBackupManager::restore(CareerGenerator::generate({.entries = 3000, .seed = 4}),
                                                              container->mainContext());
    ASSERT_FALSE(restored) << restored->description().toStdString();
    container->mainContext().loadAllEntries();
    DistinctionsSummaryAhead ahead(container.get(), nullptr);
    {
        const FailingThreadStarts failing(firstFailing);
        ahead.prepare();
        ASSERT_TRUE(waitUntil([&] { return !ahead.isPreparing(); }));
        asked = failing.asked();
    }
    const DistinctionsSummaryAhead::Records records = DistinctionsSummaryAhead::currentRecords(container.get(), nullptr);
    const DistinctionsSummary here = DistinctionsSummary::make(records.input);
    const std::optional<DistinctionsSummary> made = ahead.take(records);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->statusTexts, here.statusTexts);
    EXPECT_EQ(made->figureTexts, here.figureTexts);
    const QList<FIAPResultRecord> &counted = made->fiapEvaluation->evaluated.status.records;
    ASSERT_EQ(counted.size(), here.fiapEvaluation->evaluated.status.records.size());
    ASSERT_FALSE(counted.isEmpty());
    for (qsizetype index = 0; index < counted.size(); ++index)
        ASSERT_EQ(counted[index].entry, here.fiapEvaluation->evaluated.status.records[index].entry);
}

// The photographs of two stored images read apart from the records for the thumbnail cache, one
// after the other, and drawn by its decoder.
void readPhotographsForTheDecoder(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    const QSize sizes[] = {QSize(40, 30), QSize(30, 40)};
    {
        StoreError error;
        auto container = ModelContainer::open(folders.storePath(), &error);
        ASSERT_TRUE(container) << error.description().toStdString();
        for (int i = 0; i < 2; ++i) {
            QImage picture(sizes[i], QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QByteArray png;
            QBuffer buffer(&png);
            ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
            ASSERT_TRUE(picture.save(&buffer, "PNG"));
            container->mainContext().insert(
                ImageModel::create({.id = u"IMG-%1"_s.arg(i), .title = u"Dawn"_s, .thumbnailData = png}));
        }
        ASSERT_FALSE(container->mainContext().save());
    }
    StoreError error;
    auto container = ModelContainer::open(folders.storePath(), &error);
    ASSERT_TRUE(container) << error.description().toStdString();
    ModelContext &context = container->mainContext();
    const FailingThreadStarts failing(firstFailing);
    ThumbnailCache cache;
    QStringList drawn;
    QObject::connect(&cache, &ThumbnailCache::drawn, &cache, [&](const QString &key) { drawn.append(key); });
    const QList<ImageModel *> images = context.fetchImages();
    for (const ImageModel *image : images) {
        EXPECT_TRUE(cache.thumbnailReadApart(image->id(), QSize(20, 20), ThumbnailDecoder::Fit::fit,
                                             context.photographReading(image))
                        .pending);
    }
    ASSERT_TRUE(waitUntil([&] { return drawn.size() == 2; }));
    EXPECT_EQ(drawn, (QStringList{u"IMG-0"_s, u"IMG-1"_s}));
    for (int i = 0; i < 2; ++i) {
        const auto thumbnail = cache.cached(images.at(i)->id(), QSize(20, 20), ThumbnailDecoder::Fit::fit);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->picture.size(), sizes[i].scaled(QSize(20, 20), Qt::KeepAspectRatio));
        // Read apart from the records: nothing was kept in them.
        EXPECT_FALSE(images.at(i)->isThumbnailLoaded());
    }
    asked = failing.asked();
}

// The application's start over records with a restore staged: every thread of the start, the
// restore's among them.
void startTheApplication(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    ASSERT_NO_FATAL_FAILURE(makeStore(folders, u"A"_s));
    ASSERT_NO_FATAL_FAILURE(makeBackup(folders, u"BB"_s, folders.pendingPath()));
    const FailingThreadStarts failing(firstFailing);
    VelorineApplication velorine;
    ASSERT_TRUE(velorine.start());
    ASSERT_TRUE(velorine.mainWindow());
    ModelContext &context = velorine.services().container->mainContext();
    ASSERT_TRUE(waitUntil([&] { return context.hasLoadedAllEntries(); }));
    EXPECT_EQ(contentsOf(context), expectedContents(u"BB"_s));
    EXPECT_FALSE(QFile::exists(folders.pendingPath()));
    asked = failing.asked();
}

// The three application documents of a small career, each written through its workspace with a
// window's feedback: the GPU Crown workbook, the BPE Crown application and the FIAP dossier.
void writeTheApplicationDocuments(int firstFailing, QStringList &asked)
{
    ScenarioFolders folders;
    StoreError storeError;
    auto container = ModelContainer::open(folders.storePath(), &storeError);
    ASSERT_TRUE(container) << storeError.description().toStdString();
    const auto restored = SalonDatabaseBackupManager::restore(CareerGenerator::generate({.entries = 900, .seed = 11}),
                                                              container->mainContext());
    ASSERT_FALSE(restored) << restored->description().toStdString();
    UserDefaults defaults(folders.scratch(u"defaults.conf"_s));
    {
        using namespace PhotographerSettings;
        fullName.write(defaults, u"Ana Doe"_s);
        surname.write(defaults, u"Doe"_s);
        givenNames.write(defaults, u"Ana"_s);
        dateOfBirth.write(defaults, u"01/02/1980"_s);
        nationality.write(defaults, u"British"_s);
        federation.write(defaults, u"The Photographic Alliance"_s);
        address1.write(defaults, u"12 Riverside Road"_s);
        city.write(defaults, u"Norwich"_s);
        postcode.write(defaults, u"NR1 1XX"_s);
        email.write(defaults, u"ana@example.org"_s);
        fiapLifeCardNumber.write(defaults, u"LC-1"_s);
        fiapProfileNumber.write(defaults, u"FP-1"_s);
        fiapFormSex.write(defaults, u"Female"_s);
        fiapApplicationCountry.write(defaults, u"England"_s);
    }
    const QList<EntryModel *> entries = container->mainContext().fetchEntries();
    const QDateTime now(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);
    // The FIAP application of the first five works eligible for NFIAP.
    const FIAPStatus status = FIAPEngine::status(entries, FIAPDistinction::nfiap);
    const FIAPSubmissionPhotographSelection selection(
        FIAPDistinction::nfiap, *FIAPEngine::applicationWorkRequirement(FIAPDistinction::nfiap), status, defaults);
    QStringList chosen;
    for (const FIAPApplicationEligibleWork &work : selection.eligibleWorks().mid(0, 5))
        chosen.append(work.imageID);
    FIAPApplicationEvidenceReview review(FIAPDistinction::nfiap, status, chosen, defaults);
    ASSERT_TRUE(review.isEvidenceRequirementMet());
    const FIAPDossierStep step(review, defaults);
    const auto bpeSnapshot = BPEProgressCardModel(entries, defaults).makeApplicationSnapshot(now);
    ASSERT_TRUE(bpeSnapshot);

    ScriptedAlertPresenter alerts;
    ScriptedFilePanelPresenter panels;
    const QStringList paths{folders.scratch(u"GPU.xlsx"_s), folders.scratch(u"BPE.pdf"_s), folders.scratch(u"FIAP.xlsx"_s)};
    panels.saveAnswers = {paths[0], paths[1], paths[2]};
    RecordingBusyIndicator busy;
    const BusyIndicator::Scope span(&busy, u"Working…"_s);
    const FailingThreadStarts failing(firstFailing);
    const GPUWorkbookProductionOutcome gpu =
        GPUWorkbookProduction::run(GPUProgressCardModel(entries, defaults), panels, now, &busy);
    EXPECT_EQ(gpu.kind, GPUWorkbookProductionOutcome::Kind::saved) << gpu.message.toStdString();
    const BPEApplicationGenerationOutcome bpe = BPEApplicationGeneration::run(
        *bpeSnapshot, u"Ana"_s, u"Doe"_s, panels, BPECrownApplicationPDFGenerator::templateResourcePath(), &busy);
    EXPECT_EQ(bpe.kind, BPEApplicationGenerationOutcome::Kind::generated) << bpe.message.toStdString();
    const FIAPDossierGeneration::Outcome fiap =
        FIAPDossierGeneration::generateDossier(review, step, panels, alerts, now, &busy);
    EXPECT_EQ(fiap.kind, FIAPDossierGeneration::Outcome::Kind::generated) << fiap.errorMessage.toStdString();
    EXPECT_TRUE(alerts.requests.isEmpty());
    EXPECT_EQ(panels.savedFiles, paths);
    for (const QString &path : paths)
        EXPECT_GT(QFileInfo(path).size(), 0) << path.toStdString();
    asked = failing.asked();
}

struct ThreadStart {
    // The thread's name in the table of threads.
    const char *thread;
    // Runs the work that starts it, with the starts failing from `firstFailing` on, checks what
    // comes out, and gives the names of the starts asked for.
    void (*scenario)(int firstFailing, QStringList &asked);
    // The thread its owner asks for only once this one has started (none: asked for regardless):
    // when this one cannot start, the owner does the work of both on the calling thread.
    const char *askedOnlyAfter = nullptr;
};

void PrintTo(const ThreadStart &start, std::ostream *os)
{
    *os << start.thread;
}

const ThreadStart threadStarts[] = {
    {"store-check", openTheStore},          {"store-rows", openTheStore},
    {"store-values", openTheStore},         {"restore-read", restoreOverRecords},
    {"backup-sync", writeASafetyBackup},    {"hashing-write", writeASafetyBackup},
    {"backup-write", writeASafetyBackup},   {"backup-save", makeAManualBackup},
    {"restore-check", prepareARestore},
    {"csv-analysis", analyseImports},       {"xlsx-analysis", analyseImports},
    {"csv-commit", importRecords},          {"xlsx-commit", importRecords},
    {"file-read", decodeABackup},           {"file-hash", decodeABackup, "file-read"},
    {"photo-decode", readPhotographsAhead}, {"file-release", releaseARemovedFile},
    {"image-plugins", startTheApplication}, {"photo-read", readPhotographsForTheDecoder},
    {"gpu-workbook", writeTheApplicationDocuments}, {"bpe-application", writeTheApplicationDocuments},
    {"fiap-dossier", writeTheApplicationDocuments}, {"summary-ahead", makeTheDistinctionsSummaryAhead},
};

// The names in the table of threads of core/platform/README.md.
QSet<QString> threadTable()
{
    QFile readme(QStringLiteral(VELORINE_THREADS_TABLE));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    QSet<QString> names;
    const QRegularExpression row(u"^\\| `([a-z-]+)`"_s, QRegularExpression::MultilineOption);
    for (auto match = row.globalMatch(QString::fromUtf8(readme.readAll())); match.hasNext();)
        names.insert(match.next().captured(1));
    return names;
}

} // namespace scenarios

using scenarios::ThreadStart;

class ThreadStartFailing : public ::testing::TestWithParam<std::tuple<ThreadStart, int>>
{
};

} // namespace

TEST_P(ThreadStartFailing, TheWorkIsDoneAndItsErrorsComeOut)
{
    const auto [start, firstFailing] = GetParam();
    QStringList asked;
    start.scenario(firstFailing, asked);
    ASSERT_FALSE(HasFatalFailure());
    const QString thread = QString::fromLatin1(start.thread);
    // From the first start on, the work's first thread could not start.
    if (firstFailing == 1 && start.askedOnlyAfter) {
        EXPECT_TRUE(asked.contains(QString::fromLatin1(start.askedOnlyAfter)))
            << asked.join(u", "_s).toStdString();
        EXPECT_FALSE(asked.contains(thread)) << asked.join(u", "_s).toStdString();
    } else {
        EXPECT_TRUE(asked.contains(thread)) << asked.join(u", "_s).toStdString();
    }
    // Every thread the work asked for is one the table of threads names.
    const QSet<QString> table = scenarios::threadTable();
    for (const QString &name : asked)
        EXPECT_TRUE(table.contains(name)) << name.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryThread, ThreadStartFailing,
                         ::testing::Combine(::testing::ValuesIn(scenarios::threadStarts),
                                            ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<ThreadStart, int>> &info) {
                             std::string name = std::get<0>(info.param).thread;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name + "_failingFromStart" + std::to_string(std::get<1>(info.param));
                         });

// The scenarios above start every thread of the table, and only those.
TEST(ThreadStartFailing, TheScenariosCoverTheTableOfThreads)
{
    QSet<QString> covered;
    for (const ThreadStart &start : scenarios::threadStarts)
        covered.insert(QString::fromLatin1(start.thread));
    EXPECT_EQ(covered, scenarios::threadTable());
}
