#include "store/ModelContext.h"

#include <QDebug>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

#include "store/SqliteDatabase.h"
#include "store/StoreTransaction.h"

template <typename T>
QList<T *> ModelContext::liveRecords(const std::vector<std::shared_ptr<T>> &saved,
                                     const std::vector<std::shared_ptr<T>> &inserted, bool anyDeleted)
{
    QList<T *> records;
    records.reserve(qsizetype(saved.size() + inserted.size()));
    for (const auto &record : saved) {
        if (!anyDeleted || !record->m_deleted)
            records.append(record.get());
    }
    for (const auto &record : inserted) {
        if (!anyDeleted || !record->m_deleted)
            records.append(record.get());
    }
    return records;
}

namespace {

QString duplicateIdentifierText(const QString &pluralNoun, const QString &id)
{
    return QStringLiteral("Two %1 have the identifier \u201c%2\u201d; each needs its own.")
        .arg(pluralNoun, id);
}

// Runs one write of a record and turns a broken uniqueness rule into the duplicate-identifier
// error that names the class and the id.
template <typename Write> void writeRecord(const QString &pluralNoun, const QString &id, Write &&write)
{
    try {
        write();
    } catch (const StoreError &error) {
        if (error.kind() != StoreError::Kind::uniqueConstraint)
            throw;
        throw StoreError(StoreError::Kind::duplicateIdentifier, error.operation(),
                         duplicateIdentifierText(pluralNoun, id), error.sqliteCode());
    }
}

// Whether a record's row holds the same values for both (an image's photograph is stored apart).
bool holdsSameRow(const ImageModel::Fields &saved, const ImageModel::Fields &now)
{
    return saved.id == now.id && saved.title == now.title && saved.originalFilename == now.originalFilename
           && saved.notes == now.notes && saved.dateAdded == now.dateAdded;
}

bool holdsSameRow(const SalonModel::Fields &saved, const SalonModel::Fields &now)
{
    return saved == now;
}

} // namespace

// Where each loaded record lies in its list, by its row in the file. Rows are nearly always
// dense: a table indexed by row answers then, and a hash otherwise.
class ModelContext::RowPositions
{
public:
    void add(qint64 row) { m_rows.push_back(row); }

    void finish()
    {
        const auto [lowest, highest] = std::minmax_element(m_rows.cbegin(), m_rows.cend());
        if (!m_rows.empty() && *lowest >= 0 && *highest <= 2 * qint64(m_rows.size()) + 1024) {
            m_table.assign(size_t(*highest) + 1, -1);
            for (size_t i = 0; i < m_rows.size(); ++i)
                m_table[size_t(m_rows[i])] = qsizetype(i);
            m_dense = true;
        } else {
            m_hash.reserve(qsizetype(m_rows.size()));
            for (size_t i = 0; i < m_rows.size(); ++i)
                m_hash.insert(m_rows[i], qsizetype(i));
        }
        m_rows = {};
    }

    // The position of the record with that row, or -1.
    qsizetype position(qint64 row) const
    {
        if (m_dense)
            return row >= 0 && row < qint64(m_table.size()) ? m_table[size_t(row)] : -1;
        return m_hash.value(row, -1);
    }

private:
    std::vector<qint64> m_rows;
    std::vector<qsizetype> m_table;
    QHash<qint64, qsizetype> m_hash;
    bool m_dense = false;
};

namespace {

const QString snapshotOperation = QStringLiteral("reading the records");

// Ends the read transaction begun when the context was made; a failure to end it only means that
// the file's later changes stay unseen until the connection goes.
void endSnapshot(RecordStore &store)
{
    try {
        store.endSnapshot(snapshotOperation);
    } catch (const StoreError &error) {
        qWarning().noquote() << "Velorine could not end a read of the records:" << error.description();
    }
}

} // namespace

