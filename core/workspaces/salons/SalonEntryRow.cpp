#include "workspaces/salons/SalonEntryRow.h"

#include <algorithm>

#include "models/EntryModel.h"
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

} // namespace

SalonEntryRow SalonEntryRow::of(EntryModel &entry, bool resultReset)
{
    SalonEntryRow row;
    row.entry = &entry;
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
    QSet<std::pair<QString, QString>> classFields;
    QSet<QString> divisionValues;
    QSet<QString> statusValues;
    QSet<QString> typeValues;
    QSet<qint64> scores;
    bool anyAbsentScore = false;
    for (const EntryModel *entry : allEntries) {
        const bool other = entry->entryClassValue() == u"Other";
        classFields.insert({entry->entryClassValue(), other ? entry->customEntryClass() : QString()});
        divisionValues.insert(entry->psaDivisionValue());
        statusValues.insert(entry->statusValue());
        typeValues.insert(entry->imageTypeValue());
        if (entry->score())
            scores.insert(*entry->score());
        else
            anyAbsentScore = true;
    }
    QSet<QString> classes;
    for (const auto &[value, custom] : classFields) {
        const auto record = EntryModel::create({.entryClassValue = value, .customEntryClass = custom});
        classes.insert(record->entryClassDisplayName());
    }
    QSet<QString> divisions;
    QSet<QString> statuses;
    QSet<QString> types;
    for (const QString &value : divisionValues) {
        const auto record = EntryModel::create({.psaDivisionValue = value});
        divisions.insert(divisionCellText(*record));
    }
    for (const QString &value : statusValues) {
        const auto record = EntryModel::create({.statusValue = value});
        statuses.insert(rawValue(record->status()));
    }
    for (const QString &value : typeValues) {
        const auto record = EntryModel::create({.imageTypeValue = value});
        types.insert(typeCellText(*record));
    }
    QSet<QString> scoreTexts;
    if (anyAbsentScore)
        scoreTexts.insert(scoreText(std::nullopt));
    for (qint64 score : scores)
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

double imageColumnWidth(double availableWidth, const SalonEntryColumnWidths &widths)
{
    return std::max(90.0, availableWidth - widths.fittedTotal() - 60.0);
}
