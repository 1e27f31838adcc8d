#pragma once

// The image-title order of groups: by imageTitle in the localized case-insensitive order, an empty
// title first. Groups whose titles compare equal are first put in id order, so a list shows its
// groups in one order every time whatever order the grouping produced them in.

#include <QList>
#include <vector>

#include "platform/CollationRanks.h"
#include "platform/StableSort.h"

// Sorts groups (anything with `id` and `imageTitle` texts) in place; each title is ranked once.
template <typename Group>
void sortGroupsByImageTitle(QList<Group> &groups)
{
    if (groups.size() < 2)
        return;
    stableSortInPlace(groups, [](const Group &a, const Group &b) { return a.id < b.id; });
    CollationRanks ranks;
    std::vector<qsizetype> nameSlots;
    nameSlots.reserve(static_cast<std::size_t>(groups.size()));
    for (const Group &group : groups)
        nameSlots.push_back(ranks.add(group.imageTitle));
    ranks.rank();
    struct Keyed {
        Group group;
        int titleRank;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(groups.size()));
    for (qsizetype i = 0; i < groups.size(); ++i)
        keyed.push_back(Keyed{std::move(groups[i]), ranks.rankOf(nameSlots[static_cast<std::size_t>(i)])});
    stableSortInPlace(keyed, [](const Keyed &a, const Keyed &b) { return a.titleRank < b.titleRank; });
    for (qsizetype i = 0; i < groups.size(); ++i)
        groups[i] = std::move(keyed[static_cast<std::size_t>(i)].group);
}