ModelContext::ModelContext(RecordStore &store, QObject *parent)
    : QObject(parent), m_store(store), m_imagePositions(std::make_unique<RowPositions>()),
      m_salonPositions(std::make_unique<RowPositions>())
{
    // Everything the context reads, the entries read later included, is the file as it was when
    // the context was made, as if every record had been read at once: one read transaction lasts
    // until the last entry is read.
    m_store.beginSnapshot(snapshotOperation);
    // A window fits its entry columns to the values stored in every entry before the entries are
    // read: those are read apart meanwhile, while the images and salons are read here.
    m_store.beginReadingEntryFieldValues();
    try {
        // The rows are read on a thread of the store's while their records are made here.
        m_store.loadImagesAndSalons(
            [&](qint64 row, ImageModel::Fields &&fields) {
                auto image = ImageModel::create(std::move(fields));
                image->m_thumbnailLoaded = false;
                image->m_storeRow = row;
                image->m_tracker = this;
                image->m_entriesPending = true;
                m_imagePositions->add(row);
                m_images.push_back(std::move(image));
            },
            [&](qint64 row, SalonModel::Fields &&fields) {
                auto salon = SalonModel::create(std::move(fields));
                salon->m_storeRow = row;
                salon->m_tracker = this;
                salon->m_entriesPending = true;
                m_salonPositions->add(row);
                m_salons.push_back(std::move(salon));
            });
        m_imagePositions->finish();
        m_salonPositions->finish();
    } catch (const StoreError &) {
        endSnapshot(m_store);
        throw;
    }
}

