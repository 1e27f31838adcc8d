#pragma once

// Plain copies of a context's records made by work beside the records' thread: the records are
// read on their own thread, a slice at a time (BusyIndicator::onWaitingThread), so that the windows
// repaint and answer between slices. Called anywhere else, every slice is copied at once.

#include <QList>
#include <functional>

class EntryModel;
class ImageModel;
class ModelContext;
class SalonModel;

// The context's records in store order, as listed when the copy began.
struct RecordLists {
    QList<ImageModel *> images;
    QList<SalonModel *> salons;
    QList<EntryModel *> entries;
};

namespace RecordSlices {

// The most records of each class one slice copies.
constexpr qsizetype sliceSize = 250;

// Lists the records and calls `begin` with the lists, then `copy` for each slice: the records
// [from, from + count) of each list, those past a list's end left out. Both are called on the
// records' thread. A save or a rollback between two slices may have let go of records listed
// before it, so the copy then starts again from `begin` (which must drop what was copied); after
// a few such starts, it is made in one call.
void copy(ModelContext &context, const std::function<void(const RecordLists &)> &begin,
          const std::function<void(const RecordLists &, qsizetype from, qsizetype count)> &copy);

// Work that changes the records from what it copied of them: copies them as copy() does, calls
// `prepare` where it was called (beside the records' thread: it must touch no record), then
// `apply` on the records' thread in one call, provided no save or rollback came between the copy
// and that call; otherwise it starts again from `begin`. After a few such starts, the copy,
// `prepare` and `apply` are made in one call on the records' thread. The records `apply` sees are
// those listed when the copy began, each still alive. `save` is then called on the records'
// thread in a call of its own (the windows repaint between the two), told whether a save or a
// rollback came between the two calls.
void copyPrepareAndApply(ModelContext &context, const std::function<void(const RecordLists &)> &begin,
                         const std::function<void(const RecordLists &, qsizetype from, qsizetype count)> &copy,
                         const std::function<void()> &prepare, const std::function<void()> &apply,
                         const std::function<void(bool changedSinceApply)> &save);

} // namespace RecordSlices
