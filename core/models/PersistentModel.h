#pragma once

// Common base of the three record classes.
//
// Records are held by std::shared_ptr: a record created in memory lives as long as its creator
// keeps it, and a record inserted into a ModelContext is kept alive by the context. Identity is
// the object itself: two references to the same record are equal, whatever their id texts.

#include <QByteArray>
#include <functional>
#include <memory>
#include <optional>

class ImageModel;
class PersistentModel;

// What a record asks of the context it is registered with. The model context implements it.
class RecordTracker
{
public:
    virtual ~RecordTracker() = default;
    // Called before a stored property or relationship of the record changes.
    virtual void recordWillChange(PersistentModel *record) = 0;
    // The stored photograph bytes of an image, read on first use.
    virtual std::optional<QByteArray> loadThumbnail(const ImageModel *image) = 0;
    // The photograph bytes of an image as a reading that may be called on any thread and loads
    // nothing into the record; an empty function where the image has none.
    virtual std::function<std::optional<QByteArray>()> photographReading(const ImageModel *image) const = 0;
    // Called after a record that is not registered was linked to one that is: the context
    // registers it (and what it links to) as inserted.
    virtual void recordWasLinked(PersistentModel *record) = 0;
    // The entries of a stored image or salon whose list has not been read yet, read on first use.
    virtual void loadEntries(PersistentModel *owner) = 0;
};

class PersistentModel
{
public:
    PersistentModel(const PersistentModel &) = delete;
    PersistentModel &operator=(const PersistentModel &) = delete;
    virtual ~PersistentModel() = default;

    // The context the record is registered with, or none for a record only in memory.
    RecordTracker *tracker() const { return m_tracker; }

protected:
    PersistentModel() = default;

    // Called by every setter before a stored property or relationship changes, so that the
    // context can remember the saved values for a rollback.
    void willChange();

    // Called after two records were linked: when one is registered with a context and the other
    // is not, the other joins that context.
    static void didLink(PersistentModel *a, PersistentModel *b);

    // An image's or a salon's list of entries, which a stored record reads on first use.
    bool entriesPending() const { return m_entriesPending; }
    void loadPendingEntries() const;

private:
    friend class ModelContext;
    RecordTracker *m_tracker = nullptr;
    // Bookkeeping of the context: the record's row in the store file (0 until saved), and
    // whether it was deleted in the context and not saved since.
    qint64 m_storeRow = 0;
    bool m_deleted = false;
    // An image or a salon whose entries have not been read from the store yet.
    bool m_entriesPending = false;
};
