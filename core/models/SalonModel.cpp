/*
 * Holds a salon's stored values and the entries linked to it. Each setter returns early when the
 * value is unchanged and otherwise calls willChange before assigning, so the tracker records only
 * real changes and sees the old value first. country and iaapEventType read typed values from the
 * stored texts, and clearReferencesOfDisabledPatronages goes through the setters so it is tracked
 * like any edit.
 */
#include "models/SalonModel.h"

#include "models/EntryModel.h"
#include "platform/TextServices.h"

SalonModel::SalonModel(Fields fields) : m_fields(std::move(fields)) {}

std::shared_ptr<SalonModel> SalonModel::create(Fields fields)
{
    return std::shared_ptr<SalonModel>(new SalonModel(std::move(fields)));
}

// Clears each linked entry's back pointer so no entry keeps pointing at this salon.
SalonModel::~SalonModel()
{
    for (EntryModel *entry : std::as_const(m_entries))
        entry->m_salon = nullptr;
}

std::optional<Country> SalonModel::country() const
{
    // Trimming first makes a text of only spaces read as absent, and normalized is never given the
    // surrounding spaces.
    const QString text = TextServices::trimmed(m_fields.countryValue);
    if (text.isEmpty())
        return std::nullopt;
    if (auto canonical = Country::normalized(text))
        return canonical;
    // A text normalized does not recognise is kept as typed, trimmed, rather than dropped.
    return Country(text);
}

std::optional<IAAPEventType> SalonModel::iaapEventType() const
{
    // Empty is what setIaapEventType stores for none. Other texts go through fromRawValue, so
    // "National" reads as national while "national" reads as absent, matching being
    // case-sensitive.
    if (m_fields.iaapTypeValue.isEmpty())
        return std::nullopt;
    return fromRawValue<IAAPEventType>(m_fields.iaapTypeValue);
}

void SalonModel::setIaapEventType(std::optional<IAAPEventType> type)
{
    // Going through setIaapTypeValue keeps the unchanged check and willChange in one place.
    setIaapTypeValue(type ? rawValue(*type) : QString());
}

void SalonModel::clearReferencesOfDisabledPatronages()
{
    // Flags are read as stored; a reference that is already empty hits its setter's early return,
    // so no change is recorded for it.
    if (!m_fields.hasFIAPPatronage)
        setFiapReference(QString());
    if (!m_fields.hasPSAPatronage)
        setPsaReference(QString());
    if (!m_fields.hasIAAPPatronage)
        setIaapReference(QString());
    if (!m_fields.hasGPUPatronage)
        setGpuReference(QString());
    if (!m_fields.hasBPEPatronage)
        setBpeReference(QString());
    if (!m_fields.hasUKICPGPatronage)
        setUkicpgReference(QString());
}

// The same pattern as every setter here: comparing first means assigning an equal value does not
// call willChange.
void SalonModel::setId(const QString & value)
{
    if (m_fields.id == value)
        return;
    willChange();
    m_fields.id = value;
}

void SalonModel::setName(const QString & value)
{
    if (m_fields.name == value)
        return;
    willChange();
    m_fields.name = value;
}

void SalonModel::setCountryValue(const QString & value)
{
    if (m_fields.countryValue == value)
        return;
    willChange();
    m_fields.countryValue = value;
}

// Two absent dates compare equal, so clearing an already-absent date records nothing.
void SalonModel::setClosingDate(const std::optional<QDateTime> & value)
{
    if (m_fields.closingDate == value)
        return;
    willChange();
    m_fields.closingDate = value;
}

void SalonModel::setJudgingDate(const std::optional<QDateTime> & value)
{
    if (m_fields.judgingDate == value)
        return;
    willChange();
    m_fields.judgingDate = value;
}

void SalonModel::setResultsDate(const std::optional<QDateTime> & value)
{
    if (m_fields.resultsDate == value)
        return;
    willChange();
    m_fields.resultsDate = value;
}

// Turning a patronage off keeps its reference; clearReferencesOfDisabledPatronages empties it
// separately.
void SalonModel::setHasFIAPPatronage(bool value)
{
    if (m_fields.hasFIAPPatronage == value)
        return;
    willChange();
    m_fields.hasFIAPPatronage = value;
}

void SalonModel::setFiapReference(const QString & value)
{
    if (m_fields.fiapReference == value)
        return;
    willChange();
    m_fields.fiapReference = value;
}

void SalonModel::setHasPSAPatronage(bool value)
{
    if (m_fields.hasPSAPatronage == value)
        return;
    willChange();
    m_fields.hasPSAPatronage = value;
}

void SalonModel::setPsaReference(const QString & value)
{
    if (m_fields.psaReference == value)
        return;
    willChange();
    m_fields.psaReference = value;
}

void SalonModel::setHasIAAPPatronage(bool value)
{
    if (m_fields.hasIAAPPatronage == value)
        return;
    willChange();
    m_fields.hasIAAPPatronage = value;
}

void SalonModel::setIaapReference(const QString & value)
{
    if (m_fields.iaapReference == value)
        return;
    willChange();
    m_fields.iaapReference = value;
}

// Takes any text unchecked; iaapEventType decides how it reads.
void SalonModel::setIaapTypeValue(const QString & value)
{
    if (m_fields.iaapTypeValue == value)
        return;
    willChange();
    m_fields.iaapTypeValue = value;
}

void SalonModel::setHasGPUPatronage(bool value)
{
    if (m_fields.hasGPUPatronage == value)
        return;
    willChange();
    m_fields.hasGPUPatronage = value;
}

void SalonModel::setGpuReference(const QString & value)
{
    if (m_fields.gpuReference == value)
        return;
    willChange();
    m_fields.gpuReference = value;
}

void SalonModel::setHasBPEPatronage(bool value)
{
    if (m_fields.hasBPEPatronage == value)
        return;
    willChange();
    m_fields.hasBPEPatronage = value;
}

void SalonModel::setBpeReference(const QString & value)
{
    if (m_fields.bpeReference == value)
        return;
    willChange();
    m_fields.bpeReference = value;
}

void SalonModel::setHasUKICPGPatronage(bool value)
{
    if (m_fields.hasUKICPGPatronage == value)
        return;
    willChange();
    m_fields.hasUKICPGPatronage = value;
}

void SalonModel::setUkicpgReference(const QString & value)
{
    if (m_fields.ukicpgReference == value)
        return;
    willChange();
    m_fields.ukicpgReference = value;
}

void SalonModel::setNotes(const QString & value)
{
    if (m_fields.notes == value)
        return;
    willChange();
    m_fields.notes = value;
}
