#pragma once

// The last saved state of a salon being edited: the compared fields, and each entry's result.

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "models/Country.h"
#include "models/Vocabulary.h"
#include "workspaces/salons/SalonFields.h"

class SalonModel;

struct SalonEntryResultSnapshot {
    QString entryID;
    // A stored text that names no result is recorded as pending.
    EntryStatus status = EntryStatus::pending;
    std::optional<qint64> score;
    friend bool operator==(const SalonEntryResultSnapshot &, const SalonEntryResultSnapshot &) = default;
};

class SalonEditSnapshot
{
public:
    // The salon's values now, its entries' results sorted by identifier.
    explicit SalonEditSnapshot(const SalonModel &salon);
    // The compared values of the fields, with the salon's entries' results sorted by identifier.
    SalonEditSnapshot(const SalonModel &salon, const SalonFields &fields);
    // The compared values of a working copy; entry results are left empty.
    static SalonEditSnapshot ofFields(const SalonFields &fields);

    // Writes the compared fields back into a working copy: the country as its canonical name (or
    // "" without one), the scope as its raw value (or "" when it names none).
    void apply(SalonFields &fields) const;

    const QString &name() const { return m_fields.name; }
    std::optional<Country> country() const { return countryOf(m_fields.countryValue); }
    std::optional<IAAPEventType> iaapType() const { return scopeOf(m_fields.iaapTypeValue); }
    const QList<SalonEntryResultSnapshot> &entryResults() const { return m_entryResults; }

    // Equal when the seventeen compared fields are equal; entry results take no part.
    friend bool operator==(const SalonEditSnapshot &a, const SalonEditSnapshot &b);
    friend bool operator!=(const SalonEditSnapshot &a, const SalonEditSnapshot &b) { return !(a == b); }

private:
    SalonEditSnapshot() = default;
    void readFields(const SalonFields &fields);

    // The compared fields (the others stay empty), the country and the scope as their canonical
    // raw values ("" for a text that names none).
    SalonFields m_fields;
    QList<SalonEntryResultSnapshot> m_entryResults;
};
