#pragma once

// The records that the FIAP engine's one pass over the entries includes, in record order, with
// what the status and the audit compute from them as small numbers; and the steps that make the
// status and the audit's findings from them. Used inside the FIAP engine only.

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

#include "engines/FIAPAudit.h"
#include "engines/FIAPDistinction.h"
#include "engines/FIAPRecordKeys.h"
#include "engines/FIAPResultRecord.h"
#include "engines/FIAPStatus.h"

namespace FIAPEvaluation {

// The vectors are parallel to the list.
struct IncludedRecords {
    // In record order.
    QList<FIAPResultRecord> records;
    std::vector<FIAPRecordKeys::RecordKey> keys;
    // The work (the master image's id) and the country (its canonical name) as identities from 0.
    std::vector<int> work;
    std::vector<int> country;
    std::vector<char> award;
    int workCount = 0;
    int countryCount = 0;
    // The positions of the records taken in the order of their entries.
    std::vector<int> inEntryOrder;
};

// Positions grouped by work: the groups in the order their first position comes, each group in
// the given order.
struct Groups {
    std::vector<int> members;
    // Group g holds members[offsets[g]] up to members[offsets[g + 1]].
    std::vector<std::size_t> offsets;

    std::size_t count() const { return offsets.size() - 1; }
    std::vector<int> group(std::size_t g) const
    {
        return std::vector<int>(members.begin() + std::ptrdiff_t(offsets[g]),
                                members.begin() + std::ptrdiff_t(offsets[g + 1]));
    }
};

// workOf gives the work of each position, an identity below workCount.
Groups groupedByWork(const std::vector<int> &positions, const std::vector<int> &workOf, int workCount);

// A message with a new identifier.
FIAPValidationMessage makeMessage(FIAPValidationSeverity severity, const QString &imageID,
                                  const QString &imageTitle, const QString &message,
                                  const QStringList &details);

// Appends a warning for each group whose titles differ beyond case and accents, in group order.
void appendTitleConflicts(const QList<FIAPResultRecord> &records, const Groups &groups,
                          QList<FIAPValidationMessage> &messages);

// Appends an information message for each work with results of capped years beyond the limit,
// the works made from the records in entry order and ordered by title.
void appendCapFindings(const IncludedRecords &included, QList<FIAPValidationMessage> &messages);

// Sorts the messages by severity text, then by title, each compared ignoring case; stably.
void sortMessages(QList<FIAPValidationMessage> &messages);

// The status of the records: the works made from the records in record order, the counts, the
// progress rows and, with a target, the progress towards it and its number of application works.
FIAPStatus statusOf(const IncludedRecords &included, std::optional<FIAPDistinction> target);

} // namespace FIAPEvaluation
