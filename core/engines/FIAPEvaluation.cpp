#include "engines/FIAPEvaluation.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <deque>
#include <numeric>
#include <vector>

#include "engines/FIAPEngine.h"
#include "engines/FIAPIncludedRecords.h"
#include "engines/FIAPRecordKeys.h"
#include "models/EntryModel.h"
#include "models/ImageModel.h"
#include "models/SalonCountryReader.h"
#include "models/SalonModel.h"
#include "platform/CollationRanks.h"
#include "platform/StableSort.h"
#include "platform/TextServices.h"

namespace FIAPEvaluation {

namespace {

using FIAPRecordKeys::RecordKey;

// What the engine reads from a salon, read once per salon and call.
struct SalonFacts {
    std::optional<Country> country;
    int countryIdentity = -1;
    // The rest is read when the first record of the salon is included.
    bool hasRecordFacts = false;
    QString reference;
    std::optional<qint64> year;
    qint64 closingTime = FIAPRecordKeys::absent;
    qsizetype nameSlot = 0;
    // FIAPEngine::salonName, when an excluded entry needs it.
    std::optional<QString> shownName;
};

// What the engine reads from a master image, once per image and call.
struct ImageFacts {
    const ImageModel *image = nullptr;
    int work = 0;
    // The image's title trimmed and its slot in the ranking, when an entry needs them.
    bool hasTitle = false;
    QString title;
    qsizetype titleSlot = 0;
};

FIAPValidationMessage missingYearWarning(const FIAPResultRecord &record)
{
    const QString reference = record.patronageReference.isEmpty()
                                  ? QStringLiteral("No FIAP reference entered")
                                  : record.patronageReference;
    return makeMessage(FIAPValidationSeverity::warning, record.imageID, record.imageTitle,
                       QStringLiteral("The FIAP reference does not contain a valid year."),
                       {record.entry->salon()->name(), reference,
                        QStringLiteral("Enter the salon\u2019s FIAP reference in a format such as 2026/123. "
                                       "This result will then be included in application-eligible totals.")});
}

template <typename T> std::vector<T> permuted(const std::vector<T> &items, const std::vector<int> &order)
{
    std::vector<T> result;
    result.reserve(items.size());
    for (const int from : order)
        result.push_back(items[std::size_t(from)]);
    return result;
}

class Evaluation
{
public:
    explicit Evaluation(Findings findings) : m_report(findings == Findings::report) {}

    // Reads every entry once: each included record is made with its keys, each excluded one
    // (when findings are reported) with its reason, and a reference without a year is reported.
    void read(const QList<EntryModel *> &entries);
    // Puts the included records into record order, moving each once.
    void arrange();
    // Sorts the excluded records by reason text, then by title, each compared ignoring case.
    void sortExcluded();

    IncludedRecords &included() { return m_included; }
    QList<FIAPExcludedRecord> &excluded() { return m_excluded; }
    QList<FIAPValidationMessage> &messages() { return m_messages; }

private:
    SalonFacts &salonFacts(const SalonModel *salon);
    // Completes the facts of a salon with what its included records need.
    void readRecordFacts(const SalonModel &salon, SalonFacts &facts);
    // FIAPEngine::salonName, once per salon.
    const QString &shownSalonName(const EntryModel &entry);
    ImageFacts &imageFacts(const ImageModel *image);
    // FIAPEngine::imageTitle of an entry with an image, and the slot of that text in the ranking.
    // A submitted title that is empty or the image's own title gives the image's, which is
    // trimmed and ranked once per image.
    QString titleOf(const EntryModel &entry, ImageFacts &image, qsizetype &slot);
    // The entry's result. The results of a loaded store are a few shared strings, so the last
    // strings read are remembered by their characters' address.
    std::optional<EntryStatus> resultOf(const QString &text);

    struct RecentResult {
        const QChar *text = nullptr;
        qsizetype length = 0;
        std::optional<EntryStatus> result;
    };
    std::array<RecentResult, 16> m_recentResults;
    std::size_t m_nextRecentResult = 0;

    bool m_report;
    IncludedRecords m_included;
    FIAPRecordKeys::KeyRanking m_ranking;
    QList<FIAPExcludedRecord> m_excluded;
    // The ranking slots of each excluded record's title, and of each reason's text by its case.
    std::vector<qsizetype> m_excludedTitleSlots;
    std::vector<qsizetype> m_reasonSlots;
    QList<FIAPValidationMessage> m_messages;

