#pragma once

// The FIAP engine: pure functions that turn the photographer's entries into FIAP results, the
// audit of the entries that cannot count, the per-work cap, the progress against the requirement
// table and the works an application can use. Nothing here keeps state or writes anything; every
// list it sorts is sorted stably.

#include <QList>
#include <QString>
#include <optional>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPRequirement.h"
#include "engines/FIAPResultRecord.h"
#include "engines/FIAPStatus.h"

class EntryModel;

namespace FIAPEngine {

// Results of 2026 or later beyond this number per work do not count.
inline constexpr qint64 postReformResultsPerWork = 10;
// The first patronage year to which the per-work limit applies.
inline constexpr qint64 firstCappedYear = 2026;

// The requirement table: one row per distinction but none, lowest first.
const QList<FIAPRequirement> &requirements();

// The row of a distinction; absent for none.
std::optional<FIAPRequirement> requirement(FIAPDistinction distinction);

// The per-work minimums of an application for the target; absent for none.
std::optional<FIAPApplicationWorkRequirement> applicationWorkRequirement(FIAPDistinction target);

// True when the entry's stored result is a FIAP medal or the FIAP ribbon.
bool isFIAPAward(const FIAPResultRecord &record);

// The FIAP results that count after the audit and the cap, the progress against every row, the
// distinction reached, and, with a target, the progress towards it and its application works.
// Without a target, targetProgress is the first row not yet achieved.
FIAPStatus status(const QList<EntryModel *> &entries, std::optional<FIAPDistinction> target = std::nullopt);

// The status and the audit of the same entries from one pass over them: the same values as
// status() and audit(), but each entry is read, and the records are made and ordered, once.
// The status's recordedRecords and the audit's includedRecords are then one shared list.
FIAPStatusAndAudit statusAndAudit(const QList<EntryModel *> &entries,
                                  std::optional<FIAPDistinction> target = std::nullopt);

// The records that count for the distinction's metric, in record order; empty for none.
QList<FIAPResultRecord> qualifyingRecords(const QList<FIAPResultRecord> &records, FIAPDistinction distinction);

// Splits the entries into included and excluded records and lists the findings to review:
// references without a year, results beyond the per-work cap, and images entered under
// several titles. Every entry ends in exactly one of the two record lists.
FIAPAudit audit(const QList<EntryModel *> &entries);

// Applies the per-work cap to the records of one image: every result before 2026 counts, and
// the first ten of 2026 or later in cap order; the rest and those without a year do not.
FIAPWorkEligibility workEligibility(const QString &imageID, const QList<FIAPResultRecord> &records);

// The submitted title trimmed, else the linked image's title trimmed; empty without either.
QString imageTitle(const EntryModel &entry);

// The linked salon's name trimmed; "Unnamed salon" when blank, "No salon" without a salon.
QString salonName(const EntryModel &entry);

// The first year from 1900 to 2099 standing as a word of its own in the trimmed reference.
std::optional<qint64> patronageYear(const QString &reference);

// Record order: by image title ignoring case; byte-for-byte equal titles by salon name. Titles
// that differ only in case precede neither way, so they keep their input order.
bool recordPrecedes(const FIAPResultRecord &a, const FIAPResultRecord &b);

// Cap order: by patronage year (absent last), then by the salon's closing date (absent last),
// then in record order.
bool capOrderPrecedes(const FIAPResultRecord &a, const FIAPResultRecord &b);

// Appends a warning for every image whose records carry titles that differ beyond case and
// accents.
void appendTitleConflictMessages(const QList<FIAPResultRecord> &records, QList<FIAPValidationMessage> &messages);

// The works among the records that meet the target's per-work minimums, by title; empty for
// none.
QList<FIAPApplicationEligibleWork> applicationEligibleWorks(FIAPDistinction target, const QList<FIAPResultRecord> &records);

// The work made of one image's records when it meets the requirement; absent otherwise.
std::optional<FIAPApplicationEligibleWork> eligibleWork(const QList<FIAPResultRecord> &records,
                                                        const FIAPApplicationWorkRequirement &requirement);

} // namespace FIAPEngine
