/*
 * Reads the recorded FIAP award from the defaults and passes it, with the entries, to
 * distinctionLetters.
 */
#include "settings/PhotographerDistinctions.h"

#include "documents/FIAPDossierSupport.h"
#include "engines/DistinctionLetters.h"

QStringList calculatedDistinctions(const QList<EntryModel *> &entries, const UserDefaults &defaults)
{
    return distinctionLetters(entries, awardedFromSettings(defaults));
}
