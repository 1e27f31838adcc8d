// The grouping of included records by work, and the findings the audit reports about them.

#include "engines/FIAPIncludedRecords.h"

#include <QHash>
#include <algorithm>
#include <numeric>

#include "engines/FIAPEngine.h"
#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace FIAPEvaluation {

// Lays out groups as a counting sort does. For example, positions [0,1,2,3] with workOf [5,2,5,7]
// give sizes [2,1,1], offsets [0,2,3,4] and members [0,2,1,3]. Groups follow the first appearance
// of their work, and members keep the order of positions. Every workOf value must be below
// workCount.
Groups groupedByWork(const std::vector<int> &positions, const std::vector<int> &workOf, int workCount)
{
    std::vector<int> slotOfWork(std::size_t(workCount), -1);
    std::vector<std::size_t> sizes;
    for (const int position : positions) {
        int &slot = slotOfWork[std::size_t(workOf[std::size_t(position)])];
        if (slot < 0) {
            slot = int(sizes.size());
            sizes.push_back(0);
        }
        ++sizes[std::size_t(slot)];
    }
    Groups groups;
    groups.offsets.assign(sizes.size() + 1, 0);
    for (std::size_t g = 0; g < sizes.size(); ++g)
        groups.offsets[g + 1] = groups.offsets[g] + sizes[g];
    // offsets.back() is the total member count, so each position gets exactly one slot.
    groups.members.resize(groups.offsets.back());
    // Write cursors, one per group, starting at that group's offset.
    std::vector<std::size_t> next(groups.offsets.begin(), groups.offsets.end() - 1);
    for (const int position : positions) {
        const int slot = slotOfWork[std::size_t(workOf[std::size_t(position)])];
        groups.members[next[std::size_t(slot)]++] = position;
    }
    return groups;
}

FIAPValidationMessage makeMessage(FIAPValidationSeverity severity, const QString &imageID,
                                  const QString &imageTitle, const QString &message,
                                  const QStringList &details)
{
    // Each message gets a fresh UUID, so two messages with the same text still differ in their ID.
    return FIAPValidationMessage{
        TextServices::newUUIDString(), severity, imageID, imageTitle, message, details};
}

void appendTitleConflicts(const QList<FIAPResultRecord> &records, const Groups &groups,
                          QList<FIAPValidationMessage> &messages)
{
    // One folded key per distinct title text.
    QHash<QString, int> foldOfTitle;
    QHash<QString, int> foldIdentities;
    std::vector<int> folds;
    for (std::size_t g = 0; g < groups.count(); ++g) {
        // The first spelling met of each folded key, in the order met.
        folds.clear();
        QStringList spellings;
        for (std::size_t m = groups.offsets[g]; m < groups.offsets[g + 1]; ++m) {
            const QString spelling = TextServices::trimmed(records.at(groups.members[m]).imageTitle);
            auto fold = foldOfTitle.constFind(spelling);
            if (fold == foldOfTitle.constEnd()) {
                const QString key = TextServices::foldingKey(spelling);
                auto identity = foldIdentities.constFind(key);
                if (identity == foldIdentities.constEnd())
                    identity = foldIdentities.insert(key, int(foldIdentities.size()));
                fold = foldOfTitle.insert(spelling, *identity);
            }
            // Only the first spelling of each fold is kept, so titles differing only in case or
            // accents count as one. A group whose titles all fold alike gives fewer than two
            // spellings and no warning.
            if (std::find(folds.begin(), folds.end(), *fold) == folds.end()) {
                folds.push_back(*fold);
                spellings.append(spelling);
            }
        }
        if (spellings.size() < 2)
            continue;
        mergeStringRunsCaseInsensitive(spellings);
        const FIAPResultRecord &first = records.at(groups.members[groups.offsets[g]]);
        messages.append(makeMessage(FIAPValidationSeverity::warning, first.imageID, spellings.first(),
                                    QStringLiteral("Multiple titles were found for the same image."),
                                    spellings));
    }
}

