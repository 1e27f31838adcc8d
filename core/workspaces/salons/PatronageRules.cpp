/*
 * Decides which patronages a salon may combine and which entry results they permit. Most functions
 * read or change only a SalonFields value. setPatronage handles a check box: for BPE or UKICPG it
 * applies the national rule, and for FIAP or IAAP it either removes the patronage or returns a
 * removal request. flagOf and referenceOf map a Patronage to its field so every function can treat
 * all six alike; resetDisallowedResults alone writes and saves entry records.
 */
#include "workspaces/salons/PatronageRules.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "store/ModelContext.h"

// Only the eight medal and ribbon results belong to a patronage; every other status needs none.
std::optional<ResultPatronage> patronageOfResult(EntryStatus status)
{
    switch (status) {
    case EntryStatus::fiapGoldMedal:
    case EntryStatus::fiapSilverMedal:
    case EntryStatus::fiapBronzeMedal:
    case EntryStatus::fiapRibbon:
        return ResultPatronage::fiap;
    case EntryStatus::iaapGoldMedal:
    case EntryStatus::iaapSilverMedal:
    case EntryStatus::iaapBronzeMedal:
    case EntryStatus::iaapRibbon:
        return ResultPatronage::iaap;
    default:
        return std::nullopt;
    }
}

bool isResultStatusAllowed(EntryStatus status, const SalonFields &salon)
{
    const auto patronage = patronageOfResult(status);
    if (!patronage)
        return true;
    // A result tied to a patronage is allowed only while that patronage's flag is on. For example,
    // fiapRibbon is refused while hasFIAPPatronage is false.
    return *patronage == ResultPatronage::fiap ? salon.hasFIAPPatronage : salon.hasIAAPPatronage;
}

QList<EntryStatus> allowedResultStatuses(const SalonFields &salon)
{
    QList<EntryStatus> allowed;
    for (EntryStatus status : resultPickerOrder()) {
        if (isResultStatusAllowed(status, salon))
            allowed.append(status);
    }
    return allowed;
}

bool hasNationalPatronage(const SalonFields &salon)
{
    return salon.hasBPEPatronage || salon.hasUKICPGPatronage;
}

bool hasInternationalPatronage(const SalonFields &salon)
{
    return salon.hasFIAPPatronage || salon.hasPSAPatronage || salon.hasIAAPPatronage || salon.hasGPUPatronage;
}

void applyNationalPatronage(SalonFields &salon, NationalPatronage patronage)
{
    // The scope is forced to National first. All four international flags go off with their
    // references cleared, and only the other national patronage is cleared, so the chosen one
    // keeps its reference.
    salon.iaapTypeValue = rawValue(IAAPEventType::national);
    salon.hasFIAPPatronage = false;
    salon.fiapReference.clear();
    salon.hasPSAPatronage = false;
    salon.psaReference.clear();
    salon.hasIAAPPatronage = false;
    salon.iaapReference.clear();
    salon.hasGPUPatronage = false;
    salon.gpuReference.clear();
    if (patronage == NationalPatronage::bpe) {
        salon.hasBPEPatronage = true;
        salon.hasUKICPGPatronage = false;
        salon.ukicpgReference.clear();
    } else {
        salon.hasUKICPGPatronage = true;
        salon.hasBPEPatronage = false;
        salon.bpeReference.clear();
    }
}

void enforceNationalPatronage(SalonFields &salon)
{
    // BPE wins when both national flags are on, so UKICPG is then turned off; with neither on,
    // nothing changes.
    if (salon.hasBPEPatronage)
        applyNationalPatronage(salon, NationalPatronage::bpe);
    else if (salon.hasUKICPGPatronage)
        applyNationalPatronage(salon, NationalPatronage::ukicpg);
}

void removeResultPatronage(SalonFields &salon, ResultPatronage patronage)
{
    if (patronage == ResultPatronage::fiap) {
        salon.hasFIAPPatronage = false;
        salon.fiapReference.clear();
    } else {
        salon.hasIAAPPatronage = false;
        salon.iaapReference.clear();
    }
}

IAAPEventType displayedScope(const SalonFields &salon)
{
    if (hasNationalPatronage(salon))
        return IAAPEventType::national;
    // Under national patronage the stored text is ignored; a stored text that scopeOf cannot read
    // shows as International.
    return scopeOf(salon.iaapTypeValue).value_or(IAAPEventType::international);
}

void chooseScope(SalonFields &salon, IAAPEventType scope)
{
    salon.iaapTypeValue = rawValue(hasNationalPatronage(salon) ? IAAPEventType::national : scope);
}

namespace {

bool &flagOf(SalonFields &salon, Patronage patronage)
{
    switch (patronage) {
    case Patronage::fiap:
        return salon.hasFIAPPatronage;
    case Patronage::gpu:
        return salon.hasGPUPatronage;
    case Patronage::psa:
        return salon.hasPSAPatronage;
    case Patronage::bpe:
        return salon.hasBPEPatronage;
    case Patronage::iaap:
        return salon.hasIAAPPatronage;
    case Patronage::ukicpg:
        // UKICPG breaks out of the switch so that the return after it ends every path with a
        // reference.
        break;
    }
    return salon.hasUKICPGPatronage;
}

QString &referenceOf(SalonFields &salon, Patronage patronage)
{
    switch (patronage) {
    case Patronage::fiap:
        return salon.fiapReference;
    case Patronage::gpu:
        return salon.gpuReference;
    case Patronage::psa:
        return salon.psaReference;
    case Patronage::bpe:
        return salon.bpeReference;
    case Patronage::iaap:
        return salon.iaapReference;
    case Patronage::ukicpg:
        break;
    }
    return salon.ukicpgReference;
}

} // namespace

