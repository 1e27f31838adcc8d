#include "store/RecordStore.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/Sha256.h"
#include "platform/WorkerThread.h"
#include "store/SharedTexts.h"
#include "store/SqliteDatabase.h"
#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/StoreTransaction.h"
#include "store/StoreVfs.h"

const QString RecordStore::configurationName = QStringLiteral("VelorineV2");
const QString RecordStore::schemaVersion = QStringLiteral("1.1.0");

namespace {
// The version before each photograph carried its checksum; such a store is migrated on opening.
const QString photographChecksumsMissingVersion = QStringLiteral("1.0.0");
} // namespace

namespace {

const QString openingOperation = QStringLiteral("opening the database");
const QString readingOperation = QStringLiteral("reading the records");
const QString writingOperation = QStringLiteral("saving the records");

// The schema, version 1.1.0. Each record table keeps its rows in insertion order through the
// integer primary key; the id texts are unique per class. Thumbnails live in their own table so
// that loading the records never reads them, each with the SHA-256 of its bytes, so that a
// photograph damaged on disk is noticed before a backup copies it.
const char *const schemaSql = R"sql(
CREATE TABLE store_metadata (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE image (
    pk INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL,
    originalFilename TEXT NOT NULL,
    notes TEXT NOT NULL,
    dateAdded INTEGER
);
CREATE TABLE image_thumbnail (
    image_pk INTEGER PRIMARY KEY REFERENCES image(pk) ON DELETE CASCADE,
    data BLOB NOT NULL,
    sha256 BLOB
);
CREATE TABLE salon (
    pk INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL,
    countryValue TEXT NOT NULL,
    closingDate INTEGER,
    judgingDate INTEGER,
    resultsDate INTEGER,
    hasFIAPPatronage INTEGER NOT NULL,
    fiapReference TEXT NOT NULL,
    hasPSAPatronage INTEGER NOT NULL,
    psaReference TEXT NOT NULL,
    hasIAAPPatronage INTEGER NOT NULL,
    iaapReference TEXT NOT NULL,
    iaapTypeValue TEXT NOT NULL,
    hasGPUPatronage INTEGER NOT NULL,
    gpuReference TEXT NOT NULL,
    hasBPEPatronage INTEGER NOT NULL,
    bpeReference TEXT NOT NULL,
    hasUKICPGPatronage INTEGER NOT NULL,
    ukicpgReference TEXT NOT NULL,
    notes TEXT NOT NULL
);
CREATE TABLE entry (
    pk INTEGER PRIMARY KEY,
    id TEXT NOT NULL UNIQUE,
    submittedTitle TEXT NOT NULL,
    entryClassValue TEXT NOT NULL,
    customEntryClass TEXT NOT NULL,
    psaDivisionValue TEXT NOT NULL,
    psaStarPathValue TEXT NOT NULL,
    score INTEGER,
    statusValue TEXT NOT NULL,
    imageTypeValue TEXT NOT NULL,
    entryDate INTEGER,
    notes TEXT NOT NULL,
    image_pk INTEGER REFERENCES image(pk) ON DELETE CASCADE,
    salon_pk INTEGER REFERENCES salon(pk) ON DELETE CASCADE
);
)sql";

// The store's own indexes, as SQLite keeps their definitions. A file whose indexes differ was
// changed by another program; its indexes may no longer match their tables, so it gets the full
// check on opening.
const char *const indexSql[] = {
    "CREATE INDEX entry_image ON entry(image_pk)",
    "CREATE INDEX entry_salon ON entry(salon_pk)",
};

// A write that finds no row would lose the change silently, or mean that the row now holds
// another record: report it instead.
void requireUpdatedRow(sqlite3 *database)
{
    if (sqlite3_changes(database) != 1)
        throw StoreError(StoreError::Kind::other, writingOperation,
                         QStringLiteral("a changed record is no longer in the database file"));
}

// Throws the failure of work done beside the caller as a store error: a StoreError as it is,
// anything else (memory that ran out) as a failure of `operation`.
[[noreturn]] void rethrowAsStoreError(const std::exception_ptr &failure, const QString &operation)
{
    try {
        std::rethrow_exception(failure);
    } catch (const StoreError &) {
        throw;
    } catch (...) {
        throw StoreError(StoreError::Kind::other, operation, failureDescription(std::current_exception()));
    }
}

void bindLink(SqliteStatement &statement, int index, qint64 row)
{
    if (row > 0)
        statement.bind(index, row);
    else
        statement.bindNull(index);
}

} // namespace

struct RecordStore::Statements {
    std::unique_ptr<SqliteStatement> insertImage, updateImage, deleteImage;
    std::unique_ptr<SqliteStatement> insertSalon, updateSalon, deleteSalon;
    std::unique_ptr<SqliteStatement> insertEntry, updateEntry, detachEntry, deleteEntry;
    std::unique_ptr<SqliteStatement> readThumbnail, writeThumbnail, deleteThumbnail, compareThumbnail;
    // The entries of one image or salon: read for each list a window shows before every entry is.
    std::unique_ptr<SqliteStatement> entriesOfImage, entriesOfSalon;
    // Photographs read while the main connection is held on the file as it was by a read
    // transaction (a context reading its records): a connection that sees the file as it is now.
    std::unique_ptr<SqliteDatabase> currentReader;
    std::unique_ptr<SqliteStatement> readCurrentThumbnail;
    std::unique_ptr<SqliteStatement> largePhotographs, currentLargePhotographs;
    std::unique_ptr<SqliteStatement> hasThumbnail, currentHasThumbnail;
};

// The integrity check of an opened file, run on its own read-only connection and thread. Its
// destructor waits for the thread, so that it never outlives the store. Without a thread to spare
// the check is run before the constructor returns; its verdict is given by finish() all the same.
class RecordStore::OpeningCheck
{
public:
    OpeningCheck(std::unique_ptr<SqliteDatabase> reader, IntegrityCheck check)
        : m_reader(std::move(reader)), m_thread("store-check", [this, check] {
              // The reading connection is closed on the thread that used it.
              const auto close = qScopeGuard([this] { m_reader.reset(); });
              runIntegrityCheck(*m_reader, check);
          })
    {
    }

    // Waits for the verdict; throws the check's failure.
    void finish() { m_thread.join(); }

private:
    std::unique_ptr<SqliteDatabase> m_reader;
    // Declared last: the thread ends before the connection it reads through goes.
    WorkerThread m_thread;
};

namespace {

std::mutex &photographReadWatcherMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void()> &photographReadWatcher()
{
    static std::function<void()> watcher;
    return watcher;
}

// Tells the tests' watcher, if any, that a photograph is being read on this thread.
void notePhotographRead()
{
    const std::lock_guard lock(photographReadWatcherMutex());
    if (photographReadWatcher())
        photographReadWatcher()();
}

} // namespace

