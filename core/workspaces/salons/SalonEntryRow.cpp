#include "workspaces/salons/SalonEntryRow.h"

#include <QVarLengthArray>
#include <algorithm>

#include "models/EntryModel.h"
#include "store/ModelContext.h"
#include "workspaces/salons/SalonEntryTexts.h"

namespace {

QString divisionCellText(const EntryModel &entry)
{
    const auto division = entry.psaDivision();
    return division ? rawValue(*division) : QStringLiteral("\u2014");
}

QString typeCellText(const EntryModel &entry)
{
    return entry.imageType() == ImageType::print ? QStringLiteral("Pr") : QStringLiteral("PI");
}

// The entries lie scattered over the heap, and reading the fields of fifty thousand of them waits
// on memory far more than it computes: the fields of an entry a few places ahead are asked for
// early, so that they arrive while the entries before it are handled.
constexpr qsizetype entriesAhead = 8;

void prefetchReadFields(const EntryModel &entry)
{
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(&entry.entryClassValue());
    __builtin_prefetch(&entry.psaDivisionValue());
    __builtin_prefetch(&entry.score());
    __builtin_prefetch(&entry.statusValue());
    __builtin_prefetch(&entry.imageTypeValue());
#else
    Q_UNUSED(entry);
#endif
}

// The distinct texts (or pairs of texts) of one field over many entries. Entries loaded from the
// store share one string per distinct text, so nearly every repeat holds the very data of an
// earlier text: it is passed over by the address and length of that data, without hashing or
// copying the text. Only the first text of each address is kept, and those are then told apart by
// value, so texts that are equal without sharing their data still count once.
class DistinctTexts
{
public:
    // The pair (first, second), or first alone when second is none. The texts must outlive this.
    void add(const QString &first, const QString *second = nullptr)
    {
        const Key key{first.constData(), first.size(), second ? second->constData() : nullptr,
                      second ? second->size() : -1};
        // A field holds a handful of distinct data: a short scan finds them without a call.
        for (const Key &known : m_recent) {
            if (known == key)
                return;
        }
        if (m_recent.size() < recentCapacity) {
            m_recent.append(key);
        } else {
            const qsizetype before = m_seen.size();
            m_seen.insert(key);
            if (m_seen.size() == before)
                return;
        }
        m_kept.append(std::pair(&first, second));
    }

    QSet<QString> values() const
    {
        QSet<QString> values;
        for (const auto &[first, second] : m_kept)
            values.insert(*first);
        return values;
    }

    // The pairs, a missing second text as an empty one.
    QSet<std::pair<QString, QString>> pairs() const
    {
        QSet<std::pair<QString, QString>> pairs;
        for (const auto &[first, second] : m_kept)
            pairs.insert({*first, second ? *second : QString()});
        return pairs;
    }

private:
    struct Key {
        const QChar *first;
        qsizetype firstSize;
        const QChar *second;
        qsizetype secondSize;
        bool operator==(const Key &) const = default;
        friend size_t qHash(const Key &key, size_t seed)
        {
            return qHashMulti(seed, key.first, key.firstSize, key.second, key.secondSize);
        }
    };
    static constexpr qsizetype recentCapacity = 32;
    QVarLengthArray<Key, recentCapacity> m_recent;
    QSet<Key> m_seen;
    QList<std::pair<const QString *, const QString *>> m_kept;
};

} // namespace

SalonEntryRow SalonEntryRow::of(EntryModel &entry, bool resultReset)
{
    SalonEntryRow row;
    row.entry = &entry;
    row.image = entry.image();
    row.id = entry.id();
    row.title = displayTitle(entry);
    row.classText = entry.entryClassDisplayName();
    row.divisionText = divisionCellText(entry);
    row.score = resultReset ? std::nullopt : entry.score();
    row.statusText = rawValue(resultReset ? EntryStatus::pending : entry.status());
    row.typeText = typeCellText(entry);
    return row;
}

