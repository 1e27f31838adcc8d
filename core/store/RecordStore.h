#pragma once

// The SQL side of the record store: one SQLite file holding the three record tables, the
// thumbnail table and the store's metadata, read and written row by row. ModelContext keeps the
// records in memory and calls this class to load them and to write its changes.
//
// Every operation throws StoreError on failure.

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "store/SqliteDatabase.h"
#include "store/StoreError.h"

class SqliteStatement;

// The numbers of stored records of each class.
struct StoreCounts {
    qint64 images = 0;
    qint64 salons = 0;
    qint64 entries = 0;
    bool operator==(const StoreCounts &) const = default;
};

// The distinct values that entries hold in the fields a table fits its columns to.
struct StoredEntryFieldValues {
    // Each entryClassValue, with its customEntryClass when the class is exactly "Other" (an
    // empty text otherwise).
    QSet<std::pair<QString, QString>> classes;
    QSet<QString> psaDivisions;
    QSet<QString> statuses;
    QSet<QString> imageTypes;
    QSet<qint64> scores;
    // Some entry has no score.
    bool anyAbsentScore = false;
};

class RecordStore
{
public:
    // The configuration name and schema version recorded in every store file.
    static const QString configurationName;
    static const QString schemaVersion;

    // How thoroughly an existing file is checked on opening. `quick` is SQLite's quick_check
    // (every page and b-tree, in linear time); `full` is its integrity_check, which also compares
    // every index with its table.
    enum class IntegrityCheck { quick, full };

    // Opens the store file at path. A missing file, or one holding no table at all, is created as
    // an empty store (built under a temporary name and renamed into place); an existing file must
    // be a Velorine store of this schema version that passes SQLite's check. The check is the
    // quick one, unless the previous run did not close the store cleanly (its open marker is still
    // there) or the file's indexes are not the ones this version creates: then it is the full one.
    // Nothing is written to a file that fails these checks: the file and its write-ahead log are
    // left byte for byte as they were.
    //
    // The integrity check of a store already in WAL mode runs on a connection and a thread of its
    // own while the caller goes on reading (loading the records); finishOpeningCheck() waits for
    // its verdict, and must be called before anything is written. Every other check, and the
    // integrity check of any other file, is done before the constructor returns.
    //
    // With a `readOnlyReason` (why nothing can be written: a full or read-only disk) the store is
    // opened read-only and nothing whatever is written: no file is created, rolled back, switched
    // to the log, upgraded or marked, and the files beside it are left as they are. An existing
    // store that is checked as above is read; a missing or empty one, one whose interrupted write
    // must be undone, or one that must be updated to this version fails as cannotOpen. Every
    // write then fails as readOnly, naming the reason.
    explicit RecordStore(const QString &path, std::optional<QString> readOnlyReason = std::nullopt);
    // Closes the connection and removes the open marker: the store was closed cleanly (a store
    // opened read-only leaves it as it was).
    ~RecordStore();

    // Why the store was opened read-only; none when it can be written.
    const std::optional<QString> &readOnlyReason() const { return m_readOnlyReason; }
    // Throws StoreError (readOnly) for `operation` when the store was opened read-only.
    void requireWritable(const QString &operation) const;

    // The empty file beside the store that exists while a RecordStore has it open.
    static QString openMarkerPath(const QString &storePath);

    // Waits for the integrity check begun by the constructor, if it still runs, and throws its
    // StoreError (integrityCheckFailed, or the reason it could not run) when the file failed it,
    // now and at every later call. Every write of records calls it first.
    void finishOpeningCheck();

    // SQLite's full integrity check of the open store; throws StoreError (integrityCheckFailed)
    // naming the first problems found.
    void checkIntegrity();
    // The check that opening the file ran; quick for a store created by this opening.
    IntegrityCheck openingCheck() const { return m_openingCheck; }

    SqliteDatabase &database() { return *m_database; }

    // While it lives, the store's connection is set for one write that replaces most of the
    // file (a restore). It writes through a rollback journal instead of the write-ahead log: the
    // log would write every page twice, once into the log and once when it is copied back into
    // the file, whereas the journal keeps only the pages that held something before. When
    // another connection has the file open the log stays in use. An interrupted write leaves its
    // journal beside the file; the next opening rolls it back. Its page cache is larger than
    // usual, so that the indexes being filled stay in memory, and through the journal the pages
    // it writes one after another are gathered into larger writes (StoreVfs). The pages that the
    // write frees (the photographs of the records it replaces) are not overwritten with zeros:
    // each would first be copied into the journal and then written once more, although the write
    // puts new records into them at once. Create it outside any transaction.
    class BulkWriteScope
    {
    public:
        explicit BulkWriteScope(RecordStore &store);
        // Back to the write-ahead log, the usual cache and the usual clearing of freed pages.
        // Should the switch fail, the next opening switches to the log.
        ~BulkWriteScope();
        BulkWriteScope(const BulkWriteScope &) = delete;
        BulkWriteScope &operator=(const BulkWriteScope &) = delete;