// The photographs being read through photographReading() on other threads: a write that needs the
// file to itself shuts the gate and waits until none runs; the store's end shuts it for good.
struct RecordStore::PhotographReadings {
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    bool shut = false;
    bool closed = false;

    // Waits until none runs, the gate shut behind them.
    void shutAndWait(bool forGood)
    {
        std::unique_lock lock(mutex);
        shut = true;
        closed = closed || forGood;
        // Those waiting at the gate give up when it shuts for good.
        changed.notify_all();
        changed.wait(lock, [this] { return running == 0; });
    }
    void open()
    {
        {
            const std::lock_guard lock(mutex);
            shut = false;
        }
        changed.notify_all();
    }
};

// The distinct entry values read on a connection and thread of their own.
struct RecordStore::EntryFieldValuesRead {
    StoredEntryFieldValues values;
    // Declared last: the thread ends before the values it fills go.
    std::optional<WorkerThread> thread;
};

RecordStore::RecordStore(const QString &path, std::optional<QString> readOnlyReason)
    : m_path(path), m_readOnlyReason(std::move(readOnlyReason)), m_readerMode(SqliteDatabase::Mode::readOnly),
      m_statements(std::make_unique<Statements>()),
      m_photographReadings(std::make_shared<PhotographReadings>())
{
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        throw StoreError(StoreError::Kind::cannotOpen, openingOperation,
                         QStringLiteral("the path is not a file"));
    const bool existed = file.exists();
    // The marker of a run that never closed the store: it may have stopped in the middle of a
    // write (killed, or the computer lost power), so this opening checks everything.
    const QString marker = openMarkerPath(path);
    const bool closedCleanly = !QFileInfo::exists(marker);
    if (m_readOnlyReason) {
        openReadOnly(path, closedCleanly);
        return;
    }
    if (!existed && !QDir().mkpath(file.absolutePath()))
        throw StoreError(StoreError::Kind::cannotOpen, openingOperation,
                         QStringLiteral("its folder could not be created"));

    // Identify an existing file through a read-only connection first: nothing may be written to
    // a file that is not ours, not even by a checkpoint when the connection closes. A file that
    // holds no table at all (an empty file, or one left by a first start that was interrupted
    // before its schema was written) holds no records and is set up anew.
    bool isNew = !existed;
    QString version = schemaVersion;
    if (existed) {
        rollBackInterruptedWrite(path);
        auto reader = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Mode::readOnly);
        const qint64 tables =
            reader->queryText("SELECT count(*) FROM sqlite_schema", openingOperation).toLongLong();
        isNew = tables == 0;
        if (!isNew) {
            m_openingCheck = closedCleanly ? IntegrityCheck::quick : IntegrityCheck::full;
            version = verifyExistingStore(*reader, m_openingCheck);
            // A file in WAL mode can be read by the records' connection while the check reads it
            // too. Any other file is switched to WAL below, which waits for every reader: it is
            // checked first.
            if (reader->queryText("PRAGMA journal_mode", openingOperation) == u"wal")
                m_openingCheckRun = std::make_unique<OpeningCheck>(std::move(reader), m_openingCheck);
            else
                runIntegrityCheck(*reader, m_openingCheck);
        }
    }

    if (isNew)
        createStoreFile(path);
    m_database = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Mode::readWrite);
    // The last connection to close a file in WAL mode copies the log into the file and deletes the
    // log. Until the check running beside the loading has passed, this one closes without doing
    // so, so that a file refused by the check keeps its bytes and its log as they were.
    if (m_openingCheckRun)
        setCheckpointOnClose(false);
    m_database->execute("PRAGMA journal_mode = WAL", openingOperation);
    if (version == photographChecksumsMissingVersion) {
        finishOpeningCheck();
        addPhotographChecksums();
    }
    // Creating an empty file is atomic: it either exists or it does not. One left by a run that
    // did not close the store stays until this run closes it. A marker that cannot be created
    // (a folder that cannot be written) costs only the full check after a crash.
    if (closedCleanly) {
        QFile created(marker);
        m_createdMarker = created.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    }
}

void RecordStore::openReadOnly(const QString &path, bool closedCleanly)
{
    if (!QFileInfo::exists(path))
        throw StoreError(StoreError::Kind::cannotOpen, openingOperation,
                         QStringLiteral("there is no database yet, and none can be created now"));
    // A write that never finished must be undone before the file can be read, which writes it.
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (journal.exists() && journal.size() > 0)
        throw StoreError(StoreError::Kind::cannotOpen, openingOperation,
                         QStringLiteral("a write that was interrupted must be undone first, which needs the "
                                        "file to be written"));
    // A write-ahead log that holds changes is read with the file, through the log's index beside
    // it. Without such a log the file alone holds every record: it is read as a file nobody
    // writes, which creates nothing beside it (on a read-only disk nothing can be created, on a
    // full one nothing should be).
    const QFileInfo log(path + QStringLiteral("-wal"));
    m_readerMode = log.exists() && log.size() > 0 ? SqliteDatabase::Mode::readOnly : SqliteDatabase::Mode::immutable;
    auto reader = std::make_unique<SqliteDatabase>(path, m_readerMode);
    if (reader->queryText("SELECT count(*) FROM sqlite_schema", openingOperation).toLongLong() == 0)
        throw StoreError(StoreError::Kind::cannotOpen, openingOperation,
                         QStringLiteral("the database holds nothing yet and cannot be set up now"));
    m_openingCheck = closedCleanly ? IntegrityCheck::quick : IntegrityCheck::full;
    if (verifyExistingStore(*reader, m_openingCheck) == photographChecksumsMissingVersion)
        throw StoreError(StoreError::Kind::cannotOpen, openingOperation,
                         QStringLiteral("the database must be updated for this version of Velorine, which "
                                        "needs the file to be written"));
    // The check runs beside the loading, on its own connection, as for a store that can be written.
    m_openingCheckRun = std::make_unique<OpeningCheck>(std::move(reader), m_openingCheck);
    m_database = std::make_unique<SqliteDatabase>(path, m_readerMode);
    setCheckpointOnClose(false);
}

void RecordStore::requireWritable(const QString &operation) const
{
    if (m_readOnlyReason)
        throw StoreError(StoreError::Kind::readOnly, operation, *m_readOnlyReason);
}

