// The FIAP audit, the per-work cap, the orderings of records and the reading of patronage years.

#include <QHash>
#include <QSet>

#include "engines/FIAPAuditing.h"
#include "engines/FIAPEngine.h"
#include "engines/FIAPRecordOrdering.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"
#include "platform/UnicodeRegularExpression.h"

namespace {

using FIAPRecordOrdering::KeyedRecord;

const QString &untitledImage()
{
    static const QString text = QStringLiteral("Untitled image");
    return text;
}

std::optional<FIAPExclusionReason> exclusionReason(const EntryModel &entry, const std::optional<Country> &country)
{
    const std::optional<EntryStatus> result = fromRawValue<EntryStatus>(entry.statusValue());
    if (!result || *result == EntryStatus::pending || *result == EntryStatus::rejected)
        return FIAPExclusionReason::notAccepted;
    if (!entry.salon())
        return FIAPExclusionReason::missingSalon;
    if (!entry.salon()->hasFIAPPatronage())
        return FIAPExclusionReason::noFIAPPatronage;
    if (!country)
        return FIAPExclusionReason::missingCountry;
    if (!entry.image())
        return FIAPExclusionReason::missingImage;
    if (FIAPEngine::imageTitle(entry).isEmpty())
        return FIAPExclusionReason::missingImageTitle;
    return std::nullopt;
}

FIAPExcludedRecord excludedRecord(EntryModel *entry, FIAPExclusionReason reason)
{
    QString title;
    if (entry->image()) {
        title = FIAPEngine::imageTitle(*entry);
        if (title.isEmpty())
            title = untitledImage();
    } else {
        title = QStringLiteral("No image");
    }
    return FIAPExcludedRecord{entry, title, FIAPEngine::salonName(*entry), reason};
}

FIAPValidationMessage makeMessage(FIAPValidationSeverity severity, const QString &imageID, const QString &imageTitle,
                                  const QString &message, const QStringList &details)
{
    return FIAPValidationMessage{TextServices::newUUIDString(), severity, imageID, imageTitle, message, details};
}

FIAPValidationMessage missingYearWarning(const FIAPResultRecord &record)
{
    const QString reference = record.patronageReference.isEmpty() ? QStringLiteral("No FIAP reference entered")
                                                                   : record.patronageReference;
    return makeMessage(FIAPValidationSeverity::warning, record.imageID, record.imageTitle,
                       QStringLiteral("The FIAP reference does not contain a valid year."),
                       {record.entry->salon()->name(), reference,
                        QStringLiteral("Enter the salon\u2019s FIAP reference in a format such as 2026/123. "
                                       "This result will then be included in application-eligible totals.")});
}

// One warning per image whose titles differ beyond case and accents; images in the order their
// first record appears.
template <typename Records, typename RecordOf>
void appendTitleConflicts(const Records &records, RecordOf recordOf, QList<FIAPValidationMessage> &messages)
{
    struct Group {
        QString imageID;
        QStringList spellings;
        QSet<QString> foldedSpellings;
    };
    std::vector<Group> groups;
    QHash<QString, std::size_t> groupIndex;
    for (const auto &item : records) {
        const FIAPResultRecord &record = recordOf(item);
        auto found = groupIndex.constFind(record.imageID);
        if (found == groupIndex.constEnd()) {
            found = groupIndex.insert(record.imageID, groups.size());
            groups.push_back(Group{record.imageID, {}, {}});
        }
        Group &group = groups[*found];
        const QString spelling = TextServices::trimmed(record.imageTitle);
        const QString folded = TextServices::foldingKey(spelling);
        if (!group.foldedSpellings.contains(folded)) {
            group.foldedSpellings.insert(folded);
            group.spellings.append(spelling);
        }
    }
    for (Group &group : groups) {
        if (group.spellings.size() < 2)
            continue;
        mergeStringRunsCaseInsensitive(group.spellings);
        messages.append(makeMessage(FIAPValidationSeverity::warning, group.imageID, group.spellings.first(),
                                    QStringLiteral("Multiple titles were found for the same image."), group.spellings));
    }
}

// An information message for each work with results of capped years beyond the limit.
void appendCapFindings(const std::vector<KeyedRecord> &included, QList<FIAPValidationMessage> &messages)
{
    for (const FIAPRecordOrdering::KeyedWork &keyedWork : FIAPRecordOrdering::worksByTitle(included)) {
        const FIAPWorkEligibility &work = keyedWork.work;
        QStringList details;
        for (const FIAPResultRecord &record : work.cappedRecords) {
            // Records without a year have their own warning and are not counted here.
            if (!record.patronageYear)
                continue;
            const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
            const QString name = salon ? salon->name() : QStringLiteral("Unnamed salon");
            details.append(name + QStringLiteral(" \u2014 ") + record.patronageReference);
        }
        if (details.isEmpty())
            continue;
        const qint64 count = details.size();
        const QString message = QString::number(count) + QStringLiteral(" result")
            + (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" exceed the post-2025 limit of ")
            + QString::number(FIAPEngine::postReformResultsPerWork) + QStringLiteral(" per work.");
        messages.append(makeMessage(FIAPValidationSeverity::info, work.imageID, work.imageTitle, message, details));
    }
}

// Sorts by a first and a second text, each compared ignoring case, stably; the texts are ranked
// once.
template <typename Item, typename FirstText, typename SecondText>
void sortByTwoTexts(QList<Item> &items, FirstText firstText, SecondText secondText)
{
    struct Ranked {
        qsizetype first;
        qsizetype second;
        Item item;
    };
    CollationRanks ranks;
    std::vector<Ranked> ranked;
    ranked.reserve(static_cast<std::size_t>(items.size()));
    for (Item &item : items) {
        const qsizetype first = ranks.add(firstText(item));
        const qsizetype second = ranks.add(secondText(item));
        ranked.push_back(Ranked{first, second, std::move(item)});
    }
    ranks.rank();
    stableSortInPlace(ranked, [&ranks](const Ranked &a, const Ranked &b) {
        const int firstA = ranks.rankOf(a.first);
        const int firstB = ranks.rankOf(b.first);
        if (firstA != firstB)
            return firstA < firstB;
        return ranks.rankOf(a.second) < ranks.rankOf(b.second);
    });
    items.clear();
    for (Ranked &entry : ranked)
        items.append(std::move(entry.item));
}

} // namespace

