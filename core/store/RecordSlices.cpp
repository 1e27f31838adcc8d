#include "store/RecordSlices.h"

#include <QScopeGuard>
#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "platform/BusyIndicator.h"
#include "store/ModelContext.h"

namespace RecordSlices {

namespace {

constexpr int startsInSlices = 3;

RecordLists listed(const ModelContext &context)
{
    RecordLists lists;
    lists.images = context.fetchImages();
    lists.salons = context.fetchSalons();
    lists.entries = context.fetchEntries();
    return lists;
}

qsizetype longestOf(const RecordLists &lists)
{
    return std::max({lists.images.size(), lists.salons.size(), lists.entries.size()});
}

} // namespace

void copy(ModelContext &context, const std::function<void(const RecordLists &)> &begin,
          const std::function<void(const RecordLists &, qsizetype from, qsizetype count)> &copy)
{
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
            lists = listed(context);
            longest = longestOf(lists);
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

void copyPrepareAndApply(ModelContext &context, const std::function<void(const RecordLists &)> &begin,
                         const std::function<void(const RecordLists &, qsizetype from, qsizetype count)> &copy,
                         const std::function<void()> &prepare, const std::function<void()> &apply,
                         const std::function<void(bool changedSinceApply)> &save)
{
    // Set on the records' thread by a save or a rollback after the copy began, read there before
    // `apply`.
    const auto changed = std::make_shared<bool>(false);
    QMetaObject::Connection watching;
    const auto stopWatching = qScopeGuard([&watching] { QObject::disconnect(watching); });
    const auto watchedBegin = [&](const RecordLists &lists) {
        *changed = false;
        if (!watching)
            watching = QObject::connect(&context, &ModelContext::didChange, [changed] { *changed = true; });
        begin(lists);
    };
    // A call handed over at once may be run in the same turn of the records' thread's loop as the
    // one before it: a frame's wait lets that thread answer its timers and repaint between the two.
    const auto saveAfterAFrame = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(BusyIndicator::frameMilliseconds));
        BusyIndicator::onWaitingThread([&] { save(*changed); });
    };
    for (int start = 1; start <= startsInSlices; ++start) {
        RecordSlices::copy(context, watchedBegin, copy);
        prepare();
        bool applied = false;
        BusyIndicator::onWaitingThread([&] {
            if (*changed)
                return;
            apply();
            applied = true;
        });
        if (applied) {
            saveAfterAFrame();
            return;
        }
    }
    BusyIndicator::onWaitingThread([&] {
        const RecordLists lists = listed(context);
        watchedBegin(lists);
        copy(lists, 0, longestOf(lists));
        prepare();
        apply();
    });
    saveAfterAFrame();
}

} // namespace RecordSlices