    private:
        RecordStore &m_store;
        bool m_switched = false;
        QString m_cacheSize;
        QString m_secureDelete;
        bool m_combining = false;
    };

    // Reads every row of a class in store order (ascending row); thumbnails are not read.
    void loadImages(const std::function<void(qint64 row, ImageModel::Fields &&fields)> &receive);
    void loadSalons(const std::function<void(qint64 row, SalonModel::Fields &&fields)> &receive);
    // Reads every image row and then every salon row, as loadImages and loadSalons do, through
    // this connection but on a thread of its own, and hands them to the receivers on the calling
    // thread in batches as they are read: the caller makes its records from one batch while the
    // next is read. Nothing else may use the connection until it returns. A failure of the read
    // or of a receiver stops both and is thrown here, the thread ended. Without a thread to
    // spare, the rows are read on the calling thread.
    void loadImagesAndSalons(const std::function<void(qint64 row, ImageModel::Fields &&fields)> &receiveImage,
                             const std::function<void(qint64 row, SalonModel::Fields &&fields)> &receiveSalon);
    // imageRow and salonRow are 0 when the entry has no image or no salon.
    using EntryReceiver =
        std::function<void(qint64 row, EntryModel::Fields &&fields, qint64 imageRow, qint64 salonRow)>;
    void loadEntries(const EntryReceiver &receive);
    // The entries of one image or salon row alone, in store order.
    enum class EntryOwner { image, salon };
    void loadEntriesOf(EntryOwner owner, qint64 ownerRow, const EntryReceiver &receive);
    // The distinct values of every stored entry in the fields that tables fit their columns to,
    // read without making the entries. When a read of them was begun apart, its values are
    // taken (waiting for it to end) the first time they are asked for.
    StoredEntryFieldValues loadEntryFieldValues();
    // Begins reading those values on a read-only connection and thread of their own, beside
    // whatever this connection reads meanwhile. Nothing is written while it runs: a write that
    // needs the file to itself waits for it first.
    void beginReadingEntryFieldValues();

    // A read transaction that holds this connection on the file as it is now (a context reading
    // its records as if all at once), and its end. Photographs read meanwhile are read as the file
    // is then, through a connection of their own that the end closes: left open, it would keep a
    // later write of the whole file (BulkWriteScope) in the write-ahead log.
    void beginSnapshot(const QString &operation);
    void endSnapshot(const QString &operation);

    // The thumbnail bytes of an image row; absent when the image has none. With `verify`, bytes
    // that no longer match the checksum stored with them fail as a corrupt store.
    std::optional<QByteArray> readThumbnail(qint64 imageRow, bool verify = false);
    // Whether an image row has a photograph, found without reading it.
    bool hasThumbnail(qint64 imageRow);
    // A reading of the photograph of an image row that may be called on any thread, any number of
    // times, and touches nothing of this connection: each call reads the bytes as the file is then,
    // through a read-only connection of its own, opened and closed by the call (absent when the
    // image has none, or once the store is closing). A write that needs the file to itself
    // (BulkWriteScope) waits for the calls running, and calls made while it lasts wait for its end.
    // A failure is thrown as a StoreError. With `verify`, bytes that no longer match the checksum
    // stored with them fail as a corrupt store, and a reading called once the store is closing
    // fails instead of giving none.
    std::function<std::optional<QByteArray>()> photographReading(qint64 imageRow, bool verify = false) const;
    // Tests watch where photographs are read: `watcher` is called on the reading thread at every
    // read of a photograph's bytes from a store file, on any store (none by default; an empty
    // function puts none back).
    static void setPhotographReadWatcherForTesting(std::function<void()> watcher);
    // The image rows whose photograph is larger than `bytes`, in row order, found without reading
    // any photograph.
    QList<qint64> imagesWithPhotographLargerThan(qint64 bytes);

