#include "store/RecordSlices.h"

#include <QScopeGuard>
#include <algorithm>
#include <memory>

#include "platform/BusyIndicator.h"
#include "store/ModelContext.h"

namespace RecordSlices {

void copy(ModelContext &context, const std::function<void(const RecordLists &)> &begin,
          const std::function<void(const RecordLists &, qsizetype from, qsizetype count)> &copy)
{
    constexpr int startsInSlices = 3;
    // Set on the records' thread by a save or a rollback, read there before each slice.
    const auto changed = std::make_shared<bool>(false);
    QMetaObject::Connection watching;
    const auto stopWatching = qScopeGuard([&watching] { QObject::disconnect(watching); });
    for (int start = 1;; ++start) {
        const bool inSlices = start <= startsInSlices;
        RecordLists lists;
        qsizetype longest = 0;
        BusyIndicator::onWaitingThread([&] {
            *changed = false;
            if (!watching)
                watching = QObject::connect(&context, &ModelContext::didChange, [changed] { *changed = true; });
            lists.images = context.fetchImages();
            lists.salons = context.fetchSalons();
            lists.entries = context.fetchEntries();
            longest = std::max({lists.images.size(), lists.salons.size(), lists.entries.size()});
            begin(lists);
            if (!inSlices)
                copy(lists, 0, longest);
        });
        if (!inSlices)
            return;
        bool copied = true;
        for (qsizetype from = 0; copied && from < longest; from += sliceSize) {
            BusyIndicator::onWaitingThread([&] {
                copied = !*changed;
                if (copied)
                    copy(lists, from, sliceSize);
            });
        }
        if (copied)
            return;
    }
}

} // namespace RecordSlices
