/*
 * Orders entry histories with the latest salon closing first and salon names breaking ties. The
 * single-comparison predicates compare names with the localized case-insensitive text compare. The
 * sorts instead add each name to CollationRanks, rank them once, and stable-sort triples of item,
 * closing time and rank, so comparisons touch only integers. SalonNameRanks and
 * ExcludedRecordNameRanks build that rank table once over every salon or name a caller will sort
 * and reuse it for many lists.
 */
#include "workspaces/distinctions/browsers/EntryHistoryOrder.h"

#include <QHash>
#include <limits>
#include <vector>

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace {

// The smallest 64-bit value, so under the later-first comparison an absent or invalid date sorts
// after every real instant.
constexpr qint64 distantPast = std::numeric_limits<qint64>::min();

// A null entry, a missing salon, no closing date or an invalid one all give distantPast.
qint64 closingTime(const EntryModel *entry)
{
    const SalonModel *salon = entry ? entry->salon() : nullptr;
    if (!salon || !salon->closingDate() || !salon->closingDate()->isValid())
        return distantPast;
    return salon->closingDate()->toMSecsSinceEpoch();
}

QString salonNameOf(const EntryModel *entry)
{
    const SalonModel *salon = entry ? entry->salon() : nullptr;
    return salon ? salon->name() : QString();
}

// An element with its closing time and the rank of its tie-break name.
template <typename T>
struct Keyed {
    T item;
    qint64 time;
    int nameRank;
};

// Later time first; equal times go to the smaller name rank. Equal time and rank make neither
// precede, so the stable sort keeps input order.
template <typename T>
bool keyedPrecedes(const Keyed<T> &a, const Keyed<T> &b)
{
    if (a.time != b.time)
        return a.time > b.time;
    return a.nameRank < b.nameRank;
}

// Sorts items newest first, ties by the rank that rankOf gives each item.
template <typename T, typename EntryOf, typename RankOf>
void sortNewestFirstByRank(QList<T> &items, EntryOf entryOf, RankOf rankOf)
{
    // Fewer than two items need no order, so no keys or ranks are computed.
    if (items.size() < 2)
        return;
    std::vector<Keyed<T>> keyed;
    keyed.reserve(static_cast<std::size_t>(items.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Both keys are read from items[i] before it is moved into the triple below, since the
        // move may leave items[i] empty.
        const qint64 time = closingTime(entryOf(items.at(i)));
        // The index is passed so a caller can look up ranks it prepared per position; it is the
        // item's place in the input, before any moving.
        const int rank = rankOf(items.at(i), i);
        keyed.push_back(Keyed<T>{std::move(items[i]), time, rank});
    }
    // Stable, so items with equal time and rank stay in the order they came.
    stableSortInPlace(keyed, keyedPrecedes<T>);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i] = std::move(keyed[static_cast<std::size_t>(i)].item);
}

// Sorts items newest first, ties by the name that nameOf gives, ranking each name once.
template <typename T, typename EntryOf, typename NameOf>
void sortNewestFirst(QList<T> &items, EntryOf entryOf, NameOf nameOf)
{
    if (items.size() < 2)
        return;
    CollationRanks ranks;
    std::vector<qsizetype> nameSlots;
    nameSlots.reserve(static_cast<std::size_t>(items.size()));
    // nameSlots[i] holds item i's slot; rankOf is read only after rank() has run over every added
    // name.
    for (const T &item : items)
        nameSlots.push_back(ranks.add(nameOf(item)));
    ranks.rank();
    // The lambda captures ranks and nameSlots by reference; both outlive the call it is used in.
    sortNewestFirstByRank(items, entryOf, [&ranks, &nameSlots](const T &, qsizetype i) {
        return ranks.rankOf(nameSlots[static_cast<std::size_t>(i)]);
    });
}

} // namespace

std::optional<QDateTime> salonClosingDate(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    if (!salon || !salon->closingDate() || !salon->closingDate()->isValid())
        return std::nullopt;
    // Returns the stored date only once it is known to exist and be valid, matching closingTime's
    // rule.
    return salon->closingDate();
}

bool entryPrecedesBySalonDate(const EntryModel &a, const EntryModel &b)
{
    const qint64 timeA = closingTime(&a);
    const qint64 timeB = closingTime(&b);
    if (timeA != timeB)
        return timeA > timeB;
    // Names equal apart from case compare as 0, so neither entry precedes the other.
    return TextServices::localizedCaseInsensitiveCompare(salonNameOf(&a), salonNameOf(&b)) < 0;
}

bool entryPrecedesByClosingDate(const EntryModel &a, const EntryModel &b)
{
    return closingTime(&a) > closingTime(&b);
}

