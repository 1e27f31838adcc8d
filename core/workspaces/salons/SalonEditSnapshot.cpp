/*
 * Captures the comparable part of a salon so that edits can be detected by value. Both
 * constructors and ofFields go through readFields and copyCompared, which normalize the country
 * and scope, so raw texts that resolve to the same country or scope compare equal; apply runs the
 * same copy in reverse. The constructors also record each entry's status and score sorted by
 * identifier, though operator== compares only the fields.
 */
#include "workspaces/salons/SalonEditSnapshot.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"

#include <algorithm>
#include <array>

SalonEditSnapshot::SalonEditSnapshot(const SalonModel &salon) : SalonEditSnapshot(salon, salonFieldsOf(salon))
{
}

SalonEditSnapshot::SalonEditSnapshot(const SalonModel &salon, const SalonFields &fields)
{
    readFields(fields);
    for (const EntryModel *entry : salon.entries())
        m_entryResults.append({entry->id(), entry->status(), entry->score()});
    // Sorting by identifier gives a fixed order that does not depend on the order of the salon's
    // entries relationship.
    stableSortInPlace(m_entryResults, [](const SalonEntryResultSnapshot &a, const SalonEntryResultSnapshot &b) {
        return a.entryID < b.entryID;
    });
}

SalonEditSnapshot SalonEditSnapshot::ofFields(const SalonFields &fields)
{
    SalonEditSnapshot snapshot;
    snapshot.readFields(fields);
    return snapshot;
}

namespace {

// A patronage's switch and reference in a working copy.
struct PatronageMembers {
    bool SalonFields::*has;
    QString SalonFields::*reference;
};

// One table drives both the copying and the comparing of the six patronages, so a row added here
// is picked up by both.
constexpr std::array<PatronageMembers, 6> patronageMembers{{
    {&SalonFields::hasFIAPPatronage, &SalonFields::fiapReference},
    {&SalonFields::hasPSAPatronage, &SalonFields::psaReference},
    {&SalonFields::hasIAAPPatronage, &SalonFields::iaapReference},
    {&SalonFields::hasGPUPatronage, &SalonFields::gpuReference},
    {&SalonFields::hasBPEPatronage, &SalonFields::bpeReference},
    {&SalonFields::hasUKICPGPatronage, &SalonFields::ukicpgReference},
}};

// Copies the seventeen compared fields, the country as its canonical name and the scope as its raw
// value ("" for a text that names none).
void copyCompared(const SalonFields &from, SalonFields &to)
{
    to.name = from.name;
    const std::optional<Country> country = countryOf(from.countryValue);
    // An unrecognised country text becomes empty, so it compares equal to having no country.
    to.countryValue = country ? country->rawValue() : QString();
    to.closingDate = from.closingDate;
    for (const PatronageMembers &patronage : patronageMembers) {
        to.*patronage.has = from.*patronage.has;
        to.*patronage.reference = from.*patronage.reference;
    }
    const std::optional<IAAPEventType> scope = scopeOf(from.iaapTypeValue);
    to.iaapTypeValue = scope ? rawValue(*scope) : QString();
    to.notes = from.notes;
}

} // namespace

void SalonEditSnapshot::readFields(const SalonFields &fields)
{
    copyCompared(fields, m_fields);
}

void SalonEditSnapshot::apply(SalonFields &fields) const
{
    copyCompared(m_fields, fields);
}

bool operator==(const SalonEditSnapshot &a, const SalonEditSnapshot &b)
{
    const SalonFields &x = a.m_fields;
    const SalonFields &y = b.m_fields;
    // Judging and results dates are not compared, so changing only them does not count as an edit
    // here.
    return x.name == y.name && x.countryValue == y.countryValue && x.closingDate == y.closingDate &&
           x.iaapTypeValue == y.iaapTypeValue && x.notes == y.notes &&
           std::all_of(patronageMembers.cbegin(), patronageMembers.cend(),
                       [&](const PatronageMembers &patronage) {
                           return x.*patronage.has == y.*patronage.has &&
                                  x.*patronage.reference == y.*patronage.reference;
                       });
}