QList<SalonEntryRow> SalonEntryRow::rowsOf(const QList<EntryModel *> &entries, const QSet<QString> &resetEntryIDs)
{
    QList<SalonEntryRow> rows;
    rows.reserve(entries.size());
    for (EntryModel *entry : entries)
        rows.append(of(*entry, resetEntryIDs.contains(entry->id())));
    return rows;
}

SalonEntryColumnWidths SalonEntryColumnWidths::fitted(const QList<EntryModel *> &allEntries,
                                                      const RecordTableTextMeasurer &measure)
{
    // The stored texts repeat a great deal: each distinct stored text is turned into its cell
    // text, and each distinct cell text measured, once.
    DistinctTexts classTexts;
    DistinctTexts divisionTexts;
    DistinctTexts statusTexts;
    DistinctTexts typeTexts;
    QSet<qint64> scores;
    bool anyAbsentScore = false;
    const qsizetype count = allEntries.size();
    for (qsizetype index = 0; index < count; ++index) {
        if (index + entriesAhead < count)
            prefetchReadFields(*allEntries.at(index + entriesAhead));
        const EntryModel *entry = allEntries.at(index);
        const bool other = entry->entryClassValue() == u"Other";
        classTexts.add(entry->entryClassValue(), other ? &entry->customEntryClass() : nullptr);
        divisionTexts.add(entry->psaDivisionValue());
        statusTexts.add(entry->statusValue());
        typeTexts.add(entry->imageTypeValue());
        if (entry->score())
            scores.insert(*entry->score());
        else
            anyAbsentScore = true;
    }
    return fitted(StoredEntryFieldValues{.classes = classTexts.pairs(),
                                         .psaDivisions = divisionTexts.values(),
                                         .statuses = statusTexts.values(),
                                         .imageTypes = typeTexts.values(),
                                         .scores = scores,
                                         .anyAbsentScore = anyAbsentScore},
                  measure);
}

SalonEntryColumnWidths SalonEntryColumnWidths::fitted(const ModelContext &context,
                                                      const RecordTableTextMeasurer &measure)
{
    if (const std::optional<StoredEntryFieldValues> values = context.storedEntryFieldValues())
        return fitted(*values, measure);
    return fitted(context.fetchEntries(), measure);
}

SalonEntryColumnWidths SalonEntryColumnWidths::fitted(const StoredEntryFieldValues &values,
                                                      const RecordTableTextMeasurer &measure)
{
    QSet<QString> classes;
    for (const auto &[value, custom] : values.classes) {
        const auto record = EntryModel::create({.entryClassValue = value, .customEntryClass = custom});
        classes.insert(record->entryClassDisplayName());
    }
    QSet<QString> divisions;
    QSet<QString> statuses;
    QSet<QString> types;
    for (const QString &value : values.psaDivisions) {
        const auto record = EntryModel::create({.psaDivisionValue = value});
        divisions.insert(divisionCellText(*record));
    }
    for (const QString &value : values.statuses) {
        const auto record = EntryModel::create({.statusValue = value});
        statuses.insert(rawValue(record->status()));
    }
    for (const QString &value : values.imageTypes) {
        const auto record = EntryModel::create({.imageTypeValue = value});
        types.insert(typeCellText(*record));
    }
    QSet<QString> scoreTexts;
    if (values.anyAbsentScore)
        scoreTexts.insert(scoreText(std::nullopt));
    for (qint64 score : values.scores)
        scoreTexts.insert(QString::number(score));
    const auto column = [&measure](const QString &title, const QSet<QString> &values, double maximum) {
        return std::min(maximum, recordTableColumnWidth(title, QStringList(values.begin(), values.end()), measure));
    };
    SalonEntryColumnWidths widths;
    widths.entryClass = column(QStringLiteral("Class"), classes, 190);
    widths.psaDivision = column(QStringLiteral("PSA Division"), divisions, 190);
    widths.score = column(QStringLiteral("Score"), scoreTexts, 90);
    widths.status = column(QStringLiteral("Status"), statuses, 170);
    widths.imageType = column(QStringLiteral("Type"), types, 100);
    return widths;
}