bool excludedRecordPrecedes(const FIAPExcludedRecord &a, const FIAPExcludedRecord &b)
{
    // The tie-break uses the record's own salonName, not the name of the entry's salon, though the
    // time still comes from the entry.
    const qint64 timeA = closingTime(a.entry);
    const qint64 timeB = closingTime(b.entry);
    if (timeA != timeB)
        return timeA > timeB;
    return TextServices::localizedCaseInsensitiveCompare(a.salonName, b.salonName) < 0;
}

void sortEntriesNewestSalonFirst(QList<EntryModel *> &entries)
{
    sortNewestFirst(entries, [](EntryModel *entry) { return entry; }, [](EntryModel *entry) { return salonNameOf(entry); });
}

void sortEntriesByClosingDate(QList<EntryModel *> &entries)
{
    // A plain stable sort on closing time alone, with no name key; equal times keep input order.
    stableSortInPlace(entries, [](const EntryModel *a, const EntryModel *b) { return closingTime(a) > closingTime(b); });
}

void sortFIAPResultRecordsNewestSalonFirst(QList<FIAPResultRecord> &records)
{
    sortNewestFirst(records, [](const FIAPResultRecord &record) { return record.entry; },
                    [](const FIAPResultRecord &record) { return salonNameOf(record.entry); });
}

void sortExcludedRecords(QList<FIAPExcludedRecord> &records)
{
    // Unlike the other sorts, names come from the record's stored salonName.
    sortNewestFirst(records, [](const FIAPExcludedRecord &record) { return record.entry; },
                    [](const FIAPExcludedRecord &record) { return record.salonName; });
}

// Entries are dereferenced, while their salons may be null.
SalonNameRanks::SalonNameRanks(const QList<EntryModel *> &entries)
{
    QList<const SalonModel *> salons;
    salons.reserve(entries.size());
    for (const EntryModel *entry : entries)
        salons.append(entry->salon());
    rankSalons(salons);
}

SalonNameRanks::SalonNameRanks(const QHash<QString, QList<FIAPResultRecord>> &recordsByKey)
{
    QList<const SalonModel *> salons;
    for (const QList<FIAPResultRecord> &records : recordsByKey) {
        for (const FIAPResultRecord &record : records)
            salons.append(record.entry ? record.entry->salon() : nullptr);
    }
    rankSalons(salons);
}

void SalonNameRanks::rankSalons(const QList<const SalonModel *> &salons)
{
    CollationRanks ranks;
    QHash<const SalonModel *, qsizetype> nameSlots;
    // The null salon is added first with the empty name, so the loop never calls name() on a null
    // salon and entries without a salon tie with an empty name.
    nameSlots.insert(nullptr, ranks.add(QString()));
    for (const SalonModel *salon : salons) {
        if (!nameSlots.contains(salon))
            nameSlots.insert(salon, ranks.add(salon->name()));
    }
    ranks.rank();
    // Copies each salon's final rank into the table the sorts read; the slots are no longer needed
    // after this.
    for (auto it = nameSlots.cbegin(); it != nameSlots.cend(); ++it)
        m_rankOfSalon.insert(it.key(), ranks.rankOf(it.value()));
}

void SalonNameRanks::sortNewestSalonFirst(QList<EntryModel *> &entries) const
{
    // The position index is ignored: every rank comes from the table, and a salon not in it gets
    // rank 0.
    sortNewestFirstByRank(entries, [](EntryModel *entry) { return entry; },
                          [this](EntryModel *entry, qsizetype) { return m_rankOfSalon.value(entry->salon(), 0); });
}

void SalonNameRanks::sortNewestSalonFirst(QList<FIAPResultRecord> &records) const
{
    sortNewestFirstByRank(records, [](const FIAPResultRecord &record) { return record.entry; },
                          [this](const FIAPResultRecord &record, qsizetype) {
                              // A record without an entry looks up the null salon, which the
                              // constructor always ranks.
                              return m_rankOfSalon.value(record.entry ? record.entry->salon() : nullptr, 0);
                          });
}

ExcludedRecordNameRanks::ExcludedRecordNameRanks(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey)
{
    CollationRanks ranks;
    for (const QList<FIAPExcludedRecord> &records : recordsByKey) {
        // Every record's name is added, repeated texts included.
        for (const FIAPExcludedRecord &record : records)
            ranks.add(record.salonName);
    }
    ranks.rank();
    m_rankOfName.reserve(ranks.size());
    // A text added more than once is inserted again under the same key, so the last insert's rank
    // is the one kept.
    for (qsizetype slot = 0; slot < ranks.size(); ++slot)
        m_rankOfName.insert(ranks.textOf(slot), ranks.rankOf(slot));
}

void ExcludedRecordNameRanks::sortNewestSalonFirst(QList<FIAPExcludedRecord> &records) const
{
    sortNewestFirstByRank(records, [](const FIAPExcludedRecord &record) { return record.entry; },
                          [this](const FIAPExcludedRecord &record, qsizetype) {
                              // A name not ranked by the constructor gets rank 0.
                              return m_rankOfName.value(record.salonName, 0);
                          });
}
