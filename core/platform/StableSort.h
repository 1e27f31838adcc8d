#pragma once

// Stable sorting under a "precedes" relation.
//
// Only precedes(a, b) is ever asked, and an element moves before another only when it strictly
// precedes it. The result is therefore stable (elements of which neither precedes the other keep
// their input order) and the algorithm stays memory-safe and terminates even for a relation that
// is not a strict weak ordering, which std::sort and std::stable_sort do not promise.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/TextServices.h"

namespace StableSort {

// Runs up to this length are sorted by insertion sort before merging.
inline constexpr std::ptrdiff_t insertionSortRun = 16;

template <typename Iterator, typename Precedes>
void insertionSort(Iterator first, Iterator last, Precedes &precedes)
{
    if (first == last)
        return;
    for (Iterator current = std::next(first); current != last; ++current) {
        auto value = std::move(*current);
        Iterator hole = current;
        while (hole != first) {
            Iterator previous = std::prev(hole);
            if (!precedes(value, *previous))
                break;
            *hole = std::move(*previous);
            hole = previous;
        }
        *hole = std::move(value);
    }
}

template <typename Iterator, typename Buffer, typename Precedes>
void mergeRuns(Iterator first, Iterator middle, Iterator last, Buffer &buffer, Precedes &precedes)
{
    buffer.clear();
    for (Iterator it = first; it != middle; ++it)
        buffer.push_back(std::move(*it));
    auto left = buffer.begin();
    const auto leftEnd = buffer.end();
    Iterator right = middle;
    Iterator out = first;
    while (left != leftEnd && right != last) {
        // The right element goes first only when it strictly precedes the left one.
        if (precedes(*right, *left)) {
            *out = std::move(*right);
            ++right;
        } else {
            *out = std::move(*left);
            ++left;
        }
        ++out;
    }
    while (left != leftEnd) {
        *out = std::move(*left);
        ++left;
        ++out;
    }
}

template <typename Iterator, typename Precedes>
void mergeSort(Iterator first, Iterator last, Precedes &precedes)
{
    using Value = typename std::iterator_traits<Iterator>::value_type;
    const std::ptrdiff_t count = std::distance(first, last);
    if (count < 2)
        return;
    for (std::ptrdiff_t start = 0; start < count; start += insertionSortRun) {
        const std::ptrdiff_t end = std::min(start + insertionSortRun, count);
        insertionSort(first + start, first + end, precedes);
    }
    std::vector<Value> buffer;
    buffer.reserve(static_cast<std::size_t>(count / 2 + 1));
    for (std::ptrdiff_t width = insertionSortRun; width < count; width *= 2) {
        for (std::ptrdiff_t start = 0; start + width < count; start += 2 * width) {
            const std::ptrdiff_t middle = start + width;
            const std::ptrdiff_t end = std::min(start + 2 * width, count);
            mergeRuns(first + start, first + middle, first + end, buffer, precedes);
        }
    }
}

} // namespace StableSort

// Sorts a random-access container in place, stably, under precedes(a, b).
template <typename Container, typename Precedes>
void stableSortInPlace(Container &items, Precedes precedes)
{
    StableSort::mergeSort(items.begin(), items.end(), precedes);
}

// Sorts texts ascending under the localized case-insensitive comparison of the default locale;
// texts that compare as the same keep their input order. Each text's collation key is computed
// once.
void mergeStringRunsCaseInsensitive(QStringList &texts);
