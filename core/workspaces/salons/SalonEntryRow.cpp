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
    QSet<QString> classes;
    QSet<QString> divisions;
    QSet<qint64> scores;
    QSet<int> statuses;
    QSet<QString> types;
    bool anyAbsentScore = false;
    for (const EntryModel *entry : allEntries) {
        classes.insert(entry->entryClassDisplayName());
        divisions.insert(divisionCellText(*entry));
        if (entry->score())
            scores.insert(*entry->score());
        else
            anyAbsentScore = true;
        statuses.insert(static_cast<int>(entry->status()));
        types.insert(typeCellText(*entry));
    }
    QStringList scoreTexts;
    if (anyAbsentScore)
        scoreTexts.append(scoreText(std::nullopt));
    for (qint64 score : scores)
        scoreTexts.append(QString::number(score));
    QStringList statusTexts;
    for (int status : statuses)
        statusTexts.append(rawValue(static_cast<EntryStatus>(status)));
    const auto column = [&measure](const char *title, const QSet<QString> &values, double maximum) {
        return std::min(maximum, recordTableColumnWidth(QString::fromLatin1(title), QStringList(values.begin(), values.end()), measure));
    };
    SalonEntryColumnWidths widths;
    widths.entryClass = column("Class", classes, 190);
    widths.psaDivision = column("PSA Division", divisions, 190);
    widths.score = std::min(90.0, recordTableColumnWidth(QStringLiteral("Score"), scoreTexts, measure));
    widths.status = std::min(170.0, recordTableColumnWidth(QStringLiteral("Status"), statusTexts, measure));
    widths.imageType = column("Type", types, 100);
    return widths;
}

double imageColumnWidth(double availableWidth, const SalonEntryColumnWidths &widths)
{
    return std::max(90.0, availableWidth - widths.fittedTotal() - 60.0);
}
