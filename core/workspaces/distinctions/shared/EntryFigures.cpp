#include "workspaces/distinctions/shared/EntryFigures.h"

#include <QLocale>
#include <QStringList>

#include "models/EntryModel.h"
#include "models/SalonModel.h"

std::optional<EntryStatus> knownStatus(const EntryModel &entry)
{
    return fromRawValue<EntryStatus>(entry.statusValue());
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

qint64 qualifyingResultCount(const QList<EntryModel *> &entries)
{
    qint64 count = 0;
    for (const EntryModel *entry : entries)
        count += isQualifying(*entry) ? 1 : 0;
    return count;
}

qint64 awardResultCount(const QList<EntryModel *> &entries)
{
    qint64 count = 0;
    for (const EntryModel *entry : entries)
        count += isAward(*entry) ? 1 : 0;
    return count;
}

double acceptanceRate(const QList<EntryModel *> &entries)
{
    qint64 judged = 0;
    qint64 accepted = 0;
    for (const EntryModel *entry : entries) {
        const std::optional<EntryStatus> status = knownStatus(*entry);
        if (!status || *status == EntryStatus::pending)
            continue;
        ++judged;
        if (*status != EntryStatus::rejected)
            ++accepted;
    }
    return judged == 0 ? 0.0 : double(accepted) / double(judged);
}

QString patronageText(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    if (!salon)
        return QStringLiteral("—");
    QStringList names;
    if (salon->hasFIAPPatronage())
        names << QStringLiteral("FIAP");
    if (salon->hasPSAPatronage())
        names << QStringLiteral("PSA");
    if (salon->hasIAAPPatronage())
        names << QStringLiteral("IAAP");
    if (salon->hasGPUPatronage())
        names << QStringLiteral("GPU");
    if (salon->hasBPEPatronage())
        names << QStringLiteral("BPE");
    if (salon->hasUKICPGPatronage())
        names << QStringLiteral("UKICPG");
    return names.isEmpty() ? QStringLiteral("None") : names.join(QStringLiteral(", "));
}

QString patronageLabel(const EntryModel &entry)
{
    const SalonModel *salon = entry.salon();
    if (!salon)
        return QStringLiteral("—");
    QStringList names;
    if (salon->hasGPUPatronage())
        names << QStringLiteral("GPU");
    if (salon->hasFIAPPatronage())
        names << QStringLiteral("FIAP");
    if (salon->hasPSAPatronage())
        names << QStringLiteral("PSA");
    if (salon->hasIAAPPatronage())
        names << QStringLiteral("IAAP");
    return names.isEmpty() ? QStringLiteral("Standard") : names.join(QStringLiteral(" + "));
}

QString percentageText(double rate)
{
    return QLocale().toString(rate * 100.0, 'f', 1) + QLocale().percent();
}

QString countedText(qint64 count, const QString &noun)
{
    return QString::number(count) + noun + (count == 1 ? QString() : QStringLiteral("s"));
}