EntryModel *ModelContext::entryOfRow(qint64 row, EntryModel::Fields &&fields, qint64 imageRow, qint64 salonRow)
{
    if (const auto known = m_readEntries.constFind(row); known != m_readEntries.cend())
        return m_entries[size_t(*known)].get();
    auto entry = EntryModel::create(std::move(fields));
    entry->m_storeRow = row;
    entry->m_tracker = this;
    if (const qsizetype image = m_imagePositions->position(imageRow); image >= 0)
        entry->m_image = m_images[size_t(image)].get();
    if (const qsizetype salon = m_salonPositions->position(salonRow); salon >= 0)
        entry->m_salon = m_salons[size_t(salon)].get();
    m_readEntries.insert(row, qsizetype(m_entries.size()));
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

void ModelContext::loadEntries(PersistentModel *owner)
{
    if (!owner || owner->m_tracker != this || !owner->m_entriesPending)
        return;
    // A caller that walks many lists (a whole section's figures) is better served by one read of
    // every entry than by one query per list.
    if (++m_listsRead > listsReadAlone) {
        needAllEntries();
        return;
    }
    QList<EntryModel *> entries;
    const auto receive = [&](qint64 row, EntryModel::Fields &&fields, qint64 imageRow, qint64 salonRow) {
        entries.append(entryOfRow(row, std::move(fields), imageRow, salonRow));
    };
    try {
        if (auto *image = dynamic_cast<ImageModel *>(owner)) {
            m_store.loadEntriesOf(RecordStore::EntryOwner::image, image->m_storeRow, receive);
            image->m_entries = std::move(entries);
        } else if (auto *salon = dynamic_cast<SalonModel *>(owner)) {
            m_store.loadEntriesOf(RecordStore::EntryOwner::salon, salon->m_storeRow, receive);
            salon->m_entries = std::move(entries);
        }
    } catch (const StoreError &error) {
        qWarning().noquote() << "Velorine could not read the entries:" << error.description();
        return;
    }
    owner->m_entriesPending = false;
}

void ModelContext::needAllEntries() const
{
    if (m_allEntriesLoaded)
        return;
    try {
        const_cast<ModelContext *>(this)->loadAllEntries();
    } catch (const StoreError &error) {
        qWarning().noquote() << "Velorine could not read the entries:" << error.description();
    }
}

void ModelContext::loadAllEntries()
{
    if (m_allEntriesLoaded)
        return;
    // The entries in store order, those read already kept as they are; the position of each
    // one's image and salon, or -1 for none.
    std::vector<std::shared_ptr<EntryModel>> entries;
    std::vector<std::pair<qsizetype, qsizetype>> owners;
    const qsizetype readBefore = m_readEntries.size();
    m_store.loadEntries([&](qint64 row, EntryModel::Fields &&fields, qint64 imageRow, qint64 salonRow) {
        std::shared_ptr<EntryModel> entry;
        if (const auto known = m_readEntries.constFind(row); known != m_readEntries.cend()) {
            entry = m_entries[size_t(*known)];
        } else {
            entry = EntryModel::create(std::move(fields));
            entry->m_storeRow = row;
            entry->m_tracker = this;
        }
        const qsizetype image = m_imagePositions->position(imageRow);
        const qsizetype salon = m_salonPositions->position(salonRow);
        if (image >= 0)
            entry->m_image = m_images[size_t(image)].get();
        if (salon >= 0)
            entry->m_salon = m_salons[size_t(salon)].get();
        owners.emplace_back(image, salon);
        entries.push_back(std::move(entry));
    });
    // An entry read earlier that the file no longer holds cannot be: nothing writes to the file
    // while entries are unread. It is kept all the same rather than left dangling.
    if (qsizetype(entries.size()) < readBefore)
        qWarning("Velorine read fewer entries than it had read before.");
    m_entries = std::move(entries);
    // Each image's and salon's list of entries, in the entries' order: gathered with a counting
    // sort and made in one piece per list, instead of grown one entry at a time by appends that
    // each reach a record somewhere on the heap.
    const auto fillEntryLists = [&](const auto &owningRecords, auto ownerOf) {
        std::vector<qsizetype> start(owningRecords.size() + 1, 0);
        for (const auto &owner : owners) {
            if (const qsizetype position = ownerOf(owner); position >= 0)
                ++start[size_t(position) + 1];
        }
        for (size_t i = 1; i < start.size(); ++i)
            start[i] += start[i - 1];
        std::vector<EntryModel *> grouped(size_t(start.back()));
        std::vector<qsizetype> next(start.begin(), start.end() - 1);
        for (size_t i = 0; i < owners.size(); ++i) {
            if (const qsizetype position = ownerOf(owners[i]); position >= 0)
                grouped[size_t(next[size_t(position)]++)] = m_entries[i].get();
        }
        for (size_t i = 0; i < owningRecords.size(); ++i) {
            owningRecords[i]->m_entriesPending = false;
            if (start[i] != start[i + 1])
                owningRecords[i]->m_entries =
                    QList<EntryModel *>(grouped.begin() + start[i], grouped.begin() + start[i + 1]);
            else
                owningRecords[i]->m_entries.clear();
        }
    };
    fillEntryLists(m_images, [](const std::pair<qsizetype, qsizetype> &owner) { return owner.first; });
    fillEntryLists(m_salons, [](const std::pair<qsizetype, qsizetype> &owner) { return owner.second; });
    m_allEntriesLoaded = true;
    endSnapshot(m_store);
    m_readEntries = {};
    m_imagePositions.reset();
    m_salonPositions.reset();
}

std::optional<StoredEntryFieldValues> ModelContext::storedEntryFieldValues() const
{
    if (m_allEntriesLoaded)
        return std::nullopt;
    try {
        return m_store.loadEntryFieldValues();
    } catch (const StoreError &error) {
        qWarning().noquote() << "Velorine could not read the entries:" << error.description();
    }
    return std::nullopt;
}

ModelContext::~ModelContext()
{
    // Records held elsewhere outlive the context: they become records only in memory, with
    // whole lists of entries.
    if (!m_allEntriesLoaded) {
        const auto heldElsewhere = [](const auto &records) {
            return std::any_of(records.cbegin(), records.cend(),
                               [](const auto &record) { return record.use_count() > 1; });
        };
        if (heldElsewhere(m_images) || heldElsewhere(m_salons) || heldElsewhere(m_entries))
            needAllEntries();
        if (!m_allEntriesLoaded)
            endSnapshot(m_store);
    }
    auto release = [](const auto &records) {
        for (const auto &record : records) {
            record->m_tracker = nullptr;
            record->m_storeRow = 0;
            record->m_deleted = false;
            record->m_entriesPending = false;
        }
    };
    release(m_images);
    release(m_salons);
    release(m_entries);
    release(m_insertedImages);
    release(m_insertedSalons);
    release(m_insertedEntries);
}

QList<ImageModel *> ModelContext::fetchImages() const
{
    return liveRecords(m_images, m_insertedImages, m_deletedCount > 0);
}

QList<SalonModel *> ModelContext::fetchSalons() const
{
    return liveRecords(m_salons, m_insertedSalons, m_deletedCount > 0);
}

QList<EntryModel *> ModelContext::fetchEntries() const
{
    needAllEntries();
    return liveRecords(m_entries, m_insertedEntries, m_deletedCount > 0);
}

void ModelContext::insert(const std::shared_ptr<ImageModel> &image)
{
    needAllEntries();
    insertGraph(image.get());
}

void ModelContext::insert(const std::shared_ptr<SalonModel> &salon)
{
    needAllEntries();
    insertGraph(salon.get());
}

void ModelContext::insert(const std::shared_ptr<EntryModel> &entry)
{
    needAllEntries();
    insertGraph(entry.get());
}

void ModelContext::recordWasLinked(PersistentModel *record)
{
    needAllEntries();
    insertGraph(record);
}

void ModelContext::insertGraph(PersistentModel *first)
{
    // A breadth-first walk over an explicit list (a large linked graph must not recurse once per
    // record): the record first, then what it links to in list order.
    std::vector<PersistentModel *> work{first};
    for (size_t next = 0; next < work.size(); ++next) {
        PersistentModel *record = work[next];
        if (!record)
            continue;
        if (record->m_tracker == this) {
            if (record->m_deleted) {
                record->m_deleted = false;
                --m_deletedCount;
            }
            continue;
        }
        if (record->m_tracker)
            continue; // registered with another context
        registerRecord(record);
        if (auto *entry = dynamic_cast<EntryModel *>(record)) {
            work.push_back(entry->m_image);
            work.push_back(entry->m_salon);
        } else if (auto *image = dynamic_cast<ImageModel *>(record)) {
            work.insert(work.end(), image->m_entries.cbegin(), image->m_entries.cend());
        } else if (auto *salon = dynamic_cast<SalonModel *>(record)) {
            work.insert(work.end(), salon->m_entries.cbegin(), salon->m_entries.cend());
        }
    }
}

void ModelContext::registerRecord(PersistentModel *record)
{
    record->m_tracker = this;
    record->m_storeRow = 0;
    record->m_deleted = false;
    if (auto *entry = dynamic_cast<EntryModel *>(record))
        m_insertedEntries.push_back(entry->shared_from_this());
    else if (auto *image = dynamic_cast<ImageModel *>(record))
        m_insertedImages.push_back(image->shared_from_this());
    else if (auto *salon = dynamic_cast<SalonModel *>(record))
        m_insertedSalons.push_back(salon->shared_from_this());
}

void ModelContext::recordWillChange(PersistentModel *record)
{
    // Only saved records need their saved values kept: a rollback drops inserted ones whole.
    if (!record || record->m_tracker != this)
        return;
    // Nothing changes while entries are unread: the lists a change touches are all whole.
    needAllEntries();
    if (record->m_storeRow == 0 || m_snapshots.contains(record))
        return;
    Snapshot snapshot;
    if (auto *entry = dynamic_cast<EntryModel *>(record)) {
        snapshot.entry = entry->m_fields;
        snapshot.entryImage = entry->m_image;
        snapshot.entrySalon = entry->m_salon;
    } else if (auto *image = dynamic_cast<ImageModel *>(record)) {
        snapshot.image = image->m_fields;
        snapshot.thumbnailLoaded = image->m_thumbnailLoaded;
        snapshot.entries = image->m_entries;
    } else if (auto *salon = dynamic_cast<SalonModel *>(record)) {
        snapshot.salon = salon->m_fields;
        snapshot.entries = salon->m_entries;
    }
    m_snapshots.insert(record, std::move(snapshot));
}

std::optional<QByteArray> ModelContext::readThumbnail(const ImageModel *image, std::optional<StoreError> &error)
{
    if (!image || image->m_tracker != this || image->m_storeRow == 0)
        return std::nullopt;
    try {
        return m_store.readThumbnail(image->m_storeRow);
    } catch (const StoreError &failure) {
        error = failure;
        return std::nullopt;
    }
}

std::optional<QByteArray> ModelContext::readVerifiedThumbnail(const ImageModel *image, std::optional<StoreError> &error)
{
    if (!image || image->m_tracker != this || image->m_storeRow == 0)
        return std::nullopt;
    try {
        return m_store.readThumbnail(image->m_storeRow, true);
    } catch (const StoreError &failure) {
        error = failure;
        return std::nullopt;
    }
}

std::function<std::optional<QByteArray>()> ModelContext::photographReading(const ImageModel *image) const
{
    if (image && image->isThumbnailLoaded()) {
        if (!image->thumbnailData())
            return {};
        return [bytes = image->thumbnailData()] { return bytes; };
    }
    if (!image || image->m_tracker != this || image->m_storeRow == 0)
        return {};
    try {
        if (!m_store.hasThumbnail(image->m_storeRow))
            return {};
    } catch (const StoreError &failure) {
        qWarning().noquote() << "Velorine could not read a thumbnail:" << failure.description();
        return {};
    }
    return m_store.photographReading(image->m_storeRow);
}

std::function<std::optional<QByteArray>()> ModelContext::verifiedPhotographReading(const ImageModel *image) const
{
    if (!hasStoredThumbnail(image))
        return {};
    return m_store.photographReading(image->m_storeRow, true);
}

bool ModelContext::hasStoredThumbnail(const ImageModel *image) const
{
    return image && image->m_tracker == this && image->m_storeRow != 0 && !image->m_deleted &&
           !image->m_thumbnailChanged;
}

QList<ImageModel *> ModelContext::imagesWithPhotographLargerThan(qint64 bytes, std::optional<StoreError> &error)
{
    QSet<qint64> largeStoredRows;
    try {
        const QList<qint64> rows = m_store.imagesWithPhotographLargerThan(bytes);
        largeStoredRows = QSet<qint64>(rows.cbegin(), rows.cend());
    } catch (const StoreError &failure) {
        error = failure;
        return {};
    }
    QList<ImageModel *> images;
    for (ImageModel *image : fetchImages()) {
        const bool large = hasStoredThumbnail(image)
                               ? largeStoredRows.contains(image->m_storeRow)
                               : image->thumbnailData() && image->thumbnailData()->size() > bytes;
        if (large)
            images.append(image);
    }
    return images;
}

std::optional<QByteArray> ModelContext::loadThumbnail(const ImageModel *image)
{
    std::optional<StoreError> error;
    const std::optional<QByteArray> bytes = readThumbnail(image, error);
    if (error)
        qWarning().noquote() << "Velorine could not read a thumbnail:" << error->description();
    return bytes;
}

void ModelContext::markDeleted(PersistentModel *record)
{
    record->m_deleted = true;
    ++m_deletedCount;
}

void ModelContext::remove(EntryModel *entry)
{
    needAllEntries();
    if (!entry || entry->m_tracker != this || entry->m_deleted)
        return;
    recordWillChange(entry);
    if (ImageModel *image = entry->m_image) {
        recordWillChange(image);
        image->m_entries.removeOne(entry);
        entry->m_image = nullptr;
    }
    if (SalonModel *salon = entry->m_salon) {
        recordWillChange(salon);
        salon->m_entries.removeOne(entry);
        entry->m_salon = nullptr;
    }
    markDeleted(entry);
}

void ModelContext::remove(ImageModel *image)
{
    needAllEntries();
    if (!image || image->m_tracker != this || image->m_deleted)
        return;
    recordWillChange(image);
    const QList<EntryModel *> entries = image->m_entries;
    for (EntryModel *entry : entries)
        remove(entry);
    markDeleted(image);
}

void ModelContext::remove(SalonModel *salon)
{
    needAllEntries();
    if (!salon || salon->m_tracker != this || salon->m_deleted)
        return;
    recordWillChange(salon);
    const QList<EntryModel *> entries = salon->m_entries;
    for (EntryModel *entry : entries)
        remove(entry);
    markDeleted(salon);
}

void ModelContext::removeAll()
{
    for (EntryModel *entry : fetchEntries())
        remove(entry);
    for (SalonModel *salon : fetchSalons())
        remove(salon);
    for (ImageModel *image : fetchImages())
        remove(image);
}

bool ModelContext::hasChanges() const
{
    return !m_insertedImages.empty() || !m_insertedSalons.empty() || !m_insertedEntries.empty() ||
           m_deletedCount > 0 || !m_snapshots.isEmpty();
}

std::optional<StoreError> ModelContext::save()
{
    return save(nullptr);
}

std::optional<StoreError> ModelContext::save(const std::function<bool(const StoreCounts &)> &accept)
{
    return save(accept, nullptr);
}

std::optional<StoreError> ModelContext::save(const std::function<bool(const StoreCounts &)> &accept,
                                             const PhotographSource &photographs)
{
    if (!hasChanges() && !accept)
        return std::nullopt;
    try {
        loadAllEntries();
    } catch (const StoreError &error) {
        return error;
    }
    QList<ImageModel *> sourcedPhotographs;
    try {
        writeChanges(accept, photographs, sourcedPhotographs);
    } catch (const StoreError &error) {
        m_newRows.clear();
        return error;
    }
    finishSave();
    // Those photographs are in the file only: each is read from there when asked for.
    for (ImageModel *image : std::as_const(sourcedPhotographs)) {
        image->m_fields.thumbnailData.reset();
        image->m_thumbnailLoaded = false;
    }
    return std::nullopt;
}

void ModelContext::writeChanges(const std::function<bool(const StoreCounts &)> &accept,
                                const PhotographSource &photographs, QList<ImageModel *> &sourcedPhotographs)
{
    const QString operation = QStringLiteral("saving the records");
    // Nothing is written before the file has passed the check begun when it was opened.
    m_store.finishOpeningCheck();
    m_store.requireWritable(operation);
    // A save that brings its photographs from a source (a restore) writes the whole file anew.
    std::optional<RecordStore::BulkWriteScope> bulkWrite;
    if (photographs)
        bulkWrite.emplace(m_store);
    StoreTransaction transaction(m_store.database(), operation);
    m_newRows.clear();
    auto rowOf = [this](const PersistentModel *record) -> qint64 {
        if (!record || record->m_tracker != this)
            return 0;
        return record->m_storeRow ? record->m_storeRow : m_newRows.value(record);
    };

    // Every deleted saved record has a snapshot. Deleted entries go first. A changed entry that
    // survives may still point, in the file, at an image or salon deleted now (it was moved to
    // another before that one was deleted): its links are cleared before those rows go, so the
    // cascade cannot take it along, and written again below.
    // A restore deletes every image and inserts those of its backup, most often the same images
    // with the same photographs. An image inserted with the identifier of an image deleted in the
    // same save of a restore keeps that image's row: the row takes the new values, and a
    // photograph stored there that is the new one byte for byte stays where it is. Its pages are
    // then neither freed, nor copied into the journal, nor written again. No entry can follow the
    // kept row along: the deleted image's entries are deleted with it, or moved away and
    // detached, before any image row is written.
    QHash<QString, qint64> keptImageRows;
    if (photographs && !m_insertedImages.empty()) {
        QSet<QString> insertedIDs;
        for (const auto &image : m_insertedImages) {
            if (!image->m_deleted)
                insertedIDs.insert(image->id());
        }
        for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
            if (it.key()->m_deleted && it->image && insertedIDs.contains(it->image->id))
                keptImageRows.insert(it->image->id, it.key()->m_storeRow);
        }
    }
    // A restore deletes every saved record. A table whose every saved row goes is then emptied by
    // one statement, which walks it once instead of finding each row by its number (every entry
    // is in memory here). A table that holds rows another copy of the application added since
    // the records were read fails the save instead: they are in no safety backup.
    const auto everyOneDeleted = [](const auto &saved) {
        return !saved.empty()
               && std::all_of(saved.cbegin(), saved.cend(), [](const auto &record) { return record->m_deleted; });
    };
    const bool emptiesEntries = photographs && m_allEntriesLoaded && everyOneDeleted(m_entries);
    const bool emptiesSalons = photographs && everyOneDeleted(m_salons);
    const bool emptiesImages = photographs && keptImageRows.isEmpty() && everyOneDeleted(m_images);
    if (emptiesEntries)
        m_store.deleteAllEntries(qint64(m_entries.size()));
    bool deletesImageOrSalon = false;
    for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
        if (!it.key()->m_deleted)
            continue;
        if (!it->entry)
            deletesImageOrSalon = true;
        else if (!emptiesEntries)
            m_store.deleteEntry(it.key()->m_storeRow, it->entry->id);
    }
    if (deletesImageOrSalon) {
        for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
            if (it->entry && !it.key()->m_deleted)
                m_store.detachEntry(it.key()->m_storeRow, it->entry->id);
        }
        if (emptiesImages)
            m_store.deleteAllImages(qint64(m_images.size()));
        if (emptiesSalons)
            m_store.deleteAllSalons(qint64(m_salons.size()));
        for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
            if (!it.key()->m_deleted)
                continue;
            if (it->image && !emptiesImages && !keptImageRows.contains(it->image->id))
                m_store.deleteImage(it.key()->m_storeRow, it->image->id);
            else if (it->salon && !emptiesSalons)
                m_store.deleteSalon(it.key()->m_storeRow, it->salon->id);
        }
    }

    for (const auto &image : m_insertedImages) {
        if (image->m_deleted)
            continue;
        writeRecord(QStringLiteral("images"), image->id(), [&] {
            // One sourced photograph is held at a time, released once it is written.
            std::optional<SourcedPhotograph> sourced;
            if (photographs && !image->thumbnailData())
                sourced = photographs(*image);
            const std::optional<QByteArray> photograph = sourced ? std::optional(sourced->bytes) : image->thumbnailData();
            const QByteArray sha256 = sourced ? sourced->sha256 : QByteArray();
            // A kept row serves one image: another inserted with the same identifier is a
            // duplicate, refused as any other.
            if (const qint64 keptRow = keptImageRows.take(image->id())) {
                m_store.updateImage(keptRow, *image);
                if (!m_store.holdsThumbnail(keptRow, photograph, sha256))
                    m_store.writeThumbnail(keptRow, photograph, sha256);
                m_newRows.insert(image.get(), keptRow);
            } else {
                m_newRows.insert(image.get(), m_store.insertImage(*image, photograph, sha256));
            }
            if (sourced)
                sourcedPhotographs.append(image.get());
        });
    }
    for (const auto &salon : m_insertedSalons) {
        if (!salon->m_deleted)
            writeRecord(QStringLiteral("salons"), salon->id(),
                        [&] { m_newRows.insert(salon.get(), m_store.insertSalon(*salon)); });
    }
    for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
        PersistentModel *record = it.key();
        if (record->m_deleted)
            continue;
        // An image or a salon whose own values are those saved changed only its list of entries
        // (an entry was linked to it or taken from it), which its row does not hold: an import
        // links thousands of entries to stored images and salons.
        if (it->image) {
            auto *image = static_cast<ImageModel *>(record);
            if (!image->m_thumbnailChanged && holdsSameRow(*it->image, image->m_fields))
                continue;
            writeRecord(QStringLiteral("images"), image->id(), [&] {
                m_store.updateImage(image->m_storeRow, *image);
                if (image->m_thumbnailChanged)
                    m_store.writeThumbnail(image->m_storeRow, image->m_fields.thumbnailData);
            });
        } else if (it->salon) {
            auto *salon = static_cast<SalonModel *>(record);
            if (holdsSameRow(*it->salon, salon->m_fields))
                continue;
            writeRecord(QStringLiteral("salons"), salon->id(),
                        [&] { m_store.updateSalon(salon->m_storeRow, *salon); });
        }
    }
    for (const auto &entry : m_insertedEntries) {
        if (!entry->m_deleted)
            writeRecord(QStringLiteral("entries"), entry->id(), [&] {
                m_newRows.insert(entry.get(),
                                 m_store.insertEntry(*entry, rowOf(entry->m_image), rowOf(entry->m_salon)));
            });
    }
    for (auto it = m_snapshots.cbegin(); it != m_snapshots.cend(); ++it) {
        if (!it->entry || it.key()->m_deleted)
            continue;
        auto *entry = static_cast<EntryModel *>(it.key());
        writeRecord(QStringLiteral("entries"), entry->id(), [&] {
            m_store.updateEntry(entry->m_storeRow, *entry, rowOf(entry->m_image), rowOf(entry->m_salon));
        });
    }

    if (accept && !accept(m_store.counts()))
        throw StoreError(StoreError::Kind::countMismatch, operation);
    transaction.commit();
}

