/*
 * Turns one qualifying result record into the texts the evidence and dossier steps show: an option
 * label, a representative summary and a five-cell table row. The anonymous helpers supply the
 * salon and result texts. They fall back to "No salon" and to the pending status's text when the
 * record has no entry.
 */
#include "workspaces/distinctions/fiap/FIAPApplicationEvidenceTexts.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "models/Vocabulary.h"
#include "platform/TextServices.h"
#include "workspaces/distinctions/shared/BritishDateFormatter.h"

namespace FIAPApplicationEvidenceTexts {

namespace {

const QString emDash = QStringLiteral("\u2014");

QString joinPresent(const QStringList &parts)
{
    // Parts blank after trimming are dropped, but the kept parts are joined untrimmed, e.g.
    // {"Salon", "", " ", "Accepted"} gives "Salon · Accepted".
    QStringList taken;
    for (const QString &part : parts) {
        if (!TextServices::trimmed(part).isEmpty())
            taken.append(part);
    }
    return taken.join(QStringLiteral(" \u00B7 "));
}

QString resultText(const FIAPResultRecord &record)
{
    // A record without an entry, or with a status value that does not parse, reads as pending.
    const EntryStatus status =
        record.entry ? fromRawValue<EntryStatus>(record.entry->statusValue()).value_or(EntryStatus::pending) : EntryStatus::pending;
    return rawValue(status);
}

QString salonText(const FIAPResultRecord &record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    return salon ? salon->name() : QStringLiteral("No salon");
}

} // namespace

QString representativeOptionLabel(const FIAPResultRecord &record)
{
    return joinPresent({salonText(record), record.country.rawValue(), record.patronageReference, resultText(record)});
}

QString representativeSummary(const std::optional<FIAPResultRecord> &representative)
{
    if (!representative)
        return QStringLiteral("Representative result not selected");
    const QString result = resultText(*representative);
    // The award is recognised by comparing result texts with the four medal and ribbon raw values.
    // Any other result, such as an acceptance, is left out of the summary.
    const bool award = result == rawValue(EntryStatus::fiapGoldMedal) || result == rawValue(EntryStatus::fiapSilverMedal)
        || result == rawValue(EntryStatus::fiapBronzeMedal) || result == rawValue(EntryStatus::fiapRibbon);
    return joinPresent({award ? result : QString(), representative->patronageReference, representative->country.rawValue()});
}

QStringList recordCells(const FIAPResultRecord &record)
{
    const SalonModel *salon = record.entry ? record.entry->salon() : nullptr;
    // The date cell prefers the salon's closing date, then the patronage year, and stays an em
    // dash when neither is known.
    QString date = emDash;
    if (salon && salon->closingDate())
        date = numericDateFormatter().string(*salon->closingDate());
    else if (record.patronageYear)
        date = QString::number(*record.patronageYear);
    return {salonText(record), record.country.rawValue(), date,
            record.patronageReference.isEmpty() ? emDash : record.patronageReference, resultText(record)};
}

} // namespace FIAPApplicationEvidenceTexts