void RecordStore::rollBackInterruptedWrite(const QString &path)
{
    // A write through a rollback journal that never finished (see BulkWriteScope) left its
    // journal beside the file. A read-only connection cannot put the file back as it was before
    // that write; SQLite does so on the first read of a connection that may write, and changes
    // nothing else.
    const QFileInfo journal(path + QStringLiteral("-journal"));
    if (!journal.exists() || journal.size() == 0)
        return;
    SqliteDatabase database(path, SqliteDatabase::Mode::readWrite);
    database.queryText("SELECT count(*) FROM sqlite_schema", openingOperation);
}

RecordStore::BulkWriteScope::BulkWriteScope(RecordStore &store) : m_store(store)
{
    m_store.requireWritable(writingOperation);
    // Nothing is written before the file has passed the check begun when it was opened, and
    // the switch of journal below needs the file to itself: a read begun apart ends first.
    m_store.finishOpeningCheck();
    m_store.m_entryFieldValuesRead.reset();
    m_store.m_photographReadings->shutAndWait(false);
    auto reopenOnFailure = qScopeGuard([this] { m_store.m_photographReadings->open(); });
    // The indexes of the records are filled in the order of their ids, not of the file: with
    // SQLite's default cache of 2 MB their pages would be written out and read back again and
    // again. 16 MB holds them for a career of 50,000 entries.
    m_cacheSize = m_store.m_database->queryText("PRAGMA cache_size", writingOperation);
    m_store.m_database->execute("PRAGMA cache_size = -16384", writingOperation);
    // A restore over a full store frees the pages of every photograph it replaces; zeroing each
    // (SQLite's secure deletion, on by default here) would copy it into the journal and write it
    // again before the new photographs take it. The records replaced are kept in the verified
    // safety backup made before the restore, and the restore's own records take the freed pages
    // first.
    m_secureDelete = m_store.m_database->queryText("PRAGMA secure_delete", writingOperation);
    m_store.m_database->execute("PRAGMA secure_delete = FAST", writingOperation);
    // Pages this connection read before another one (another copy of the application) wrote may
    // still be in its cache. Through the log, the next read would notice the other's writes and
    // drop them; a switch to the journal copies those writes into the file without a read, after
    // which the journal would take the old pages for current ones, and a write would put them back
    // over the other's rows. A read first brings the cache up to date.
    m_store.m_database->queryText("SELECT count(*) FROM store_metadata", writingOperation);
    // The switch needs the file to itself; while another connection has it open the log stays,
    // at once rather than after waiting for that connection.
    try {
        m_switched = m_store.m_database->queryTextWithoutWaiting("PRAGMA journal_mode = DELETE", writingOperation)
                     == u"delete";
    } catch (const StoreError &) {
        m_switched = false;
    }
    // Through the journal the file's pages are written once, in runs: the file layer gathers
    // each run into large writes. The log's frames are not gathered.
    if (m_switched)
        m_combining = StoreVfs::combineWrites(m_store.m_database->handle(), true);
    reopenOnFailure.dismiss();
}

RecordStore::BulkWriteScope::~BulkWriteScope()
{
    // Photographs are read again once the log is back (or the switch failed), not before.
    const auto reopen = qScopeGuard([this] { m_store.m_photographReadings->open(); });
    // What is gathered was sent on when the transaction ended; the buffer goes.
    if (m_combining)
        StoreVfs::combineWrites(m_store.m_database->handle(), false);
    try {
        m_store.m_database->execute(("PRAGMA cache_size = " + m_cacheSize.toUtf8()).constData(), writingOperation);
        m_store.m_database->execute(("PRAGMA secure_delete = " + m_secureDelete.toUtf8()).constData(), writingOperation);
    } catch (const StoreError &) {
        // Only the memory the connection may keep, and the zeroing of later deletions, are at
        // stake.
    }
    if (!m_switched)
        return;
    try {
        m_store.m_database->execute("PRAGMA journal_mode = WAL", writingOperation);
    } catch (const StoreError &) {
        // The file stays usable with its journal; the next opening switches it to the log.
    }
}

QString RecordStore::openMarkerPath(const QString &storePath)
{
    return storePath + QStringLiteral("-open");
}

void RecordStore::finishOpeningCheck()
{
    if (m_openingCheckRun) {
        const std::unique_ptr<OpeningCheck> run = std::move(m_openingCheckRun);
        try {
            run->finish();
        } catch (const StoreError &failure) {
            m_openingCheckFailure = failure;
        } catch (...) {
            m_openingCheckFailure = StoreError(StoreError::Kind::other, openingOperation,
                                               failureDescription(std::current_exception()));
        }
        if (!m_openingCheckFailure && !m_readOnlyReason)
            setCheckpointOnClose(true);
    }
    // The verdict stands for as long as the store is open: nothing is ever written to a file
    // that failed its check. A marker left by an earlier run stays (the next opening checks the
    // file in full again); one made by this opening goes.
    if (m_openingCheckFailure)
        throw *m_openingCheckFailure;
}

