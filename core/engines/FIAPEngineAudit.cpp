// The FIAP audit, the per-work cap, the orderings of records and the reading of patronage years.

#include <numeric>

#include "engines/FIAPEngine.h"
#include "engines/FIAPEvaluation.h"
#include "engines/FIAPRecordKeys.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/TextServices.h"
#include "platform/UnicodeRegularExpression.h"

namespace FIAPEngine {

// Reports findings and passes no target. Only the audit half of the evaluation is kept; the status
// is discarded.
FIAPAudit audit(const QList<EntryModel *> &entries)
{
    return FIAPEvaluation::evaluate(entries, FIAPEvaluation::Findings::report, false, std::nullopt).audit;
}

FIAPWorkEligibility workEligibility(const QString &imageID, const QList<FIAPResultRecord> &records)
{
    // Keys are built once for all the records. splitWork then fills three lists of positions into
    // records: capOrder, eligible and capped.
    const std::vector<FIAPRecordKeys::RecordKey> keys = FIAPRecordKeys::keysOf(records);
    std::vector<int> members(keys.size());
    std::iota(members.begin(), members.end(), 0);
    FIAPRecordKeys::WorkSplit split;
    FIAPRecordKeys::splitWork(members, keys, split);

    FIAPWorkEligibility work;
    work.imageID = imageID;
    // With no records the cap order is empty, so front() cannot be read and the placeholder title
    // is used instead.
    work.imageTitle =
        records.isEmpty() ? QStringLiteral("Untitled image") : records.at(split.capOrder.front()).imageTitle;
    work.recordedRecords = FIAPRecordKeys::recordsAt(records, split.capOrder);
    work.eligibleRecords = FIAPRecordKeys::recordsAt(records, split.eligible);
    work.cappedRecords = FIAPRecordKeys::recordsAt(records, split.capped);
    return work;
}

QString imageTitle(const EntryModel &entry)
{
    // A non-blank submitted title wins even when a linked image has a title of its own.
    const QString submitted = TextServices::trimmed(entry.submittedTitle());
    if (!submitted.isEmpty())
        return submitted;
    return entry.image() ? TextServices::trimmed(entry.image()->title()) : QString();
}

QString salonName(const EntryModel &entry)
{
    if (!entry.salon())
        return QStringLiteral("No salon");
    const QString name = TextServices::trimmed(entry.salon()->name());
    return name.isEmpty() ? QStringLiteral("Unnamed salon") : name;
}

std::optional<qint64> patronageYear(const QString &reference)
{
    const QString text = TextServices::trimmed(reference);
    if (text.isEmpty())
        return std::nullopt;
    // ICU's expression engine, as the platform's: its \b looks through format characters
    // (U+200B, U+00AD) and combining marks, and its \d is a decimal digit of any script.
    thread_local UnicodeRegularExpression yearPattern(QStringLiteral("\\b(19|20)\\d{2}\\b"));
    // Each thread compiles its own pattern on first use. Examples: "FIAP 2025/045" gives 2025,
    // because "/" ends the word; "20251" gives nothing, because no word boundary follows its
    // fourth digit; "1899" gives nothing, because only 19xx and 20xx match.
    const std::optional<QString> match = yearPattern.firstMatch(text);
    if (!match)
        return std::nullopt;
    // Each digit counts by its numeric value, whatever its script.
    return TextServices::decimalNumber(*match);
}

bool recordPrecedes(const FIAPResultRecord &a, const FIAPResultRecord &b)
{
    // Keys for both records are built on every call, so a sort that uses this comparator rebuilds
    // them at each comparison, unlike qualifyingRecords.
    const std::vector<FIAPRecordKeys::RecordKey> keys = FIAPRecordKeys::keysOf({a, b});
    return FIAPRecordKeys::recordPrecedes(keys[0], keys[1]);
}

bool capOrderPrecedes(const FIAPResultRecord &a, const FIAPResultRecord &b)
{
    const std::vector<FIAPRecordKeys::RecordKey> keys = FIAPRecordKeys::keysOf({a, b});
    return FIAPRecordKeys::capOrderPrecedes(keys[0], keys[1]);
}

void appendTitleConflictMessages(const QList<FIAPResultRecord> &records, QList<FIAPValidationMessage> &messages)
{
    // Messages are appended, so any already in the list are kept ahead of the new ones.
    FIAPEvaluation::appendTitleConflicts(records, messages);
}

} // namespace FIAPEngine