bool patronageFlag(const SalonFields &salon, Patronage patronage)
{
    return flagOf(const_cast<SalonFields &>(salon), patronage);
}

const QString &patronageReference(const SalonFields &salon, Patronage patronage)
{
    return referenceOf(const_cast<SalonFields &>(salon), patronage);
}

void setPatronageReference(SalonFields &salon, Patronage patronage, const QString &reference)
{
    referenceOf(salon, patronage) = reference;
}

void clearReferencesOfDisabledPatronages(SalonFields &salon)
{
    // No flag is changed here; only references left behind by patronages that are off are emptied.
    for (Patronage patronage :
         {Patronage::fiap, Patronage::psa, Patronage::iaap, Patronage::gpu, Patronage::bpe, Patronage::ukicpg}) {
        if (!flagOf(salon, patronage))
            referenceOf(salon, patronage).clear();
    }
}

bool isPatronageToggleEnabled(const SalonFields &salon, Patronage patronage)
{
    // National and international patronage exclude each other. BPE is disabled while UKICPG or any
    // international patronage is on, and UKICPG likewise while BPE or any international one is on.
    // The four international toggles are disabled while either national one is on.
    switch (patronage) {
    case Patronage::bpe:
        return !salon.hasUKICPGPatronage && !hasInternationalPatronage(salon);
    case Patronage::ukicpg:
        return !salon.hasBPEPatronage && !hasInternationalPatronage(salon);
    default:
        return !hasNationalPatronage(salon);
    }
}

bool isPatronageReferenceEnabled(const SalonFields &salon, Patronage patronage)
{
    // A reference field is editable only while its check box is both enabled and ticked.
    return isPatronageToggleEnabled(salon, patronage) && patronageFlag(salon, patronage);
}

bool isScopePickerEnabled(const SalonFields &salon)
{
    return !hasNationalPatronage(salon);
}

QList<PatronageEntryResult> entriesHoldingResultsOf(ResultPatronage patronage,
                                                    const QList<PatronageEntryResult> &entries)
{
    QList<PatronageEntryResult> holding;
    for (const PatronageEntryResult &entry : entries) {
        // Only an exact result text counts: a text that names no result is pending.
        for (EntryStatus status : resultPickerOrder()) {
            // Compares the raw text of each of the patronage's results with the stored value. The
            // first match ends the search, so an entry is listed at most once.
            if (patronageOfResult(status) == patronage && rawValue(status) == entry.statusValue) {
                holding.append(entry);
                break;
            }
        }
    }
    return holding;
}

std::optional<PatronageRemovalRequest> setPatronage(SalonFields &salon, Patronage patronage, bool on,
                                                    const QList<PatronageEntryResult> &entries)
{
    if (on) {
        // Turning a patronage on always sets its flag; for BPE or UKICPG the national rule then
        // clears the others and sets the scope.
        flagOf(salon, patronage) = true;
        if (patronage == Patronage::bpe)
            applyNationalPatronage(salon, NationalPatronage::bpe);
        else if (patronage == Patronage::ukicpg)
            applyNationalPatronage(salon, NationalPatronage::ukicpg);
        return std::nullopt;
    }
    if (patronage == Patronage::fiap || patronage == Patronage::iaap) {
        const ResultPatronage result = patronage == Patronage::fiap ? ResultPatronage::fiap : ResultPatronage::iaap;
        // Turning off a FIAP or IAAP patronage that is already off changes nothing and asks for no
        // confirmation.
        if (!flagOf(salon, patronage))
            return std::nullopt;
        QList<PatronageEntryResult> holding = entriesHoldingResultsOf(result, entries);
        if (holding.isEmpty()) {
            removeResultPatronage(salon, result);
            return std::nullopt;
        }
        // The salon is left unchanged: the flag and the holding entries are reset only once the
        // request is confirmed.
        return PatronageRemovalRequest{QUuid::createUuid(), result, std::move(holding)};
    }
    // GPU, PSA, BPE and UKICPG turn off at once with their reference cleared, since no result
    // depends on them.
    flagOf(salon, patronage) = false;
    referenceOf(salon, patronage).clear();
    return std::nullopt;
}

ResetOutcome resetDisallowedResults(ModelContext &context, SalonModel &salon, const SalonFields &workingCopy)
{
    const SalonFields saved = salonFieldsOf(salon);
    ResetOutcome outcome;
    for (EntryModel *entry : salon.entries()) {
        const EntryStatus status = entry->status();
        // An entry is kept when either the stored salon or the working copy allows its result, so
        // only results both refuse are reset. For example, a FIAP medal survives while FIAP is on
        // in either of them.
        if (isResultStatusAllowed(status, saved) || isResultStatusAllowed(status, workingCopy))
            continue;
        entry->setStatusValue(rawValue(EntryStatus::pending));
        entry->setScore(std::nullopt);
        outcome.resetEntryIDs.append(entry->id());
    }
    if (outcome.resetEntryIDs.isEmpty())
        return outcome;
    outcome.error = context.save();
    if (outcome.error) {
        context.rollback();
        // After a rollback the list is emptied, so a failed save never reports entries as reset.
        outcome.resetEntryIDs.clear();
    }
    return outcome;
}