void RecordStore::setCheckpointOnClose(bool checkpoint)
{
    // Setting a flag of the connection cannot fail on an open connection.
    sqlite3_db_config(m_database->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
}

void RecordStore::checkIntegrity()
{
    // On a read-only connection of its own, which reads the file ahead (StoreVfs) and sees
    // everything committed.
    SqliteDatabase reader(m_path, m_readerMode);
    runIntegrityCheck(reader, IntegrityCheck::full);
}

void RecordStore::addPhotographChecksums()
{
    const QString operation = QStringLiteral("updating the database to this version");
    StoreTransaction transaction(*m_database, operation);
    m_database->execute("ALTER TABLE image_thumbnail ADD COLUMN sha256 BLOB", operation);
    SqliteStatement read(m_database->handle(), "SELECT image_pk, data FROM image_thumbnail", operation);
    SqliteStatement write(m_database->handle(), "UPDATE image_thumbnail SET sha256 = ?2 WHERE image_pk = ?1",
                          operation);
    // One photograph in memory at a time.
    while (read.step()) {
        write.bind(1, read.integer(0));
        write.bindBlob(2, Sha256::hash(read.blob(1)));
        write.run();
    }
    SqliteStatement version(m_database->handle(), "UPDATE store_metadata SET value = ?1 WHERE key = 'schemaVersion'",
                            operation);
    version.bind(1, schemaVersion);
    version.run();
    transaction.commit();
}

RecordStore::~RecordStore()
{
    // A check or read still running ends first. A check that passed lets the connection copy the
    // log into the file and delete it as it closes, as it does once the check's verdict was taken
    // (an end before the first window was painted, or by exit() from anywhere, does not take it);
    // a check that failed leaves the file and its log as they were. Statements go before the
    // connection; once it is closed the store is at rest.
    try {
        finishOpeningCheck();
    } catch (const StoreError &) {
        // Kept in m_openingCheckFailure: the marker stays for the next opening's full check.
    }
    m_entryFieldValuesRead.reset();
    m_photographReadings->shutAndWait(true);
    m_statements.reset();
    m_database.reset();
    if (!m_readOnlyReason && (!m_openingCheckFailure || m_createdMarker))
        QFile::remove(openMarkerPath(m_path));
}

void RecordStore::createStoreFile(const QString &path)
{
    // The new store is built under a temporary name and renamed into place once its schema is
    // complete, so that a start interrupted half-way never leaves a file that later starts refuse.
    const QString operation = QStringLiteral("creating the database");
    const QString building = path + QStringLiteral(".new");
    for (const QString &leftover : {building, building + QStringLiteral("-wal"), building + QStringLiteral("-shm"),
                                    building + QStringLiteral("-journal")})
        QFile::remove(leftover);
    {
        SqliteDatabase database(building, SqliteDatabase::Mode::readWriteCreate);
        StoreTransaction transaction(database, operation);
        database.execute(schemaSql, operation);
        for (const char *index : indexSql)
            database.execute(index, operation);
        SqliteStatement metadata(database.handle(), "INSERT INTO store_metadata (key, value) VALUES (?1, ?2)",
                                 operation);
        const std::pair<QString, QString> values[] = {
            {QStringLiteral("configurationName"), configurationName},
            {QStringLiteral("schemaVersion"), schemaVersion},
            {QStringLiteral("entityTypes"), QStringLiteral("ImageModel,SalonModel,EntryModel")},
        };
        for (const auto &[key, value] : values) {
            metadata.bind(1, key);
            metadata.bind(2, value);
            metadata.run();
        }
        transaction.commit();
        // The file goes into place already in WAL mode: switching it there later writes through a
        // rollback journal, and a start killed at that moment would leave a hot journal that the
        // read-only check of the next start cannot roll back.
        database.execute("PRAGMA journal_mode = WAL", operation);
    }
    // A table-less file being replaced may have journal files of its own; they describe nothing.
    for (const QString &leftover : {path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
        QFile::remove(leftover);
    if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(building);
        throw StoreError(StoreError::Kind::cannotOpen, operation, reason);
    }
}

QString RecordStore::verifyExistingStore(SqliteDatabase &database, IntegrityCheck &check)
{
    const QString hasMetadata = database.queryText(
        "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'store_metadata'",
        openingOperation);
    if (hasMetadata != u"1")
        throw StoreError(StoreError::Kind::notAStore, openingOperation);

    SqliteStatement read(database.handle(), "SELECT value FROM store_metadata WHERE key = ?1",
                         openingOperation);
    read.bind(1, QStringLiteral("configurationName"));
    const QString name = read.step() ? read.text(0) : QString();
    read.reset();
    if (name != configurationName)
        throw StoreError(StoreError::Kind::notAStore, openingOperation);
    read.bind(1, QStringLiteral("schemaVersion"));
    const QString version = read.step() ? read.text(0) : QString();
    read.reset();
    if (version != schemaVersion && version != photographChecksumsMissingVersion)
        throw StoreError(StoreError::Kind::unsupportedVersion, openingOperation,
                         version.isEmpty() ? QStringLiteral("(none)") : version);

    if (!hasOwnIndexes(database))
        check = IntegrityCheck::full;
    return version;
}

bool RecordStore::hasOwnIndexes(SqliteDatabase &database)
{
    SqliteStatement read(database.handle(),
                         "SELECT sql FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL ORDER BY name",
                         openingOperation);
    for (const char *expected : indexSql) {
        if (!read.step() || read.textBytes(0) != std::string_view(expected))
            return false;
    }
    return !read.step();
}

void RecordStore::runIntegrityCheck(SqliteDatabase &database, IntegrityCheck check)
{
    // The full check looks up every row's entries in each index of its table, in the order of
    // the table: with SQLite's default cache of 2 MB the pages of the id indexes would be read
    // again and again. 8 MB holds them for a career of 50,000 entries; a larger cache only fills
    // with pages of photographs read once.
    if (check == IntegrityCheck::full)
        database.execute("PRAGMA cache_size = -8192", openingOperation);
    // The quick check reads each page once: it uses the pages where the file layer holds them
    // (StoreVfs lends them; the file is not mapped), without copying each into SQLite's cache.
    // The full check reads the pages of the indexes again and again, and keeps its cache.
    // A page it reads that the file layer cannot lend goes through SQLite's cache, and is not
    // read again: a cache of a few pages is enough, where the default 2 MB would only be
    // allocated (and its memory faulted in) page by page.
    else {
        database.execute("PRAGMA mmap_size = 4611686018427387904", openingOperation);
        database.execute("PRAGMA cache_size = 16", openingOperation);
    }
    SqliteStatement run(database.handle(),
                        check == IntegrityCheck::full ? "PRAGMA integrity_check(5)" : "PRAGMA quick_check(5)",
                        openingOperation);
    QStringList problems;
    while (run.step()) {
        const QString line = run.text(0);
        if (line != u"ok")
            problems.append(line);
    }
    if (!problems.isEmpty())
        throw StoreError(StoreError::Kind::integrityCheckFailed, openingOperation, problems.join(u"; "));
}

SqliteStatement &RecordStore::statement(std::unique_ptr<SqliteStatement> &slot, const char *sql,
                                        const QString &operation)
{
    if (!slot)
        slot = std::make_unique<SqliteStatement>(m_database->handle(), sql, operation);
    return *slot;
}

void RecordStore::loadImages(const std::function<void(qint64, ImageModel::Fields &&)> &receive)
{
    SqliteStatement query(m_database->handle(),
                          "SELECT pk, id, title, originalFilename, notes, dateAdded FROM image ORDER BY pk",
                          readingOperation);
    while (query.step()) {
        receive(query.integer(0), ImageModel::Fields{.id = query.text(1),
                                                     .title = query.text(2),
                                                     .originalFilename = query.text(3),
                                                     .thumbnailData = std::nullopt,
                                                     .notes = query.text(4),
                                                     .dateAdded = query.date(5)});
    }
}

void RecordStore::loadSalons(const std::function<void(qint64, SalonModel::Fields &&)> &receive)
{
    SqliteStatement query(m_database->handle(),
                          "SELECT pk, id, name, countryValue, closingDate, judgingDate, resultsDate, "
                          "hasFIAPPatronage, fiapReference, hasPSAPatronage, psaReference, hasIAAPPatronage, "
                          "iaapReference, iaapTypeValue, hasGPUPatronage, gpuReference, hasBPEPatronage, "
                          "bpeReference, hasUKICPGPatronage, ukicpgReference, notes FROM salon ORDER BY pk",
                          readingOperation);
    SharedTexts shared;
    while (query.step()) {
        receive(query.integer(0), SalonModel::Fields{.id = query.text(1),
                                                     .name = query.text(2),
                                                     .countryValue = shared.text(query.textBytes(3)),
                                                     .closingDate = query.optionalDate(4),
                                                     .judgingDate = query.optionalDate(5),
                                                     .resultsDate = query.optionalDate(6),
                                                     .hasFIAPPatronage = query.boolean(7),
                                                     .fiapReference = query.text(8),
                                                     .hasPSAPatronage = query.boolean(9),
                                                     .psaReference = query.text(10),
                                                     .hasIAAPPatronage = query.boolean(11),
                                                     .iaapReference = query.text(12),
                                                     .iaapTypeValue = shared.text(query.textBytes(13)),
                                                     .hasGPUPatronage = query.boolean(14),
                                                     .gpuReference = query.text(15),
                                                     .hasBPEPatronage = query.boolean(16),
                                                     .bpeReference = query.text(17),
                                                     .hasUKICPGPatronage = query.boolean(18),
                                                     .ukicpgReference = query.text(19),
                                                     .notes = query.text(20)});
    }
}

namespace {

// Image and salon rows read on one thread, handed to another in batches of this many rows: small
// enough that the records of the first are made while the next is read, large enough that the
// two threads rarely wait for the lock.
constexpr std::size_t rowsPerBatch = 256;

struct RecordRowsBatch {
    std::vector<std::pair<qint64, ImageModel::Fields>> images;
    std::vector<std::pair<qint64, SalonModel::Fields>> salons;
};

// Thrown into the reading thread's loop when the receiving thread has given up.
struct RecordRowsReadStopped {};

} // namespace

void RecordStore::loadImagesAndSalons(const std::function<void(qint64, ImageModel::Fields &&)> &receiveImage,
                                      const std::function<void(qint64, SalonModel::Fields &&)> &receiveSalon)
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<RecordRowsBatch> ready;
    bool finished = false;
    std::exception_ptr failure;
    std::atomic<bool> stop = false;

    const auto read = [&] {
        RecordRowsBatch batch;
        const auto send = [&] {
            if (stop)
                throw RecordRowsReadStopped();
            if (batch.images.empty() && batch.salons.empty())
                return;
            {
                const std::lock_guard lock(mutex);
                ready.push_back(std::move(batch));
            }
            changed.notify_one();
            batch = {};
        };
        try {
            loadImages([&](qint64 row, ImageModel::Fields &&fields) {
                batch.images.emplace_back(row, std::move(fields));
                if (batch.images.size() == rowsPerBatch)
                    send();
            });
            send();
            loadSalons([&](qint64 row, SalonModel::Fields &&fields) {
                batch.salons.emplace_back(row, std::move(fields));
                if (batch.salons.size() == rowsPerBatch)
                    send();
            });
            send();
        } catch (const RecordRowsReadStopped &) {
        } catch (...) {
            const std::lock_guard lock(mutex);
            failure = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex);
            finished = true;
        }
        changed.notify_one();
    };

    // Without a thread to spare, the rows are read here.
    WorkerThread reader("store-rows", read, [&] {
        loadImages(receiveImage);
        loadSalons(receiveSalon);
    });
    if (!reader.started()) {
        reader.join();
        return;
    }
    // However this ends (a receiver may throw), the reading thread is stopped and joined before
    // the connection is used again. The reading keeps its own failure.
    const auto stopReader = qScopeGuard([&] {
        stop = true;
        reader.wait();
    });
    for (;;) {
        RecordRowsBatch batch;
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return !ready.empty() || finished; });
            if (ready.empty())
                break;
            batch = std::move(ready.front());
            ready.pop_front();
        }
        for (auto &[row, fields] : batch.images)
            receiveImage(row, std::move(fields));
        for (auto &[row, fields] : batch.salons)
            receiveSalon(row, std::move(fields));
    }
    const std::lock_guard lock(mutex);
    if (failure)
        rethrowAsStoreError(failure, readingOperation);
}

