#pragma once

// The main context of the record store: every stored record, loaded into memory once (one object
// per stored row, so a pointer is the record's identity), with the changes made since the last
// save.
//
// Images and salons are read when the context is made; entries when they are first needed: the
// entries of one image or salon when its list is first asked for, and all of them at once when
// fetchEntries, any change, save, rollback or loadAllEntries needs them. An entry read with its
// salon is the same object when it is read again with its image or with all the others, so what
// a caller sees does not depend on when the entries were read.
//
// - fetchImages / fetchSalons / fetchEntries give the records of a class that are in the context
//   now, in store order: saved records in the order they were first saved, then records inserted
//   since, in the order they were inserted. Deleted records are left out at once.
// - insert registers a record created in memory (with every record it is linked to that is not
//   registered yet); linking a record that is not registered to one that is registers it too, so
//   a rollback drops it.
// - remove deletes a record; deleting an image or a salon deletes its entries at once, and
//   deleting an entry takes it off its image's and salon's lists. A deleted record stays alive
//   until the next save or rollback has sent didChange, so pointers held until then stay valid.
// - save writes every change in one transaction. On failure nothing is written, the changes stay
//   pending and the error says why (a duplicate id within one class is such a failure).
// - rollback returns every registered record to its last saved state: inserted records leave the
//   context, deleted records come back, changed values and links are restored.
// - didChange is emitted after every save that wrote something and after every rollback.
//
// Everything runs on the main thread.

#include <QHash>
#include <QList>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/PersistentModel.h"
#include "models/SalonModel.h"
#include "store/RecordStore.h"
#include "store/StoreError.h"

class ModelContext : public QObject, public RecordTracker
{
    Q_OBJECT

public:
    // Loads the images and salons of the store; throws StoreError when they cannot be read.
    explicit ModelContext(RecordStore &store, QObject *parent = nullptr);
    ~ModelContext() override;

    // Reads every entry not read yet; throws StoreError when they cannot be read. The
    // application calls it once its window is on screen; everything else that needs the entries
    // reads them itself (a failure there is logged and leaves the lists as read so far).
    void loadAllEntries();
    bool hasLoadedAllEntries() const { return m_allEntriesLoaded; }
    // The distinct values of the stored entries' fields that tables fit their columns to, read
    // from the file without making the entries, while some are unread (nothing can have changed
    // then). None once every entry is read, or when the file cannot be read: the entries in
    // memory count then.
    std::optional<StoredEntryFieldValues> storedEntryFieldValues() const;

    QList<ImageModel *> fetchImages() const;
    QList<SalonModel *> fetchSalons() const;
    QList<EntryModel *> fetchEntries() const;

    // Registers a record created in memory and every unregistered record linked to it. A record
    // already registered here is left as it is; a deleted one is brought back.
    void insert(const std::shared_ptr<ImageModel> &image);
    void insert(const std::shared_ptr<SalonModel> &salon);
    void insert(const std::shared_ptr<EntryModel> &entry);

    // Deletes a registered record (cascading from image and salon to their entries). A record
    // that is not registered here, or already deleted, is ignored.
    void remove(ImageModel *image);
    void remove(SalonModel *salon);
    void remove(EntryModel *entry);
    // Deletes every record, as removing every entry, salon and image would; save to write it.
    void removeAll();

    // Writes every pending change in one transaction; see the class comment.
    std::optional<StoreError> save();
    // As save(), and before committing counts the records in the file and hands the counts to
    // accept: when it returns false the transaction is rolled back, nothing is written, the
    // changes stay pending and the error is of kind countMismatch. A restore uses this to
    // replace every record in one transaction that keeps the old records on any failure.
    std::optional<StoreError> save(const std::function<bool(const StoreCounts &)> &accept);
    // Reads the photograph of an inserted image while it is written, for images that do not hold
    // one: none when the image has no photograph. A failure throws StoreError.
    // Its SHA-256 comes with it when the source has worked it out already, and is empty otherwise.
    struct SourcedPhotograph {
        QByteArray bytes;
        QByteArray sha256;
    };
    using PhotographSource = std::function<std::optional<SourcedPhotograph>(const ImageModel &)>;
    // As save(accept), the photographs of inserted images without one read from `photographs`
    // one at a time as each image is written, and not kept: they are read from the file again
    // when asked for. A restore writes a backup's photographs this way. Such a save writes
    // through a rollback journal (RecordStore::BulkWriteScope): it writes most of the file anew.
    std::optional<StoreError> save(const std::function<bool(const StoreCounts &)> &accept,
                                   const PhotographSource &photographs);

    // Returns to the last saved state; see the class comment.
    void rollback();

    // Lets go of the photographs held in memory by saved, unchanged images: each is read from
    // the file again when next asked for. Call it only without pending changes; a restore does
    // so once every photograph of the backup has been written.
    void releaseStoredThumbnails();

    // True when anything was inserted, deleted or changed since the last save or rollback.
    bool hasChanges() const;

