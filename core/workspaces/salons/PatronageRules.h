#pragma once

// Which patronages a salon may hold together and which results they allow. The rules work on a
// salon's fields as a value (a draft or an edit's working copy); only the reset of disallowed
// results writes records.

#include <QList>
#include <optional>

#include "models/Vocabulary.h"
#include "store/StoreError.h"
#include "workspaces/salons/PatronageRemovalRequest.h"
#include "workspaces/salons/SalonFields.h"

class ModelContext;

enum class NationalPatronage { bpe, ukicpg };

// The six patronages in the form's order of rows: FIAP, GPU, PSA, BPE, IAAP, UKICPG.
enum class Patronage { fiap, gpu, psa, bpe, iaap, ukicpg };

// The results a salon allows, in result-picker order: the four FIAP results need FIAP patronage,
// the four IAAP results need IAAP patronage, the others are always allowed.
QList<EntryStatus> allowedResultStatuses(const SalonFields &salon);
bool isResultStatusAllowed(EntryStatus status, const SalonFields &salon);
// The patronage a result needs, or none.
std::optional<ResultPatronage> patronageOfResult(EntryStatus status);

// BPE or UKICPG is on.
bool hasNationalPatronage(const SalonFields &salon);
// FIAP, PSA, IAAP or GPU is on.
bool hasInternationalPatronage(const SalonFields &salon);

// Makes the salon national under the patronage: scope "National", every other patronage off with
// its reference emptied; the chosen patronage keeps its reference. Entries are not touched.
void applyNationalPatronage(SalonFields &salon, NationalPatronage patronage);
// Applies the national rule for BPE when it is on, else for UKICPG when it is on.
void enforceNationalPatronage(SalonFields &salon);
// Empties the reference of every patronage that is off.
void clearReferencesOfDisabledPatronages(SalonFields &salon);
// Turns FIAP or IAAP off and empties its reference.
void removeResultPatronage(SalonFields &salon, ResultPatronage patronage);

// The scope the picker shows: "National" under national patronage, else the stored scope, or
// "International" when the stored text names none.
IAAPEventType displayedScope(const SalonFields &salon);
// A scope chosen in the picker: stored as "National" under national patronage.
void chooseScope(SalonFields &salon, IAAPEventType scope);

bool patronageFlag(const SalonFields &salon, Patronage patronage);
const QString &patronageReference(const SalonFields &salon, Patronage patronage);
void setPatronageReference(SalonFields &salon, Patronage patronage, const QString &reference);

// Whether the form's check box and reference field of a patronage are enabled.
bool isPatronageToggleEnabled(const SalonFields &salon, Patronage patronage);
bool isPatronageReferenceEnabled(const SalonFields &salon, Patronage patronage);
bool isScopePickerEnabled(const SalonFields &salon);

// A check box turned on or off. Turning FIAP or IAAP off while entries (the salon's entries with
// the results the user sees) hold one of its results changes nothing and returns the request to
// confirm; every other change happens at once. Turning BPE or UKICPG on applies the national rule.
std::optional<PatronageRemovalRequest> setPatronage(SalonFields &salon, Patronage patronage, bool on,
                                                    const QList<PatronageEntryResult> &entries);

// The entries that hold one of the patronage's results exactly, in the given order.
QList<PatronageEntryResult> entriesHoldingResultsOf(ResultPatronage patronage,
                                                    const QList<PatronageEntryResult> &entries);

// After an entry edit was saved: every entry of the stored salon whose result neither the stored
// salon nor the working copy allows becomes "Pending" without a score, and only those entries are
// saved. Returns the identifiers reset (empty when nothing needed it, and nothing is saved then).
// A failed save rolls the context back and returns the error.
struct ResetOutcome {
    QList<QString> resetEntryIDs;
    std::optional<StoreError> error;
};
ResetOutcome resetDisallowedResults(ModelContext &context, SalonModel &salon, const SalonFields &workingCopy);
