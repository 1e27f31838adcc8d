#pragma once

// Common base of the three record classes.
//
// Records are held by std::shared_ptr: a record created in memory lives as long as its creator
// keeps it, and a record inserted into a ModelContext is kept alive by the context. Identity is
// the object itself: two references to the same record are equal, whatever their id texts.

#include <QByteArray>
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

private:
    friend class ModelContext;
    RecordTracker *m_tracker = nullptr;
};
