/*
 * Tests the patronage rules that govern a salon's editable fields and the results its entries may
 * hold. The free functions work on a SalonFields value in memory. setPatronage either applies a
 * change at once, returning nothing, or returns a confirmation request when turning the patronage
 * off would affect results. resetDisallowedResults works against the store instead: it writes
 * Pending over entry results that neither the saved salon nor the working copy allows. It reports
 * the IDs it reset, or an error after rolling back.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/PatronageRules.h"

namespace {

// Converts statuses to their stored raw strings, so lists can be compared as text in the order
// given.
QStringList texts(const QList<EntryStatus> &statuses)
{
    QStringList result;
    for (EntryStatus status : statuses)
        result.append(rawValue(status));
    return result;
}

TEST(PatronageRules, AllowedResultsFollowFIAPAndIAAP)
{
    SalonFields salon;
    // With no patronage, seven general results are allowed.
    EXPECT_EQ(texts(allowedResultStatuses(salon)),
              (QStringList{"Pending", "Acceptance", "Rejected", "Trophy", "HM (Honourable Mention)", "Certificate",
                           "Diploma"}));
    salon.hasFIAPPatronage = true;
    // FIAP inserts its three medals after Rejected and its ribbon after Trophy.
    EXPECT_EQ(texts(allowedResultStatuses(salon)),
              (QStringList{"Pending", "Acceptance", "Rejected", "FIAP Gold Medal", "FIAP Silver Medal",
                           "FIAP Bronze Medal", "Trophy", "FIAP Ribbon", "HM (Honourable Mention)", "Certificate",
                           "Diploma"}));
    salon.hasIAAPPatronage = true;
    // With both FIAP and IAAP on, the allowed list equals the full picker order.
    EXPECT_EQ(allowedResultStatuses(salon), resultPickerOrder());
}

TEST(PatronageRules, TurningBPEOnMakesTheSalonNationalAndDisablesTheOthers)
{
    SalonFields salon;
    salon.iaapTypeValue = QStringLiteral("Club");
    salon.bpeReference = QStringLiteral("Bath PS");
    salon.gpuReference = QStringLiteral("typed");
    EXPECT_TRUE(isPatronageToggleEnabled(salon, Patronage::bpe));

    // An empty result means the change was applied with no confirmation. Turning BPE on forces the
    // scope and its stored value to National and keeps the BPE reference. It clears the GPU
    // reference and locks the scope picker along with every other patronage toggle and reference.
    EXPECT_FALSE(setPatronage(salon, Patronage::bpe, true, {}));
    EXPECT_EQ(displayedScope(salon), IAAPEventType::national);
    EXPECT_EQ(salon.iaapTypeValue, QStringLiteral("National"));
    EXPECT_EQ(salon.bpeReference, QStringLiteral("Bath PS"));
    EXPECT_EQ(salon.gpuReference, QString());
    EXPECT_FALSE(isScopePickerEnabled(salon));
    for (Patronage other : {Patronage::fiap, Patronage::gpu, Patronage::psa, Patronage::iaap, Patronage::ukicpg}) {
        EXPECT_FALSE(isPatronageToggleEnabled(salon, other));
        EXPECT_FALSE(isPatronageReferenceEnabled(salon, other));
    }
    EXPECT_TRUE(isPatronageReferenceEnabled(salon, Patronage::bpe));
    // While BPE is on, choosing a scope leaves the stored value unchanged.
    chooseScope(salon, IAAPEventType::club);
    EXPECT_EQ(salon.iaapTypeValue, QStringLiteral("National"));

    // Turning BPE off clears its reference but leaves the scope at National. The scope picker and
    // the other toggles become available again.
    EXPECT_FALSE(setPatronage(salon, Patronage::bpe, false, {}));
    EXPECT_EQ(salon.bpeReference, QString());
    EXPECT_EQ(displayedScope(salon), IAAPEventType::national);
    EXPECT_TRUE(isScopePickerEnabled(salon));
    EXPECT_TRUE(isPatronageToggleEnabled(salon, Patronage::fiap));
}

TEST(PatronageRules, InternationalPatronageDisablesTheNationalBoxes)
{
    SalonFields salon;
    // FIAP on locks the BPE and UKICPG toggles. The GPU toggle stays usable, but its reference
    // field does not.
    setPatronage(salon, Patronage::fiap, true, {});
    EXPECT_FALSE(isPatronageToggleEnabled(salon, Patronage::bpe));
    EXPECT_FALSE(isPatronageToggleEnabled(salon, Patronage::ukicpg));
    EXPECT_TRUE(isPatronageToggleEnabled(salon, Patronage::gpu));
    EXPECT_FALSE(isPatronageReferenceEnabled(salon, Patronage::gpu));
    setPatronage(salon, Patronage::fiap, false, {});
    EXPECT_TRUE(isPatronageToggleEnabled(salon, Patronage::bpe));
}

TEST(PatronageRules, GPUAndPSAOffEmptyTheirReferenceAtOnce)
{
    SalonFields salon;
    salon.hasGPUPatronage = true;
    salon.gpuReference = QStringLiteral("G-1");
    salon.hasPSAPatronage = true;
    salon.psaReference = QStringLiteral("P-1");
    // Both turn off at once, and each clears its reference in the same step.
    EXPECT_FALSE(setPatronage(salon, Patronage::gpu, false, {}));
    EXPECT_FALSE(setPatronage(salon, Patronage::psa, false, {}));
    EXPECT_EQ(salon.gpuReference + salon.psaReference, QString());
}

TEST(PatronageRules, RemovalListsOnlyExactResultsOfThatPatronage)
{
    SalonFields salon;
    salon.hasFIAPPatronage = true;
    salon.hasIAAPPatronage = true;
    salon.iaapReference = QStringLiteral("I-1");
    // Each entry is given as ID, display title and result text. Only the first matches "FIAP Gold
    // Medal" exactly. The lower-case one and Trophy are not counted.
    const QList<PatronageEntryResult> entries{
        {QStringLiteral("1"), QStringLiteral("Missing image"), QStringLiteral("FIAP Gold Medal")},
        {QStringLiteral("2"), QStringLiteral("Lower"), QStringLiteral("fiap gold medal")},
        {QStringLiteral("3"), QStringLiteral("Trophy"), QStringLiteral("Trophy")},
    };
    // IAAP holds no result: off at once.
    EXPECT_FALSE(setPatronage(salon, Patronage::iaap, false, entries));
    EXPECT_FALSE(salon.hasIAAPPatronage);
    EXPECT_EQ(salon.iaapReference, QString());

    // A request is returned and the salon still has FIAP, so nothing changes until the user
    // confirms.
    const auto request = setPatronage(salon, Patronage::fiap, false, entries);
    ASSERT_TRUE(request);
    EXPECT_TRUE(salon.hasFIAPPatronage);
    EXPECT_EQ(request->title(), QStringLiteral("Remove FIAP Patronage?"));
    // The count (1) and the bullet line come from the exact match only: its title, then its
    // result.
    EXPECT_EQ(request->message(),
              QStringLiteral("This salon contains 1 FIAP-specific result.\n\nRemoving the patronage will reset this "
                             "result to Pending and clear any score:\n\n\u2022 Missing image \u2014 FIAP Gold Medal\n\n"
                             "The salon will then show as incomplete until the results are entered again."));
}

class ResetDisallowedResultsTest : public SalonsStoreTest
{
};

TEST_F(ResetDisallowedResultsTest, ResetsOnlyWhatNeitherSavedSalonNorWorkingCopyAllows)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    // The saved salon allows IAAP results but not FIAP ones. The working copy below drops IAAP and
    // blanks the name.
    SalonModel *salon = addSalon({.name = QStringLiteral("Leeds"), .hasIAAPPatronage = true});
    EntryModel *fiap = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12);
    EntryModel *iaap = addEntry(salon, image, QStringLiteral("IAAP Gold Medal"), 13);
    EntryModel *accepted = addEntry(salon, image, QStringLiteral("Acceptance"), 14);
    SalonModel *other = addSalon({.name = QStringLiteral("Other")});
    EntryModel *elsewhere = addEntry(other, image, QStringLiteral("FIAP Gold Medal"), 15);
    saveOrFail();
    SalonFields working = salonFieldsOf(*salon);
    working.hasIAAPPatronage = false;
    working.name = QString();

    // The FIAP medal is allowed by neither copy and is reset. The IAAP medal survives because the
    // saved salon still allows it. The Acceptance entry and the other salon's entry are left
    // alone.
    const ResetOutcome outcome = resetDisallowedResults(context, *salon, working);

    ASSERT_FALSE(outcome.error);
    EXPECT_EQ(outcome.resetEntryIDs, QList<QString>{fiap->id()});
    // ifnull shows a NULL score as 'none', which confirms the score was cleared along with the
    // status.
    EXPECT_EQ(storedText("SELECT statusValue || '/' || ifnull(score, 'none') FROM entry WHERE id = '"
                         + fiap->id().toUtf8() + "'"),
              QStringLiteral("Pending/none"));
    EXPECT_EQ(iaap->statusValue(), QStringLiteral("IAAP Gold Medal"));
    EXPECT_EQ(accepted->score(), 14);
    EXPECT_EQ(elsewhere->statusValue(), QStringLiteral("FIAP Gold Medal"));
    // The blank name in the working copy is not written: the reset stores entry changes only.
    EXPECT_EQ(storedText("SELECT name FROM salon WHERE name = 'Leeds'"), QStringLiteral("Leeds"));
}

TEST_F(ResetDisallowedResultsTest, NothingToResetSavesNothingAndFailureRollsBack)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Leeds")});
    addEntry(salon, image, QStringLiteral("Trophy"));
    EntryModel *fiap = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12);
    saveOrFail();
    // Every write to entry fails from here on. The first call still succeeds because the working
    // copy allows FIAP, so nothing needs resetting and nothing is written.
    failWritesTo("entry");
    SalonFields working = salonFieldsOf(*salon);
    working.hasFIAPPatronage = true;
    EXPECT_FALSE(resetDisallowedResults(context, *salon, working).error);

    // Against the stored fields the FIAP medal must be reset. The failed write comes back as an
    // error with no IDs, the status is unchanged and no pending changes remain.
    const ResetOutcome outcome = resetDisallowedResults(context, *salon, salonFieldsOf(*salon));
    EXPECT_TRUE(outcome.error);
    EXPECT_TRUE(outcome.resetEntryIDs.isEmpty());
    EXPECT_EQ(fiap->statusValue(), QStringLiteral("FIAP Gold Medal"));
    EXPECT_FALSE(context.hasChanges());
}

} // namespace