namespace FIAPAuditing {

KeyedAudit audit(const QList<EntryModel *> &entries, Findings findings)
{
    const bool report = findings == Findings::report;
    KeyedAudit result;
    std::vector<FIAPResultRecord> included;
    // Reading a salon's country matches it against the country list: once per salon is enough.
    QHash<const SalonModel *, std::optional<Country>> countries;

    for (EntryModel *entry : entries) {
        if (!entry)
            continue;
        std::optional<Country> country;
        if (const SalonModel *salon = entry->salon()) {
            auto found = countries.constFind(salon);
            if (found == countries.constEnd())
                found = countries.insert(salon, salon->country());
            country = *found;
        }
        if (const std::optional<FIAPExclusionReason> reason = exclusionReason(*entry, country)) {
            if (report)
                result.excluded.append(excludedRecord(entry, *reason));
            continue;
        }
        FIAPResultRecord record;
        record.entry = entry;
        record.imageID = entry->image()->id();
        record.imageTitle = FIAPEngine::imageTitle(*entry);
        record.country = *country;
        record.patronageReference = TextServices::trimmed(entry->salon()->fiapReference());
        record.patronageYear = FIAPEngine::patronageYear(record.patronageReference);
        if (report && !record.patronageYear)
            result.messages.append(missingYearWarning(record));
        included.push_back(std::move(record));
    }
    result.included = FIAPRecordOrdering::keyed(std::move(included));

    if (report) {
        appendTitleConflicts(result.included, [](const KeyedRecord &keyed) -> const FIAPResultRecord & {
            return keyed.record;
        }, result.messages);
        appendCapFindings(result.included, result.messages);
        sortByTwoTexts(
            result.messages, [](const FIAPValidationMessage &message) { return rawValue(message.severity); },
            [](const FIAPValidationMessage &message) { return message.imageTitle; });
        sortByTwoTexts(
            result.excluded, [](const FIAPExcludedRecord &record) { return rawValue(record.reason); },
            [](const FIAPExcludedRecord &record) { return record.imageTitle; });
    }
    stableSortInPlace(result.included, FIAPRecordOrdering::recordPrecedes);
    return result;
}

} // namespace FIAPAuditing

namespace FIAPEngine {

FIAPAudit audit(const QList<EntryModel *> &entries)
{
    FIAPAuditing::KeyedAudit keyed = FIAPAuditing::audit(entries, FIAPAuditing::Findings::report);
    return FIAPAudit{FIAPRecordOrdering::plain(keyed.included), std::move(keyed.excluded), std::move(keyed.messages)};
}

FIAPWorkEligibility workEligibility(const QString &imageID, const QList<FIAPResultRecord> &records)
{
    return FIAPRecordOrdering::workEligibility(imageID, FIAPRecordOrdering::keyed(records)).work;
}

QString imageTitle(const EntryModel &entry)
{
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
    const std::optional<QString> match = yearPattern.firstMatch(text);
    if (!match)
        return std::nullopt;
    // Each digit counts by its numeric value, whatever its script.
    return TextServices::decimalNumber(*match);
}

bool recordPrecedes(const FIAPResultRecord &a, const FIAPResultRecord &b)
{
    const std::vector<KeyedRecord> pair = FIAPRecordOrdering::keyed(std::vector<FIAPResultRecord>{a, b});
    return FIAPRecordOrdering::recordPrecedes(pair[0], pair[1]);
}

bool capOrderPrecedes(const FIAPResultRecord &a, const FIAPResultRecord &b)
{
    const std::vector<KeyedRecord> pair = FIAPRecordOrdering::keyed(std::vector<FIAPResultRecord>{a, b});
    return FIAPRecordOrdering::capOrderPrecedes(pair[0], pair[1]);
}

void appendTitleConflictMessages(const QList<FIAPResultRecord> &records, QList<FIAPValidationMessage> &messages)
{
    appendTitleConflicts(records, [](const FIAPResultRecord &record) -> const FIAPResultRecord & { return record; },
                         messages);
}

} // namespace FIAPEngine
