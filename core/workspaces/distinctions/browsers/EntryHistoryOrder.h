#pragma once

// The orders of entry histories in the Distinctions section. Every order is a strict
// comes-before predicate used with the stable sort, so entries it cannot tell apart keep the order
// in which they came. A missing salon or closing date counts as the most distant past.
//
// The sorts compute each salon name's collation rank once per sort and then compare integers;
// the predicates compare texts directly and serve single comparisons.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "engines/FIAPAudit.h"

class EntryModel;
class SalonModel;

// The salon's closing instant, or none without a salon or closing date.
std::optional<QDateTime> salonClosingDate(const EntryModel &entry);

// a's salon closes later; equal instants by salon name (empty without a salon) in the localized
// case-insensitive order; names equal apart from case decide nothing.
bool entryPrecedesBySalonDate(const EntryModel &a, const EntryModel &b);
// a's salon closes later; no further key.
bool entryPrecedesByClosingDate(const EntryModel &a, const EntryModel &b);
// The excluded record's salon closes later; equal instants by the record's own salonName.
bool excludedRecordPrecedes(const FIAPExcludedRecord &a, const FIAPExcludedRecord &b);

// Stable sorts in place under the orders above.
void sortEntriesNewestSalonFirst(QList<EntryModel *> &entries);
void sortEntriesByClosingDate(QList<EntryModel *> &entries);
void sortFIAPResultRecordsNewestSalonFirst(QList<FIAPResultRecord> &records);
void sortExcludedRecords(QList<FIAPExcludedRecord> &records);

// The sorts of the entry salon-date order over salon name ranks made once for many sorts (the
// group builders rank every salon of their input before sorting each group). They order exactly
// as the sorts above.
class SalonNameRanks
{
public:
    explicit SalonNameRanks(const QList<EntryModel *> &entries);
    // Every salon of the records' entries, in every list.
    explicit SalonNameRanks(const QHash<QString, QList<FIAPResultRecord>> &recordsByKey);
    void sortNewestSalonFirst(QList<EntryModel *> &entries) const;
    // As sortFIAPResultRecordsNewestSalonFirst, for records whose salons were ranked.
    void sortNewestSalonFirst(QList<FIAPResultRecord> &records) const;

private:
    void rankSalons(const QList<const SalonModel *> &salons);

    QHash<const SalonModel *, int> m_rankOfSalon;
};

// The excluded records' order (excludedRecordPrecedes) over the ranks of every record's salonName
// in every list, made once for many sorts.
class ExcludedRecordNameRanks
{
public:
    explicit ExcludedRecordNameRanks(const QHash<QString, QList<FIAPExcludedRecord>> &recordsByKey);
    // As sortExcludedRecords, for records whose names were ranked.
    void sortNewestSalonFirst(QList<FIAPExcludedRecord> &records) const;

private:
    QHash<QString, int> m_rankOfName;
};
