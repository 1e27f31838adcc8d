/*
 * Collects each distinct text once, then gives every slot a dense rank in localized
 * case-insensitive order.
 */
#include "platform/CollationRanks.h"


#include "platform/StableSort.h"
#include "platform/TextServices.h"

qsizetype CollationRanks::add(const QString &text)
{
    // A text already added returns its first slot, so duplicates share one.
    const auto found = m_slots.constFind(text);
    if (found != m_slots.constEnd())
        return *found;
    const qsizetype slot = m_texts.size();
    m_slots.insert(text, slot);
    m_texts.append(text);
    return slot;
}

void CollationRanks::rank()
{
    struct Keyed {
        QByteArray key;
        qsizetype slot;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(m_texts.size()));
    for (qsizetype slot = 0; slot < m_texts.size(); ++slot)
        keyed.push_back(Keyed{TextServices::localizedCaseInsensitiveKey(m_texts.at(slot)), slot});
    stableSortInPlace(keyed, [](const Keyed &a, const Keyed &b) { return a.key.compare(b.key) < 0; });

    // Indexed by slot, not by sorted position.
    m_ranks.assign(static_cast<std::size_t>(m_texts.size()), 0);
    int rank = 0;
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        // Ranks are dense and equal keys share one: sorted keys k1, k1, k2 give ranks 0, 0, 1.
        if (i > 0 && keyed[i - 1].key.compare(keyed[i].key) != 0)
            ++rank;
        m_ranks[static_cast<std::size_t>(keyed[i].slot)] = rank;
    }
}
