#include "settings/PhotographerDistinctions.h"

#include "documents/FIAPDossierSupport.h"
#include "models/DistinctionLetters.h"

QStringList calculatedDistinctions(const QList<EntryModel *> &entries, const UserDefaults &defaults)
{
    return distinctionLetters(entries, awardedFromSettings(defaults));
}