    // The stored photograph of an image, read from the file without keeping it. Unlike the lazy
    // read of ImageModel::thumbnailData(), a failure is reported: a backup must not mistake a
    // photograph it could not read for an image without one.
    std::optional<QByteArray> readThumbnail(const ImageModel *image, std::optional<StoreError> &error);
    // The same, checked against the checksum stored with the bytes: a damaged photograph is an
    // error (a corrupt store) instead of bytes. Backups read photographs this way.
    std::optional<QByteArray> readVerifiedThumbnail(const ImageModel *image, std::optional<StoreError> &error);
    // The image's photograph as a reading that may be called on any thread, touching no record:
    // the bytes held in memory (a new image, or one whose photograph was read or replaced), or
    // the stored ones read from the file when called (RecordStore::photographReading), which
    // throws a StoreError when they cannot be read. An image known here to have no photograph
    // gives no reading at all (an empty function); so does one whose store could not tell.
    std::function<std::optional<QByteArray>()> photographReading(const ImageModel *image) const override;
    // The stored photograph of an image for which hasStoredThumbnail() holds, as a reading that may
    // be called on any thread, touching no record: the bytes read from the file when called and
    // checked against the checksum stored with them (RecordStore::photographReading with its
    // check), none when the image has no photograph; a failure is thrown as a StoreError. Backups
    // made beside the windows read photographs this way. An empty function for any other image.
    std::function<std::optional<QByteArray>()> verifiedPhotographReading(const ImageModel *image) const;
    // Whether the image's photograph is the one stored for it: the image is saved here and its
    // photograph was not replaced since. Such a photograph is best read from the file.
    bool hasStoredThumbnail(const ImageModel *image) const;
    // The live images whose photograph is larger than `bytes`, in fetchImages() order. A stored
    // photograph is measured in the file without being read; a failure to measure sets `error`.
    QList<ImageModel *> imagesWithPhotographLargerThan(qint64 bytes, std::optional<StoreError> &error);

Q_SIGNALS:
    void didChange();

private:
    // The saved state of a stored record, kept from its first change after a save.
    struct Snapshot {
        std::optional<ImageModel::Fields> image;
        bool thumbnailLoaded = true;
        std::optional<SalonModel::Fields> salon;
        std::optional<EntryModel::Fields> entry;
        ImageModel *entryImage = nullptr;
        SalonModel *entrySalon = nullptr;
        QList<EntryModel *> entries;
    };

    // RecordTracker
    void recordWillChange(PersistentModel *record) override;
    std::optional<QByteArray> loadThumbnail(const ImageModel *image) override;
    void recordWasLinked(PersistentModel *record) override;
    void loadEntries(PersistentModel *owner) override;

    class RowPositions;
    // Reads the entries of every owner whose list is pending; failures are logged.
    void needAllEntries() const;
    // The entry of a row read now: the one already read for it, or a new one.
    EntryModel *entryOfRow(qint64 row, EntryModel::Fields &&fields, qint64 imageRow, qint64 salonRow);

    template <typename T>
    static QList<T *> liveRecords(const std::vector<std::shared_ptr<T>> &saved,
                                  const std::vector<std::shared_ptr<T>> &inserted, bool anyDeleted);
    void insertGraph(PersistentModel *first);
    void registerRecord(PersistentModel *record);
    void discardInserted(PersistentModel *record);
    void markDeleted(PersistentModel *record);
    void writeChanges(const std::function<bool(const StoreCounts &)> &accept, const PhotographSource &photographs,
                      QList<ImageModel *> &sourcedPhotographs);
    void finishSave();

    RecordStore &m_store;
    // Saved records of each class in store order; deleted ones stay here, flagged, until saved.
    std::vector<std::shared_ptr<ImageModel>> m_images;
    std::vector<std::shared_ptr<SalonModel>> m_salons;
    std::vector<std::shared_ptr<EntryModel>> m_entries;
    // Records inserted since the last save, in insertion order.
    std::vector<std::shared_ptr<ImageModel>> m_insertedImages;
    std::vector<std::shared_ptr<SalonModel>> m_insertedSalons;
    std::vector<std::shared_ptr<EntryModel>> m_insertedEntries;
    QHash<PersistentModel *, Snapshot> m_snapshots;
    qint64 m_deletedCount = 0;
    // Rows given to records inserted by the save in progress.
    QHash<const PersistentModel *, qint64> m_newRows;
    // Until every entry is read: where each image and salon lies in its list by its row, and
    // where each entry read so far (with its image or salon) lies in m_entries, which keeps them
    // in the order they were read.
    bool m_allEntriesLoaded = false;
    std::unique_ptr<RowPositions> m_imagePositions;
    std::unique_ptr<RowPositions> m_salonPositions;
    QHash<qint64, qsizetype> m_readEntries;
    // Lists read one by one so far; past a few screens' worth, the first list read after them
    // reads every entry.
    static constexpr qsizetype listsReadAlone = 128;
    qsizetype m_listsRead = 0;
};
