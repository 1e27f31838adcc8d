/*
 * Reads each entry's result from its stored status text and builds every Distinctions figure on
 * that one lookup. The three predicates narrow the known results step by step, and the counts and
 * the rate walk an entry list through them. The patronage texts read the entry's salon through a
 * table of member-function pointers. Nothing here keeps state between calls.
 */
#include "workspaces/distinctions/shared/EntryFigures.h"

#include <QLocale>
#include <QStringList>
#include <initializer_list>
#include <optional>

#include "models/EntryModel.h"
#include "models/EntryStatusLookup.h"
#include "models/SalonModel.h"

std::optional<EntryStatus> knownStatus(const EntryModel &entry)
{
    return entryStatusFromRawValue(entry.statusValue());
}

bool isJudged(const EntryModel &entry)
{
    const std::optional<EntryStatus> status = knownStatus(entry);
    return status && *status != EntryStatus::pending;
}

bool isQualifying(const EntryModel &entry)
{
    const std::optional<EntryStatus> status = knownStatus(entry);
    return status && *status != EntryStatus::pending && *status != EntryStatus::rejected;
}

bool isAward(const EntryModel &entry)
{
    const std::optional<EntryStatus> status = knownStatus(entry);
    return status && *status != EntryStatus::pending && *status != EntryStatus::rejected
        && *status != EntryStatus::acceptance;
}

namespace {

// Adds one for each entry the predicate accepts; every pointer is dereferenced, so the list must
// hold no null entry.
template <typename Predicate> qint64 countOf(const QList<EntryModel *> &entries, Predicate counts)
{
    qint64 count = 0;
    for (const EntryModel *entry : entries)
        count += counts(*entry) ? 1 : 0;
    return count;
}

// A patronage of a salon and its short name.
struct PatronageName {
    // A pointer to one of SalonModel's const yes/no accessors; the table passed in sets both which
    // patronages are asked about and the order of the names.
    bool (SalonModel::*has)() const;
    QString name;
};

// The short names of the salon's patronages, in the order given; none without a salon.
std::optional<QStringList> patronageNames(const EntryModel &entry, std::initializer_list<PatronageName> order)
{
    const SalonModel *salon = entry.salon();
    if (!salon)
        return std::nullopt;
    QStringList names;
    for (const PatronageName &patronage : order) {
        // Calls the accessor on this salon; with PSA and GPU set, patronageText's table gives
        // "PSA", then "GPU".
        if ((salon->*patronage.has)())
            names << patronage.name;
    }
    return names;
}

} // namespace

qint64 qualifyingResultCount(const QList<EntryModel *> &entries)
{
    return countOf(entries, isQualifying);
}

qint64 awardResultCount(const QList<EntryModel *> &entries)
{
    return countOf(entries, isAward);
}

double acceptanceRate(const QList<EntryModel *> &entries)
{
    qint64 judged = 0;
    qint64 accepted = 0;
    for (const EntryModel *entry : entries) {
        const std::optional<EntryStatus> status = knownStatus(*entry);
        // Unknown and pending entries are left out of both counts, so they neither raise nor lower
        // the rate.
        if (!status || *status == EntryStatus::pending)
            continue;
        ++judged;
        // Rejected counts as judged but not accepted: five entries with three accepted, one
        // rejected and one pending give 3 / 4 = 0.75.
        if (*status != EntryStatus::rejected)
            ++accepted;
    }
    return judged == 0 ? 0.0 : double(accepted) / double(judged);
}

QString patronageText(const EntryModel &entry)
{
    const std::optional<QStringList> names =
        patronageNames(entry, {{&SalonModel::hasFIAPPatronage, QStringLiteral("FIAP")},
                               {&SalonModel::hasPSAPatronage, QStringLiteral("PSA")},
                               {&SalonModel::hasIAAPPatronage, QStringLiteral("IAAP")},
                               {&SalonModel::hasGPUPatronage, QStringLiteral("GPU")},
                               {&SalonModel::hasBPEPatronage, QStringLiteral("BPE")},
                               {&SalonModel::hasUKICPGPatronage, QStringLiteral("UKICPG")}});
    // No salon and a salon without patronage are kept apart: the first reads "—", the second
    // "None".
    if (!names)
        return QStringLiteral("—");
    return names->isEmpty() ? QStringLiteral("None") : names->join(QStringLiteral(", "));
}

QString patronageLabel(const EntryModel &entry)
{
    const std::optional<QStringList> names =
        patronageNames(entry, {{&SalonModel::hasGPUPatronage, QStringLiteral("GPU")},
                               {&SalonModel::hasFIAPPatronage, QStringLiteral("FIAP")},
                               {&SalonModel::hasPSAPatronage, QStringLiteral("PSA")},
                               {&SalonModel::hasIAAPPatronage, QStringLiteral("IAAP")}});
    if (!names)
        return QStringLiteral("—");
    // With GPU and FIAP both set, the table's order gives "GPU + FIAP".
    return names->isEmpty() ? QStringLiteral("Standard") : names->join(QStringLiteral(" + "));
}

QString percentageText(double rate)
{
    // Scales the fraction by 100 before formatting: 0.756 becomes "75.6" followed by the locale's
    // percent sign.
    return QLocale().toString(rate * 100.0, 'f', 1) + QLocale().percent();
}

QString countedText(qint64 count, const QString &noun)
{
    // Plural is made only by appending "s": 2 and " award" give "2 awards", and 0 takes the "s"
    // too.
    return QString::number(count) + noun + (count == 1 ? QString() : QStringLiteral("s"));
}
