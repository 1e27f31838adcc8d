#include "workspaces/salons/SalonEditSnapshot.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/StableSort.h"

SalonEditSnapshot::SalonEditSnapshot(const SalonModel &salon) : SalonEditSnapshot(salon, salonFieldsOf(salon))
{
}

SalonEditSnapshot::SalonEditSnapshot(const SalonModel &salon, const SalonFields &fields)
{
    readFields(fields);
    for (const EntryModel *entry : salon.entries())
        m_entryResults.append({entry->id(), entry->status(), entry->score()});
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

void SalonEditSnapshot::readFields(const SalonFields &fields)
{
    m_name = fields.name;
    m_country = countryOf(fields.countryValue);
    m_closingDate = fields.closingDate;
    m_hasFIAPPatronage = fields.hasFIAPPatronage;
    m_fiapReference = fields.fiapReference;
    m_hasPSAPatronage = fields.hasPSAPatronage;
    m_psaReference = fields.psaReference;
    m_hasIAAPPatronage = fields.hasIAAPPatronage;
    m_iaapReference = fields.iaapReference;
    m_iaapType = scopeOf(fields.iaapTypeValue);
    m_hasGPUPatronage = fields.hasGPUPatronage;
    m_gpuReference = fields.gpuReference;
    m_hasBPEPatronage = fields.hasBPEPatronage;
    m_bpeReference = fields.bpeReference;
    m_hasUKICPGPatronage = fields.hasUKICPGPatronage;
    m_ukicpgReference = fields.ukicpgReference;
    m_notes = fields.notes;
}

void SalonEditSnapshot::apply(SalonFields &fields) const
{
    fields.name = m_name;
    fields.countryValue = m_country ? m_country->rawValue() : QString();
    fields.closingDate = m_closingDate;
    fields.hasFIAPPatronage = m_hasFIAPPatronage;
    fields.fiapReference = m_fiapReference;
    fields.hasPSAPatronage = m_hasPSAPatronage;
    fields.psaReference = m_psaReference;
    fields.hasIAAPPatronage = m_hasIAAPPatronage;
    fields.iaapReference = m_iaapReference;
    fields.iaapTypeValue = m_iaapType ? rawValue(*m_iaapType) : QString();
    fields.hasGPUPatronage = m_hasGPUPatronage;
    fields.gpuReference = m_gpuReference;
    fields.hasBPEPatronage = m_hasBPEPatronage;
    fields.bpeReference = m_bpeReference;
    fields.hasUKICPGPatronage = m_hasUKICPGPatronage;
    fields.ukicpgReference = m_ukicpgReference;
    fields.notes = m_notes;
}

bool operator==(const SalonEditSnapshot &a, const SalonEditSnapshot &b)
{
    return a.m_name == b.m_name && a.m_country == b.m_country && a.m_closingDate == b.m_closingDate
        && a.m_hasFIAPPatronage == b.m_hasFIAPPatronage && a.m_fiapReference == b.m_fiapReference
        && a.m_hasPSAPatronage == b.m_hasPSAPatronage && a.m_psaReference == b.m_psaReference
        && a.m_hasIAAPPatronage == b.m_hasIAAPPatronage && a.m_iaapReference == b.m_iaapReference
        && a.m_iaapType == b.m_iaapType && a.m_hasGPUPatronage == b.m_hasGPUPatronage
        && a.m_gpuReference == b.m_gpuReference && a.m_hasBPEPatronage == b.m_hasBPEPatronage
        && a.m_bpeReference == b.m_bpeReference && a.m_hasUKICPGPatronage == b.m_hasUKICPGPatronage
        && a.m_ukicpgReference == b.m_ukicpgReference && a.m_notes == b.m_notes;
}