void ModelContext::finishSave()
{
    // Records leaving the context stay alive until the views have heard of the change.
    std::vector<std::shared_ptr<void>> released;
    auto release = [&released](const auto &record) {
        record->m_tracker = nullptr;
        record->m_storeRow = 0;
        record->m_deleted = false;
        released.push_back(record);
    };
    auto settle = [&](auto &saved, auto &inserted) {
        if (m_deletedCount > 0) {
            std::erase_if(saved, [&](const auto &record) {
                if (!record->m_deleted)
                    return false;
                release(record);
                return true;
            });
        }
        for (auto &record : inserted) {
            if (record->m_deleted) {
                release(record);
                continue;
            }
            record->m_storeRow = m_newRows.value(record.get());
            saved.push_back(std::move(record));
        }
        inserted.clear();
    };
    settle(m_images, m_insertedImages);
    settle(m_salons, m_insertedSalons);
    settle(m_entries, m_insertedEntries);
    for (const auto &image : m_images)
        image->m_thumbnailChanged = false;
    m_snapshots.clear();
    m_newRows.clear();
    m_deletedCount = 0;
    Q_EMIT didChange();
}

void ModelContext::releaseStoredThumbnails()
{
    if (hasChanges())
        return;
    for (const auto &image : m_images) {
        if (image->m_thumbnailLoaded && image->m_fields.thumbnailData && hasStoredThumbnail(image.get())) {
            image->m_fields.thumbnailData.reset();
            image->m_thumbnailLoaded = false;
        }
    }
}