namespace {

// Reads the entry rows of a query that selects the columns of entryColumns, in that order.
void readEntries(SqliteStatement &query, const RecordStore::EntryReceiver &receive)
{
    // Classes, divisions, paths, results and types repeat on every row: one string each.
    SharedTexts shared;
    while (query.step()) {
        receive(query.integer(0),
                EntryModel::Fields{.id = query.text(1),
                                   .submittedTitle = query.text(2),
                                   .entryClassValue = shared.text(query.textBytes(3)),
                                   .customEntryClass = shared.text(query.textBytes(4)),
                                   .psaDivisionValue = shared.text(query.textBytes(5)),
                                   .psaStarPathValue = shared.text(query.textBytes(6)),
                                   .score = query.optionalInteger(7),
                                   .statusValue = shared.text(query.textBytes(8)),
                                   .imageTypeValue = shared.text(query.textBytes(9)),
                                   .entryDate = query.date(10),
                                   .notes = query.text(11)},
                query.integer(12), query.integer(13));
    }
}

#define VELORINE_ENTRY_COLUMNS                                                                          \
    "SELECT pk, id, submittedTitle, entryClassValue, customEntryClass, psaDivisionValue, "               \
    "psaStarPathValue, score, statusValue, imageTypeValue, entryDate, notes, image_pk, salon_pk FROM entry "

} // namespace

void RecordStore::loadEntries(const EntryReceiver &receive)
{
    SqliteStatement query(m_database->handle(), VELORINE_ENTRY_COLUMNS "ORDER BY pk", readingOperation);
    readEntries(query, receive);
}

void RecordStore::loadEntriesOf(EntryOwner owner, qint64 ownerRow, const EntryReceiver &receive)
{
    // Prepared once: a list drawn for each salon row shown would otherwise compile the query each
    // time. It is reset however the reading ends, so that it never keeps the file between reads.
    SqliteStatement &query =
        owner == EntryOwner::image
            ? statement(m_statements->entriesOfImage, VELORINE_ENTRY_COLUMNS "WHERE image_pk = ?1 ORDER BY pk",
                        readingOperation)
            : statement(m_statements->entriesOfSalon, VELORINE_ENTRY_COLUMNS "WHERE salon_pk = ?1 ORDER BY pk",
                        readingOperation);
    const auto done = qScopeGuard([&query] { query.reset(); });
    query.bind(1, ownerRow);
    readEntries(query, receive);
}

#undef VELORINE_ENTRY_COLUMNS

StoredEntryFieldValues RecordStore::loadEntryFieldValues()
{
    if (std::optional<StoredEntryFieldValues> values = takeEntryFieldValuesReadApart())
        return std::move(*values);
    return readEntryFieldValues(*m_database);
}

