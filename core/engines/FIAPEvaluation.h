#pragma once

// The one pass of the FIAP engine over the entries, shared by the status evaluation and the
// audit: every entry is read once, its included record made once with its sort keys, and the
// records put into record order once; the status and the audit are then assembled from positions
// into that one list. Used inside the FIAP engine only.

#include <QList>
#include <optional>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPStatus.h"

class EntryModel;

namespace FIAPEvaluation {

// Whether the excluded records and the messages are wanted; a caller that reads only the
// included records skips them.
enum class Findings { report, skip };

struct Result {
    FIAPStatus status;
    FIAPAudit audit;
};

// The audit, with findings when asked, and, when wanted, the status; the status's
// recordedRecords and the audit's includedRecords are the same list.
Result evaluate(const QList<EntryModel *> &entries, Findings findings, bool withStatus,
                std::optional<FIAPDistinction> target);

// Appends a warning for every image whose records carry titles that differ beyond case and
// accents; images in the order their first record appears.
void appendTitleConflicts(const QList<FIAPResultRecord> &records, QList<FIAPValidationMessage> &messages);

} // namespace FIAPEvaluation
