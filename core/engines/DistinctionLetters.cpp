/*
 * Collects the post-nominal letters of the awarded FIAP distinction and of the current levels that
 * four engines compute from the entries, and drops the levels that have no letters.
 */
#include "engines/DistinctionLetters.h"

#include "engines/BPEEngine.h"
#include "engines/GPUEngine.h"
#include "engines/IAAPEngine.h"
#include "engines/UKICPGEngine.h"

QStringList distinctionLetters(const QList<EntryModel *> &entries, FIAPDistinction awardedFIAPDistinction)
{
    // Each engine evaluates all the entries again on every call, and the order of this array fixes
    // the order of the returned letters.
    const std::optional<QString> letters[] = {
        postNominalLetters(awardedFIAPDistinction),
        postNominalLetters(IAAPEngine::status(entries).currentLevel),
        postNominalLetters(GPUEngine::status(entries).currentLevel),
        postNominalLetters(BPEEngine::status(entries).currentLevel),
        postNominalLetters(UKICPGEngine::status(entries).currentLevel),
    };
    QStringList present;
    for (const std::optional<QString> &text : letters) {
        if (text)
            present.append(*text);
    }
    return present;
}
