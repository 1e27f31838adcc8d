#pragma once

// Ranks texts under the localized case-insensitive comparison of the default locale, so that a
// sort over many elements compares small integers instead of texts. Each distinct text gets one
// collation key; texts that the comparison finds the same share a rank.
//
//   CollationRanks ranks;
//   const qsizetype slot = ranks.add(text);   // for every text first
//   ranks.rank();                              // once, after the last add
//   ranks.rankOf(slot)                         // then: rankOf(a) < rankOf(b) exactly when
//                                              // localizedCaseInsensitiveCompare(a, b) < 0

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class CollationRanks
{
public:
    // Registers a text and returns its slot; the same text always gets the same slot.
    qsizetype add(const QString &text);

    // Orders the registered texts. Texts added afterwards have no rank until it is called again.
    void rank();

    int rankOf(qsizetype slot) const { return m_ranks[static_cast<std::size_t>(slot)]; }
    const QString &textOf(qsizetype slot) const { return m_texts[slot]; }
    qsizetype size() const { return m_texts.size(); }

private:
    QHash<QString, qsizetype> m_slots;
    QStringList m_texts;
    std::vector<int> m_ranks;
};
