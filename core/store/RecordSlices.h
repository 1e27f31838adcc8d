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

} // namespace RecordSlices