    // Writing; call inside a StoreTransaction. Inserts return the new row. A row of 0 for an
    // entry's image or salon stores no link. Deleting an image or a salon deletes its entries.
    // Updates, detaching and deletions address a row by its number and its record's id together:
    // SQLite reuses the numbers of deleted rows, so a row number alone could name another record
    // (written by another copy of the application since this one loaded). A row that does not
    // match both fails the operation.
    qint64 insertImage(const ImageModel &image);
    // As insertImage(image), writing `photograph` as the image's photograph, with its SHA-256
    // when already known (empty: worked out here).
    qint64 insertImage(const ImageModel &image, const std::optional<QByteArray> &photograph,
                       const QByteArray &sha256 = {});
    void updateImage(qint64 row, const ImageModel &image);
    void writeThumbnail(qint64 imageRow, const std::optional<QByteArray> &bytes, const QByteArray &sha256 = {});
    // Whether writeThumbnail(imageRow, bytes, sha256) would leave the row's photograph as it is:
    // the row holds these bytes, byte for byte, with their checksum beside them (none for none).
    bool holdsThumbnail(qint64 imageRow, const std::optional<QByteArray> &bytes, const QByteArray &sha256 = {});
    qint64 insertSalon(const SalonModel &salon);
    void updateSalon(qint64 row, const SalonModel &salon);
    qint64 insertEntry(const EntryModel &entry, qint64 imageRow, qint64 salonRow);
    void updateEntry(qint64 row, const EntryModel &entry, qint64 imageRow, qint64 salonRow);
    // Clears an entry row's links, so deleting its former image or salon row cannot take it along.
    void detachEntry(qint64 row, const QString &id);
    void deleteImage(qint64 row, const QString &id);
    void deleteSalon(qint64 row, const QString &id);
    void deleteEntry(qint64 row, const QString &id);
    // Empty a table in one statement (a restore that deletes every record), which must hold
    // exactly `expectedRows` rows: the records that were read. A table holding others (written
    // by another copy of the application since) fails the operation, and nothing of it is lost.
    // Emptying the images or the salons deletes their entries too.
    void deleteAllImages(qint64 expectedRows);
    void deleteAllSalons(qint64 expectedRows);
    void deleteAllEntries(qint64 expectedRows);

    StoreCounts counts();

private:
    struct Statements;
    class OpeningCheck;
    struct EntryFieldValuesRead;
    struct PhotographReadings;

    void openReadOnly(const QString &path, bool closedCleanly);
    static void createStoreFile(const QString &path);
    static void rollBackInterruptedWrite(const QString &path);
    // The file's schema version after checking that it is a store this build can open, and the
    // integrity check it needs; that check is run apart.
    static QString verifyExistingStore(SqliteDatabase &database, IntegrityCheck &check);
    static bool hasOwnIndexes(SqliteDatabase &database);
    void deleteAllRows(const char *sql, qint64 expectedRows);
    static void runIntegrityCheck(SqliteDatabase &database, IntegrityCheck check);
    static StoredEntryFieldValues readEntryFieldValues(SqliteDatabase &database);
    // Waits for the values read apart, if any, and returns them (rethrowing the read's failure).
    std::optional<StoredEntryFieldValues> takeEntryFieldValuesReadApart();
    void addPhotographChecksums();
    // Whether closing the connection copies the write-ahead log into the file.
    void setCheckpointOnClose(bool checkpoint);
    SqliteStatement &statement(std::unique_ptr<SqliteStatement> &slot, const char *sql,
                               const QString &operation);
    // statement(), on a connection that sees the file as it is now: while a read transaction (not
    // one of this store's writes) holds this one on the file as it was, in `currentSlot` on a
    // connection of its own.
    SqliteStatement &currentStatement(std::unique_ptr<SqliteStatement> &slot,
                                      std::unique_ptr<SqliteStatement> &currentSlot, const char *sql,
                                      const QString &operation);
    // Runs a detach or delete that binds the row number (?1) and record id (?2), and fails unless
    // exactly that one row was changed.
    void runOnAddressedRow(std::unique_ptr<SqliteStatement> &slot, const char *sql, qint64 row, const QString &id);

    QString m_path;
    std::optional<QString> m_readOnlyReason;
    // How the connections that only read open the file.
    SqliteDatabase::Mode m_readerMode;
    IntegrityCheck m_openingCheck = IntegrityCheck::quick;
    std::optional<StoreError> m_openingCheckFailure;
    bool m_createdMarker = false;
    std::unique_ptr<SqliteDatabase> m_database;
    std::unique_ptr<Statements> m_statements;
    // Shared with every photographReading() handed out, which may outlive the store.
    std::shared_ptr<PhotographReadings> m_photographReadings;
    // Declared last, so that they are destroyed (their threads joined) before the connection goes.
    std::unique_ptr<EntryFieldValuesRead> m_entryFieldValuesRead;
    std::unique_ptr<OpeningCheck> m_openingCheckRun;
};
