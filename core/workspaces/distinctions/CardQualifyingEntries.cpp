/*
 * Keeps the entries that pass every test, in their given order; an entry with no salon is left out
 * before its patronage is read.
 */
#include "workspaces/distinctions/CardQualifyingEntries.h"

#include "models/EntryModel.h"
#include "models/SalonModel.h"
#include "workspaces/distinctions/EntryFigures.h"

QList<EntryModel *> psaCardQualifyingEntries(const QList<EntryModel *> &entries)
{
    QList<EntryModel *> result;
    for (EntryModel *entry : entries) {
        const SalonModel *salon = entry->salon();
        if (isQualifying(*entry) && salon && salon->hasPSAPatronage() && entry->psaStarPathValue() != QStringLiteral("N/A"))
            result.append(entry);
    }
    return result;
}
