#include "workspaces/distinctions/CardQualifyingEntries.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/EntryFigures.h"

QList<EntryModel *> gpuCardQualifyingEntries(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        const SalonModel *salon = entry->salon();
        if (isQualifying(*entry) && salon && salon->iaapTypeValue() == QStringLiteral("International"))
            result.append(entry);
    }
    return result;
}