void appendCapFindings(const IncludedRecords &included, QList<FIAPValidationMessage> &messages)
{
    // Only works with more results of capped years than the limit have results beyond it.
    std::vector<qint64> fromCappedYears(std::size_t(included.workCount), 0);
    for (std::size_t position = 0; position < included.keys.size(); ++position) {
        const qint64 year = included.keys[position].year;
        if (year != FIAPRecordKeys::absent && year >= FIAPEngine::firstCappedYear)
            ++fromCappedYears[std::size_t(included.work[position])];
    }
    std::vector<int> candidates;
    // inEntryOrder lists record positions by entry, so candidates, and hence the groups, follow
    // entry order. A work with exactly the limit's number of capped-year records is not a
    // candidate.
    for (const int position : included.inEntryOrder) {
        if (fromCappedYears[std::size_t(included.work[std::size_t(position)])] >
            FIAPEngine::postReformResultsPerWork)
            candidates.push_back(position);
    }
    if (candidates.empty())
        return;

    // The works are made from the records in entry order and ordered by title.
    const Groups groups = groupedByWork(candidates, included.work, included.workCount);
    struct Finding {
        int titleRank;
        FIAPValidationMessage message;
    };
    std::vector<Finding> findings;
    FIAPRecordKeys::WorkSplit split;
    for (std::size_t g = 0; g < groups.count(); ++g) {
        FIAPRecordKeys::splitWork(groups.group(g), included.keys, split);
        QStringList details;
        // The count in the message is the number of dated capped records. Capped records without a
        // year are left out, so the count can be lower than split.capped's size.
        for (const int position : split.capped) {
            const FIAPResultRecord &record = included.records.at(position);
            // Records without a year have their own warning and are not counted here.
            if (!record.patronageYear)
                continue;
            const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
            const QString name = salon ? salon->name() : QStringLiteral("Unnamed salon");
            details.append(name + QStringLiteral(" \u2014 ") + record.patronageReference);
        }
        const qint64 count = details.size();
        const FIAPResultRecord &first = included.records.at(split.capOrder.front());
        // The count decides the plural: 1 gives "1 result", 3 gives "3 results".
        const QString message = QString::number(count) + QStringLiteral(" result") +
                                (count == 1 ? QString() : QStringLiteral("s")) +
                                QStringLiteral(" exceed the post-2025 limit of ") +
                                QString::number(FIAPEngine::postReformResultsPerWork) +
                                QStringLiteral(" per work.");
        findings.push_back(Finding{
            included.keys[std::size_t(split.capOrder.front())].titleRank,
            makeMessage(FIAPValidationSeverity::info, first.imageID, first.imageTitle, message, details)});
    }
    // Stable, so findings for works with equal title ranks stay in entry order.
    stableSortInPlace(findings, [](const Finding &a, const Finding &b) { return a.titleRank < b.titleRank; });
    for (Finding &finding : findings)
        messages.append(std::move(finding.message));
}

// Sorts by the collation rank of the severity's raw text, then of the image title. Every text is
// added before rank() and read by rankOf only afterwards, and the stable sort keeps equal keys in
// the order they were appended.
void sortMessages(QList<FIAPValidationMessage> &messages)
{
    CollationRanks ranks;
    std::vector<std::pair<qsizetype, qsizetype>> textSlots;
    textSlots.reserve(std::size_t(messages.size()));
    for (const FIAPValidationMessage &message : messages)
        textSlots.emplace_back(ranks.add(rawValue(message.severity)), ranks.add(message.imageTitle));
    ranks.rank();
    std::vector<std::pair<int, int>> keys;
    keys.reserve(textSlots.size());
    for (const auto &[severity, title] : textSlots)
        keys.emplace_back(ranks.rankOf(severity), ranks.rankOf(title));
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    stableSortInPlace(order, [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    FIAPRecordKeys::permuteInPlace(messages, order);
}

} // namespace FIAPEvaluation