    // The facts stay where they are as more are added. Entries of one salon often follow each
    // other, so the last salon's facts are kept at hand.
    std::deque<SalonFacts> m_salonFacts;
    QHash<const SalonModel *, SalonFacts *> m_salons;
    const SalonModel *m_lastSalon = nullptr;
    SalonFacts *m_lastSalonFacts = nullptr;
    SalonCountryReader m_countries;
    QHash<QString, int> m_countryIdentities;
    QHash<QString, int> m_countryIdentityOfText;
    std::deque<ImageFacts> m_imageFacts;
    QHash<const ImageModel *, ImageFacts *> m_images;
    QHash<QString, int> m_workIdentities;
};

SalonFacts &Evaluation::salonFacts(const SalonModel *salon)
{
    if (salon == m_lastSalon)
        return *m_lastSalonFacts;
    SalonFacts *&facts = m_salons[salon];
    if (!facts) {
        facts = &m_salonFacts.emplace_back();
        // Reading a salon's country matches it against the country list, and its identity folds
        // the name: once per distinct text, not once per salon.
        facts->country = m_countries.country(*salon);
        if (facts->country) {
            auto ofText = m_countryIdentityOfText.constFind(facts->country->rawValue());
            if (ofText == m_countryIdentityOfText.cend()) {
                const QString key = TextServices::canonicalKey(facts->country->rawValue());
                auto identity = m_countryIdentities.constFind(key);
                if (identity == m_countryIdentities.constEnd())
                    identity = m_countryIdentities.insert(key, int(m_countryIdentities.size()));
                ofText = m_countryIdentityOfText.insert(facts->country->rawValue(), *identity);
            }
            facts->countryIdentity = *ofText;
        }
    }
    m_lastSalon = salon;
    m_lastSalonFacts = facts;
    return *facts;
}

const QString &Evaluation::shownSalonName(const EntryModel &entry)
{
    static const QString noSalon = QStringLiteral("No salon");
    const SalonModel *salon = entry.salon();
    if (!salon)
        return noSalon;
    SalonFacts &facts = salonFacts(salon);
    if (!facts.shownName)
        facts.shownName = FIAPEngine::salonName(entry);
    return *facts.shownName;
}

void Evaluation::readRecordFacts(const SalonModel &salon, SalonFacts &facts)
{
    if (facts.hasRecordFacts)
        return;
    facts.hasRecordFacts = true;
    facts.reference = TextServices::trimmed(salon.fiapReference());
    facts.year = FIAPEngine::patronageYear(facts.reference);
    facts.closingTime = FIAPRecordKeys::closingTimeOf(&salon);
    facts.nameSlot = m_ranking.textSlot(salon.name());
}

ImageFacts &Evaluation::imageFacts(const ImageModel *image)
{
    ImageFacts *&facts = m_images[image];
    if (!facts) {
        facts = &m_imageFacts.emplace_back();
        facts->image = image;
        // Works are told apart by the image's id.
        auto identity = m_workIdentities.constFind(image->id());
        if (identity == m_workIdentities.constEnd())
            identity = m_workIdentities.insert(image->id(), int(m_workIdentities.size()));
        facts->work = *identity;
    }
    return *facts;
}

QString Evaluation::titleOf(const EntryModel &entry, ImageFacts &image, qsizetype &slot)
{
    const QString &submitted = entry.submittedTitle();
    if (!submitted.isEmpty() && submitted != image.image->title()) {
        QString title = TextServices::trimmed(submitted);
        if (!title.isEmpty()) {
            slot = m_ranking.textSlot(title);
            return title;
        }
    }
    if (!image.hasTitle) {
        image.hasTitle = true;
        image.title = TextServices::trimmed(image.image->title());
        image.titleSlot = m_ranking.textSlot(image.title);
    }
    slot = image.titleSlot;
    return image.title;
}

std::optional<EntryStatus> Evaluation::resultOf(const QString &text)
{
    for (const RecentResult &recent : m_recentResults) {
        if (recent.text == text.constData() && recent.length == text.size())
            return recent.result;
    }
    const std::optional<EntryStatus> result = fromRawValue<EntryStatus>(text);
    m_recentResults[m_nextRecentResult] = RecentResult{text.constData(), text.size(), result};
    m_nextRecentResult = (m_nextRecentResult + 1) % m_recentResults.size();
    return result;
}

void Evaluation::read(const QList<EntryModel *> &entries)
{
    IncludedRecords &included = m_included;
    // Room for every entry: the part no record takes is never written, so it costs no memory.
    included.records.reserve(entries.size());
    included.work.reserve(std::size_t(entries.size()));
    included.country.reserve(std::size_t(entries.size()));
    included.award.reserve(std::size_t(entries.size()));
    if (m_report) {
        m_excluded.reserve(entries.size());
        m_excludedTitleSlots.reserve(std::size_t(entries.size()));
        for (const FIAPExclusionReason reason : allCases<FIAPExclusionReason>())
            m_reasonSlots.push_back(m_ranking.textSlot(rawValue(reason)));
    }

    for (EntryModel *entry : entries) {
        if (!entry)
            continue;
        const std::optional<EntryStatus> result = resultOf(entry->statusValue());
        const SalonModel *salon = entry->salon();
        const ImageModel *image = entry->image();
        SalonFacts *facts = nullptr;
        std::optional<FIAPExclusionReason> reason;
        QString title;
        qsizetype titleSlot = -1;
        if (!result || *result == EntryStatus::pending || *result == EntryStatus::rejected) {
            reason = FIAPExclusionReason::notAccepted;
        } else if (!salon) {
            reason = FIAPExclusionReason::missingSalon;
        } else if (!salon->hasFIAPPatronage()) {
            reason = FIAPExclusionReason::noFIAPPatronage;
        } else if (facts = &salonFacts(salon); !facts->country) {
            reason = FIAPExclusionReason::missingCountry;
        } else if (!image) {
            reason = FIAPExclusionReason::missingImage;
        } else {
            title = titleOf(*entry, imageFacts(image), titleSlot);
            if (title.isEmpty())
                reason = FIAPExclusionReason::missingImageTitle;
        }

        if (reason) {
            if (!m_report)
                continue;
            // The title shown: the FIAP title, "Untitled image" without one, "No image" without an
            // image.
            if (!image) {
                title = QStringLiteral("No image");
                titleSlot = -1;
            } else {
                if (titleSlot < 0)
                    title = titleOf(*entry, imageFacts(image), titleSlot);
                if (title.isEmpty()) {
                    title = QStringLiteral("Untitled image");
                    titleSlot = -1;
                }
            }
            if (titleSlot < 0)
                titleSlot = m_ranking.textSlot(title);
            m_excludedTitleSlots.push_back(titleSlot);
            m_excluded.append(FIAPExcludedRecord{entry, std::move(title), shownSalonName(*entry), *reason});
            continue;
        }

        readRecordFacts(*salon, *facts);
        m_ranking.add(titleSlot, facts->nameSlot, facts->year.value_or(FIAPRecordKeys::absent),
                      facts->closingTime);
        included.records.append(FIAPResultRecord{entry, image->id(), std::move(title), *facts->country,
                                                 facts->reference, facts->year});
        included.work.push_back(imageFacts(image).work);
        included.country.push_back(facts->countryIdentity);
        included.award.push_back(
            *result == EntryStatus::fiapGoldMedal || *result == EntryStatus::fiapSilverMedal ||
            *result == EntryStatus::fiapBronzeMedal || *result == EntryStatus::fiapRibbon);
        if (m_report && !facts->year)
            m_messages.append(missingYearWarning(included.records.constLast()));
    }
    included.keys = m_ranking.rank();
    included.workCount = int(m_workIdentities.size());
    included.countryCount = int(m_countryIdentities.size());
}

void Evaluation::arrange()
{
    IncludedRecords &included = m_included;
    std::vector<int> order(included.keys.size());
    std::iota(order.begin(), order.end(), 0);
    const std::vector<RecordKey> &keys = included.keys;
    stableSortInPlace(order, [&keys](int a, int b) {
        return FIAPRecordKeys::recordPrecedes(keys[std::size_t(a)], keys[std::size_t(b)]);
    });
    FIAPRecordKeys::permuteInPlace(included.records, order);
    included.keys = permuted(included.keys, order);
    included.work = permuted(included.work, order);
    included.country = permuted(included.country, order);
    included.award = permuted(included.award, order);
    included.inEntryOrder.resize(order.size());
    for (std::size_t position = 0; position < order.size(); ++position)
        included.inEntryOrder[std::size_t(order[position])] = int(position);
}

void Evaluation::sortExcluded()
{
    // The excluded records' texts were ranked with the included records' own.
    std::vector<std::pair<int, int>> keys;
    keys.reserve(m_excludedTitleSlots.size());
    for (qsizetype i = 0; i < m_excluded.size(); ++i) {
        keys.emplace_back(m_ranking.rankOf(m_reasonSlots[std::size_t(m_excluded.at(i).reason)]),
                          m_ranking.rankOf(m_excludedTitleSlots[std::size_t(i)]));
    }
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    stableSortInPlace(order, [&keys](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    FIAPRecordKeys::permuteInPlace(m_excluded, order);
}

} // namespace

void appendTitleConflicts(const QList<FIAPResultRecord> &records, QList<FIAPValidationMessage> &messages)
{
    std::vector<int> workOf;
    workOf.reserve(std::size_t(records.size()));
    QHash<QString, int> works;
    for (const FIAPResultRecord &record : records) {
        auto found = works.constFind(record.imageID);
        if (found == works.constEnd())
            found = works.insert(record.imageID, int(works.size()));
        workOf.push_back(*found);
    }
    std::vector<int> positions(workOf.size());
    std::iota(positions.begin(), positions.end(), 0);
    appendTitleConflicts(records, groupedByWork(positions, workOf, int(works.size())), messages);
}

Result evaluate(const QList<EntryModel *> &entries, Findings findings, bool withStatus,
                std::optional<FIAPDistinction> target)
{
    Evaluation evaluation(findings);
    evaluation.read(entries);
    evaluation.arrange();
    const IncludedRecords &included = evaluation.included();
    Result result;
    if (findings == Findings::report) {
        // Year warnings in entry order, then title conflicts, then cap findings.
        QList<FIAPValidationMessage> &messages = evaluation.messages();
        appendTitleConflicts(included.records,
                             groupedByWork(included.inEntryOrder, included.work, included.workCount),
                             messages);
        appendCapFindings(included, messages);
        sortMessages(messages);
        evaluation.sortExcluded();
    }
    if (withStatus)
        result.status = statusOf(included, target);
    result.audit =
        FIAPAudit{included.records, std::move(evaluation.excluded()), std::move(evaluation.messages())};
    return result;
}

} // namespace FIAPEvaluation