void RecordStore::beginReadingEntryFieldValues()
{
    if (m_entryFieldValuesRead)
        return;
    // The connection is opened and closed on the thread that reads through it. Without a thread
    // to spare, the values are read on this connection when they are asked for.
    auto read = std::make_unique<EntryFieldValuesRead>();
    read->thread.emplace(
        "store-values",
        [values = &read->values, path = m_path, mode = m_readerMode] {
            SqliteDatabase reader(path, mode);
            // One pass reads each page once: a cache of a few pages is enough.
            reader.execute("PRAGMA cache_size = 16", readingOperation);
            *values = readEntryFieldValues(reader);
        },
        [] {});
    if (read->thread->started())
        m_entryFieldValuesRead = std::move(read);
}

std::optional<StoredEntryFieldValues> RecordStore::takeEntryFieldValuesReadApart()
{
    if (!m_entryFieldValuesRead)
        return std::nullopt;
    const std::unique_ptr<EntryFieldValuesRead> read = std::move(m_entryFieldValuesRead);
    try {
        read->thread->join();
    } catch (...) {
        rethrowAsStoreError(std::current_exception(), readingOperation);
    }
    return std::move(read->values);
}

namespace {

// The distinct values of one column, told apart by their bytes. A column holds a handful of
// values repeated on nearly every row: a row's value is most often one of the last few met,
// found by comparing bytes, and only a value never met before is decoded and added to a set.
class DistinctColumnBytes
{
public:
    // True the first time these bytes are met.
    bool isNew(std::string_view bytes)
    {
        const std::size_t slot =
            (bytes.size() * 31 + (bytes.empty() ? 0 : static_cast<unsigned char>(bytes.front()) * 7 +
                                                          static_cast<unsigned char>(bytes.back()))) %
            recentSlots;
        std::optional<std::string> &recent = m_recent[slot];
        if (recent && *recent == bytes)
            return false;
        bool added = false;
        if (m_met.find(bytes) == m_met.end()) {
            m_met.emplace(bytes);
            added = true;
        }
        // The slot's string keeps its room: assigning to it rarely allocates.
        if (recent)
            recent->assign(bytes);
        else
            recent.emplace(bytes);
        return added;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    static constexpr std::size_t recentSlots = 16;
    std::optional<std::string> m_recent[recentSlots];
    std::unordered_set<std::string, Hash, std::equal_to<>> m_met;
};

} // namespace

StoredEntryFieldValues RecordStore::readEntryFieldValues(SqliteDatabase &database)
{
    // One pass over the entries gathers every column's values: a pass per column would read the
    // whole table once for each. The values repeat on nearly every row, so each distinct value is
    // decoded and added once.
    StoredEntryFieldValues values;
    SqliteStatement query(database.handle(),
                          "SELECT entryClassValue, CASE WHEN entryClassValue = 'Other' THEN customEntryClass "
                          "ELSE '' END, psaDivisionValue, statusValue, imageTypeValue, score FROM entry",
                          readingOperation);
    SharedTexts shared;
    DistinctColumnBytes classes;
    DistinctColumnBytes divisions;
    DistinctColumnBytes statuses;
    DistinctColumnBytes imageTypes;
    // A class and its custom name as one key: the class's length, then both texts.
    std::string classKey;
    while (query.step()) {
        const std::string_view entryClass = query.textBytes(0);
        const std::string_view customClass = query.textBytes(1);
        const std::size_t classLength = entryClass.size();
        classKey.assign(reinterpret_cast<const char *>(&classLength), sizeof classLength);
        classKey.append(entryClass);
        classKey.append(customClass);
        if (classes.isNew(classKey))
            values.classes.insert({shared.text(entryClass), shared.text(customClass)});
        if (const std::string_view division = query.textBytes(2); divisions.isNew(division))
            values.psaDivisions.insert(shared.text(division));
        if (const std::string_view status = query.textBytes(3); statuses.isNew(status))
            values.statuses.insert(shared.text(status));
        if (const std::string_view type = query.textBytes(4); imageTypes.isNew(type))
            values.imageTypes.insert(shared.text(type));
        if (const std::optional<qint64> score = query.optionalInteger(5))
            values.scores.insert(*score);
        else
            values.anyAbsentScore = true;
    }
    return values;
}

void RecordStore::beginSnapshot(const QString &operation)
{
    m_database->execute("BEGIN", operation);
}

void RecordStore::endSnapshot(const QString &operation)
{
    // Closed however the end goes: a connection that stays keeps the file from being had alone.
    const auto closeCurrentReader = qScopeGuard([this] {
        m_statements->readCurrentThumbnail.reset();
        m_statements->currentReader.reset();
    });
    m_database->execute("COMMIT", operation);
}

std::optional<QByteArray> RecordStore::readThumbnail(qint64 imageRow, bool verify)
{
    const QString operation = QStringLiteral("reading a photograph");
    SqliteStatement *query =
        &currentStatement(m_statements->readThumbnail, m_statements->readCurrentThumbnail,
                          "SELECT data, sha256 FROM image_thumbnail WHERE image_pk = ?1", operation);
    query->bind(1, imageRow);
    std::optional<QByteArray> bytes;
    QByteArray checksum;
    if (query->step()) {
        notePhotographRead();
        bytes = query->blob(0);
        if (verify && !query->isNull(1))
            checksum = query->blob(1);
    }
    query->reset();
    if (bytes && verify && !checksum.isEmpty() && Sha256::hash(*bytes) != checksum)
        throw StoreError(StoreError::Kind::corrupt, operation,
                         QStringLiteral("its bytes no longer match the checksum stored with them"));
    return bytes;
}

bool RecordStore::hasThumbnail(qint64 imageRow)
{
    // The row's cell is found through the table's key; the photograph's own pages are not read.
    SqliteStatement &query = currentStatement(m_statements->hasThumbnail, m_statements->currentHasThumbnail,
                                              "SELECT 1 FROM image_thumbnail WHERE image_pk = ?1",
                                              QStringLiteral("reading a photograph"));
    query.bind(1, imageRow);
    const bool found = query.step();
    query.reset();
    return found;
}

std::function<std::optional<QByteArray>()> RecordStore::photographReading(qint64 imageRow, bool verify) const
{
    return [readings = m_photographReadings, path = m_path, mode = m_readerMode, imageRow,
            verify]() -> std::optional<QByteArray> {
        const QString operation = QStringLiteral("reading a photograph");
        {
            std::unique_lock lock(readings->mutex);
            readings->changed.wait(lock, [&] { return !readings->shut || readings->closed; });
            if (readings->closed) {
                if (verify)
                    throw StoreError(StoreError::Kind::cannotOpen, operation, QStringLiteral("the store was closed"));
                return std::nullopt;
            }
            ++readings->running;
        }
        const auto ended = qScopeGuard([&] {
            {
                const std::lock_guard lock(readings->mutex);
                --readings->running;
            }
            readings->changed.notify_all();
        });
        SqliteDatabase reader(path, mode);
        SqliteStatement query(reader.handle(), "SELECT data, sha256 FROM image_thumbnail WHERE image_pk = ?1",
                              operation);
        query.bind(1, imageRow);
        std::optional<QByteArray> bytes;
        QByteArray checksum;
        if (query.step()) {
            notePhotographRead();
            bytes = query.blob(0);
            if (verify && !query.isNull(1))
                checksum = query.blob(1);
        }
        if (bytes && !checksum.isEmpty() && Sha256::hash(*bytes) != checksum)
            throw StoreError(StoreError::Kind::corrupt, operation,
                             QStringLiteral("its bytes no longer match the checksum stored with them"));
        return bytes;
    };
}

void RecordStore::setPhotographReadWatcherForTesting(std::function<void()> watcher)
{
    const std::lock_guard lock(photographReadWatcherMutex());
    photographReadWatcher() = std::move(watcher);
}

QList<qint64> RecordStore::imagesWithPhotographLargerThan(qint64 bytes)
{
    // SQLite answers length() of a blob from its record's header, without the photograph's pages.
    SqliteStatement &query = currentStatement(
        m_statements->largePhotographs, m_statements->currentLargePhotographs,
        "SELECT image_pk FROM image_thumbnail WHERE length(data) > ?1 ORDER BY image_pk",
        QStringLiteral("reading the sizes of the photographs"));
    query.bind(1, bytes);
    QList<qint64> rows;
    while (query.step())
        rows.append(query.integer(0));
    query.reset();
    return rows;
}

SqliteStatement &RecordStore::currentStatement(std::unique_ptr<SqliteStatement> &slot,
                                               std::unique_ptr<SqliteStatement> &currentSlot, const char *sql,
                                               const QString &operation)
{
    // Photographs are read as the file holds them now, also while a read transaction (not one of
    // this store's writes) keeps the connection on the file as it was.
    if (sqlite3_get_autocommit(m_database->handle()) || m_database->inTransaction())
        return statement(slot, sql, operation);
    if (!m_statements->currentReader)
        m_statements->currentReader = std::make_unique<SqliteDatabase>(
            m_path, m_readOnlyReason ? m_readerMode : SqliteDatabase::Mode::readWrite);
    if (!currentSlot)
        currentSlot = std::make_unique<SqliteStatement>(m_statements->currentReader->handle(), sql, operation);
    return *currentSlot;
}

qint64 RecordStore::insertImage(const ImageModel &image)
{
    return insertImage(image, image.thumbnailData());
}

qint64 RecordStore::insertImage(const ImageModel &image, const std::optional<QByteArray> &photograph,
                                const QByteArray &sha256)
{
    SqliteStatement &insert = statement(m_statements->insertImage,
                                        "INSERT INTO image (id, title, originalFilename, notes, dateAdded) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5)",
                                        writingOperation);
    insert.bind(1, image.id());
    insert.bind(2, image.title());
    insert.bind(3, image.originalFilename());
    insert.bind(4, image.notes());
    insert.bind(5, image.dateAdded());
    insert.run();
    const qint64 row = sqlite3_last_insert_rowid(m_database->handle());
    if (photograph)
        writeThumbnail(row, photograph, sha256);
    return row;
}

void RecordStore::updateImage(qint64 row, const ImageModel &image)
{
    SqliteStatement &update =
        statement(m_statements->updateImage,
                  "UPDATE image SET id = ?2, title = ?3, originalFilename = ?4, notes = ?5, "
                  "dateAdded = ?6 WHERE pk = ?1 AND id = ?2",
                  writingOperation);
    update.bind(1, row);
    update.bind(2, image.id());
    update.bind(3, image.title());
    update.bind(4, image.originalFilename());
    update.bind(5, image.notes());
    update.bind(6, image.dateAdded());
    update.run();
    requireUpdatedRow(m_database->handle());
}

void RecordStore::writeThumbnail(qint64 imageRow, const std::optional<QByteArray> &bytes, const QByteArray &sha256)
{
    if (!bytes) {
        SqliteStatement &remove =
            statement(m_statements->deleteThumbnail, "DELETE FROM image_thumbnail WHERE image_pk = ?1",
                      writingOperation);
        remove.bind(1, imageRow);
        remove.run();
        return;
    }
    SqliteStatement &write = statement(
        m_statements->writeThumbnail,
        "INSERT OR REPLACE INTO image_thumbnail (image_pk, data, sha256) VALUES (?1, ?2, ?3)", writingOperation);
    // The photograph and its checksum outlive run(): SQLite reads both in place, no copy.
    const QByteArray checksum = sha256.isEmpty() ? Sha256::hash(*bytes) : sha256;
    write.bind(1, imageRow);
    write.bindBlobInPlace(2, *bytes);
    write.bindBlobInPlace(3, checksum);
    write.run();
}

bool RecordStore::holdsThumbnail(qint64 imageRow, const std::optional<QByteArray> &bytes, const QByteArray &sha256)
{
    SqliteStatement &read = statement(m_statements->compareThumbnail,
                                      "SELECT data, sha256 FROM image_thumbnail WHERE image_pk = ?1", writingOperation);
    read.bind(1, imageRow);
    bool same = false;
    if (!read.step()) {
        same = !bytes;
    } else if (bytes && !read.isNull(0) && !read.isNull(1)) {
        // The stored bytes are compared where SQLite holds them; the checksum beside them must be
        // the one a write would store.
        same = read.blobBytes(0) == std::string_view(bytes->constData(), size_t(bytes->size()));
        if (same) {
            const QByteArray checksum = sha256.isEmpty() ? Sha256::hash(*bytes) : sha256;
            same = read.blobBytes(1) == std::string_view(checksum.constData(), size_t(checksum.size()));
        }
    }
    read.reset();
    return same;
}

namespace {

void bindSalon(SqliteStatement &statement, const SalonModel &salon)
{
    statement.bind(2, salon.id());
    statement.bind(3, salon.name());
    statement.bind(4, salon.countryValue());
    statement.bind(5, salon.closingDate());
    statement.bind(6, salon.judgingDate());
    statement.bind(7, salon.resultsDate());
    statement.bind(8, salon.hasFIAPPatronage());
    statement.bind(9, salon.fiapReference());
    statement.bind(10, salon.hasPSAPatronage());
    statement.bind(11, salon.psaReference());
    statement.bind(12, salon.hasIAAPPatronage());
    statement.bind(13, salon.iaapReference());
    statement.bind(14, salon.iaapTypeValue());
    statement.bind(15, salon.hasGPUPatronage());
    statement.bind(16, salon.gpuReference());
    statement.bind(17, salon.hasBPEPatronage());
    statement.bind(18, salon.bpeReference());
    statement.bind(19, salon.hasUKICPGPatronage());
    statement.bind(20, salon.ukicpgReference());
    statement.bind(21, salon.notes());
}

void bindEntry(SqliteStatement &statement, const EntryModel &entry, qint64 imageRow, qint64 salonRow)
{
    statement.bind(2, entry.id());
    statement.bind(3, entry.submittedTitle());
    statement.bind(4, entry.entryClassValue());
    statement.bind(5, entry.customEntryClass());
    statement.bind(6, entry.psaDivisionValue());
    statement.bind(7, entry.psaStarPathValue());
    statement.bind(8, entry.score());
    statement.bind(9, entry.statusValue());
    statement.bind(10, entry.imageTypeValue());
    statement.bind(11, entry.entryDate());
    statement.bind(12, entry.notes());
    bindLink(statement, 13, imageRow);
    bindLink(statement, 14, salonRow);
}

} // namespace

qint64 RecordStore::insertSalon(const SalonModel &salon)
{
    // ?1 is the row, left to the database for a new record.
    SqliteStatement &insert = statement(
        m_statements->insertSalon,
        "INSERT INTO salon (pk, id, name, countryValue, closingDate, judgingDate, resultsDate, "
        "hasFIAPPatronage, "
        "fiapReference, hasPSAPatronage, psaReference, hasIAAPPatronage, iaapReference, iaapTypeValue, "
        "hasGPUPatronage, gpuReference, hasBPEPatronage, bpeReference, hasUKICPGPatronage, ukicpgReference, "
        "notes) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
        "?21)",
        writingOperation);
    insert.bindNull(1);
    bindSalon(insert, salon);
    insert.run();
    return sqlite3_last_insert_rowid(m_database->handle());
}

void RecordStore::updateSalon(qint64 row, const SalonModel &salon)
{
    SqliteStatement &update = statement(
        m_statements->updateSalon,
        "UPDATE salon SET id = ?2, name = ?3, countryValue = ?4, closingDate = ?5, judgingDate = ?6, "
        "resultsDate = ?7, hasFIAPPatronage = ?8, fiapReference = ?9, hasPSAPatronage = ?10, psaReference = "
        "?11, "
        "hasIAAPPatronage = ?12, iaapReference = ?13, iaapTypeValue = ?14, hasGPUPatronage = ?15, "
        "gpuReference = ?16, hasBPEPatronage = ?17, bpeReference = ?18, hasUKICPGPatronage = ?19, "
        "ukicpgReference = ?20, notes = ?21 WHERE pk = ?1 AND id = ?2",
        writingOperation);
    update.bind(1, row);
    bindSalon(update, salon);
    update.run();
    requireUpdatedRow(m_database->handle());
}

qint64 RecordStore::insertEntry(const EntryModel &entry, qint64 imageRow, qint64 salonRow)
{
    SqliteStatement &insert = statement(
        m_statements->insertEntry,
        "INSERT INTO entry (pk, id, submittedTitle, entryClassValue, customEntryClass, psaDivisionValue, "
        "psaStarPathValue, score, statusValue, imageTypeValue, entryDate, notes, image_pk, salon_pk) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
        writingOperation);
    insert.bindNull(1);
    bindEntry(insert, entry, imageRow, salonRow);
    insert.run();
    return sqlite3_last_insert_rowid(m_database->handle());
}

void RecordStore::updateEntry(qint64 row, const EntryModel &entry, qint64 imageRow, qint64 salonRow)
{
    SqliteStatement &update = statement(
        m_statements->updateEntry,
        "UPDATE entry SET id = ?2, submittedTitle = ?3, entryClassValue = ?4, customEntryClass = ?5, "
        "psaDivisionValue = ?6, psaStarPathValue = ?7, score = ?8, statusValue = ?9, imageTypeValue = ?10, "
        "entryDate = ?11, notes = ?12, image_pk = ?13, salon_pk = ?14 WHERE pk = ?1 AND id = ?2",
        writingOperation);
    update.bind(1, row);
    bindEntry(update, entry, imageRow, salonRow);
    update.run();
    requireUpdatedRow(m_database->handle());
}

void RecordStore::runOnAddressedRow(std::unique_ptr<SqliteStatement> &slot, const char *sql, qint64 row,
                                    const QString &id)
{
    SqliteStatement &write = statement(slot, sql, writingOperation);
    write.bind(1, row);
    write.bind(2, id);
    write.run();
    requireUpdatedRow(m_database->handle());
}

void RecordStore::detachEntry(qint64 row, const QString &id)
{
    runOnAddressedRow(m_statements->detachEntry,
                      "UPDATE entry SET image_pk = NULL, salon_pk = NULL WHERE pk = ?1 AND id = ?2", row, id);
}

void RecordStore::deleteImage(qint64 row, const QString &id)
{
    runOnAddressedRow(m_statements->deleteImage, "DELETE FROM image WHERE pk = ?1 AND id = ?2", row, id);
}

void RecordStore::deleteSalon(qint64 row, const QString &id)
{
    runOnAddressedRow(m_statements->deleteSalon, "DELETE FROM salon WHERE pk = ?1 AND id = ?2", row, id);
}

void RecordStore::deleteEntry(qint64 row, const QString &id)
{
    runOnAddressedRow(m_statements->deleteEntry, "DELETE FROM entry WHERE pk = ?1 AND id = ?2", row, id);
}

void RecordStore::deleteAllRows(const char *sql, qint64 expectedRows)
{
    m_database->execute(sql, writingOperation);
    if (sqlite3_changes64(m_database->handle()) != expectedRows)
        throw StoreError(StoreError::Kind::other, writingOperation,
                         QStringLiteral("the database file no longer holds exactly the records that were read"));
}

void RecordStore::deleteAllImages(qint64 expectedRows)
{
    deleteAllRows("DELETE FROM image", expectedRows);
}

void RecordStore::deleteAllSalons(qint64 expectedRows)
{
    deleteAllRows("DELETE FROM salon", expectedRows);
}

void RecordStore::deleteAllEntries(qint64 expectedRows)
{
    deleteAllRows("DELETE FROM entry", expectedRows);
}

StoreCounts RecordStore::counts()
{
    SqliteStatement query(m_database->handle(),
                          "SELECT (SELECT count(*) FROM image), (SELECT count(*) FROM salon), "
                          "(SELECT count(*) FROM entry)",
                          readingOperation);
    StoreCounts counts;
    if (query.step())
        counts = {query.integer(0), query.integer(1), query.integer(2)};
    return counts;
}
