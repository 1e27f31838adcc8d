/*
 * Copies a salon's stored fields into a SalonFields value and writes the editable ones back
 * through the model's setters. It also reads the free texts of the country and IAAP scope fields
 * as typed values. A copy taken by salonFieldsOf and then written back leaves the salon's
 * identifier and judging and results dates as they were.
 */
#include "workspaces/salons/SalonFields.h"

#include "platform/TextServices.h"

SalonFields salonFieldsOf(const SalonModel &salon)
{
    SalonFields fields;
    fields.id = salon.id();
    fields.name = salon.name();
    fields.countryValue = salon.countryValue();
    // The judging and results dates are copied so a working copy carries them, although
    // writeSalonFields never writes them back.
    fields.closingDate = salon.closingDate();
    fields.judgingDate = salon.judgingDate();
    fields.resultsDate = salon.resultsDate();
    fields.hasFIAPPatronage = salon.hasFIAPPatronage();
    fields.fiapReference = salon.fiapReference();
    fields.hasPSAPatronage = salon.hasPSAPatronage();
    fields.psaReference = salon.psaReference();
    fields.hasIAAPPatronage = salon.hasIAAPPatronage();
    fields.iaapReference = salon.iaapReference();
    fields.iaapTypeValue = salon.iaapTypeValue();
    fields.hasGPUPatronage = salon.hasGPUPatronage();
    fields.gpuReference = salon.gpuReference();
    fields.hasBPEPatronage = salon.hasBPEPatronage();
    fields.bpeReference = salon.bpeReference();
    fields.hasUKICPGPatronage = salon.hasUKICPGPatronage();
    fields.ukicpgReference = salon.ukicpgReference();
    fields.notes = salon.notes();
    return fields;
}

void writeSalonFields(SalonModel &salon, const SalonFields &fields)
{
    salon.setName(fields.name);
    salon.setCountryValue(fields.countryValue);
    salon.setClosingDate(fields.closingDate);
    salon.setHasFIAPPatronage(fields.hasFIAPPatronage);
    salon.setFiapReference(fields.fiapReference);
    salon.setHasPSAPatronage(fields.hasPSAPatronage);
    salon.setPsaReference(fields.psaReference);
    salon.setHasIAAPPatronage(fields.hasIAAPPatronage);
    salon.setIaapReference(fields.iaapReference);
    salon.setIaapTypeValue(fields.iaapTypeValue);
    salon.setHasGPUPatronage(fields.hasGPUPatronage);
    salon.setGpuReference(fields.gpuReference);
    salon.setHasBPEPatronage(fields.hasBPEPatronage);
    salon.setBpeReference(fields.bpeReference);
    salon.setHasUKICPGPatronage(fields.hasUKICPGPatronage);
    salon.setUkicpgReference(fields.ukicpgReference);
    salon.setNotes(fields.notes);
}

std::optional<Country> countryOf(const QString &countryValue)
{
    const QString text = TextServices::trimmed(countryValue);
    if (text.isEmpty())
        return std::nullopt;
    // A text Country::normalized recognizes is replaced by its canonical country; any other text
    // is kept as typed, so an unknown country is never dropped.
    if (auto canonical = Country::normalized(text))
        return canonical;
    return Country(text);
}

std::optional<IAAPEventType> scopeOf(const QString &iaapTypeValue)
{
    // Only an exactly empty text is tested here; whitespace or any other text goes to
    // fromRawValue, which decides whether it names a scope.
    if (iaapTypeValue.isEmpty())
        return std::nullopt;
    return fromRawValue<IAAPEventType>(iaapTypeValue);
}
