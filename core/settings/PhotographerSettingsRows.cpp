/*
 * Derives, from the values in the user defaults, which Photographer settings rows show or can be
 * edited, plus the FIAP footer text. forStoredValues reads each setting it needs and fills a fresh
 * set of flags, starting from the struct's defaults.
 */
#include "settings/PhotographerSettingsRows.h"

#include "documents/FIAPDossierSupport.h"
#include "engines/BPEEngine.h"
#include "engines/GPUEngine.h"
#include "settings/PhotographerSettings.h"

PhotographerSettingsRows PhotographerSettingsRows::forStoredValues(const UserDefaults &defaults)
{
    namespace P = PhotographerSettings;
    PhotographerSettingsRows rows;

    // Whether a distinction other than none is recorded decides between the newcomer target row
    // and the award date rows.
    const bool hasFIAPAward = awardedFromSettings(defaults) != FIAPDistinction::none;
    rows.showsFirstFIAPApplicationTarget = !hasFIAPAward;
    rows.showsFIAPAwardDate = hasFIAPAward;
    // The clear button needs something to clear, so it shows only when there is an award and a
    // date is stored.
    rows.showsFIAPClearAwardDate = hasFIAPAward && P::awardedFIAPDate.read(defaults).has_value();
    rows.fiapFooter =
        hasFIAPAward ? QStringLiteral("Record the formal FIAP award and diploma date here. Eligibility "
                                      "remains calculated separately from Velorine results.")
                     : QStringLiteral("Record formal FIAP awards here. Newcomers may target either NFIAP "
                                      "or AFIAP for their first Category A application.");

    // Only a stored crown that parses to bpe5 shows these rows; any other or unparsable text hides
    // them.
    rows.showsBPE5Rows = fromRawValue<BPELevel>(P::awardedBPECrownLevel.read(defaults)) == BPELevel::bpe5;
    // Each level gates the next: the FBPE date needs the ABPE rows, which need the BPE5 rows.
    // Turning a lower toggle off hides the higher rows without touching their stored values.
    rows.showsABPERows = rows.showsBPE5Rows && P::isABPEAwarded.read(defaults);
    rows.showsFBPEAwardDate = rows.showsABPERows && P::isFBPEAwarded.read(defaults);

    rows.enablesGPUMembershipRows = P::isGPUMember.read(defaults);
    const auto gpuCrown = fromRawValue<GPULevel>(P::awardedGPUCrownLevel.read(defaults));
    // Text that parses to no GPU level hides the date, just as no crown does.
    rows.showsGPUAwardDate = gpuCrown.has_value() && *gpuCrown != GPULevel::noCrown;
    rows.showsGPUClearAwardDate = rows.showsGPUAwardDate && P::gpuAwardDate.read(defaults).has_value();
    return rows;
}