void ModelContext::rollback()
{
    needAllEntries();
    std::vector<std::shared_ptr<void>> released;
    auto isInserted = [this](const PersistentModel *record) {
        return record && record->m_tracker == this && record->m_storeRow == 0;
    };

    // Inserted records leave the context: first cut their links to saved records (whose own
    // links come back from the snapshots below), then unregister them.
    for (const auto &entry : m_insertedEntries) {
        if (entry->m_image && !isInserted(entry->m_image)) {
            entry->m_image->m_entries.removeOne(entry.get());
            entry->m_image = nullptr;
        }
        if (entry->m_salon && !isInserted(entry->m_salon)) {
            entry->m_salon->m_entries.removeOne(entry.get());
            entry->m_salon = nullptr;
        }
    }
    auto cutSavedEntries = [&]<typename Owner, typename Link>(Owner &owner, Link EntryModel::*link) {
        owner->m_entries.removeIf([&](EntryModel *entry) {
            if (isInserted(entry))
                return false;
            entry->*link = nullptr;
            return true;
        });
    };
    for (const auto &image : m_insertedImages)
        cutSavedEntries(image, &EntryModel::m_image);
    for (const auto &salon : m_insertedSalons)
        cutSavedEntries(salon, &EntryModel::m_salon);
    auto unregister = [&released](auto &inserted) {
        for (auto &record : inserted) {
            record->m_tracker = nullptr;
            record->m_deleted = false;
            released.push_back(std::move(record));
        }
        inserted.clear();
    };
    unregister(m_insertedImages);
    unregister(m_insertedSalons);
    unregister(m_insertedEntries);

    // Saved records take back their saved values and links; deleted ones return.
    for (auto it = m_snapshots.begin(); it != m_snapshots.end(); ++it) {
        PersistentModel *record = it.key();
        Snapshot &snapshot = *it;
        record->m_deleted = false;
        if (snapshot.entry) {
            auto *entry = static_cast<EntryModel *>(record);
            entry->m_fields = std::move(*snapshot.entry);
            entry->m_image = snapshot.entryImage;
            entry->m_salon = snapshot.entrySalon;
        } else if (snapshot.image) {
            auto *image = static_cast<ImageModel *>(record);
            image->m_fields = std::move(*snapshot.image);
            image->m_thumbnailLoaded = snapshot.thumbnailLoaded;
            image->m_thumbnailChanged = false;
            image->m_entries = std::move(snapshot.entries);
        } else if (snapshot.salon) {
            auto *salon = static_cast<SalonModel *>(record);
            salon->m_fields = std::move(*snapshot.salon);
            salon->m_entries = std::move(snapshot.entries);
        }
    }
    m_snapshots.clear();
    m_deletedCount = 0;
    Q_EMIT didChange();
}
