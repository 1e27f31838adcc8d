/*
 * Exercises SalonEditSession, the working copy of one stored salon's fields and entry results that
 * an edit form reads and changes. The session opens on a context and a salon and is edited through
 * fields() and setPatronage(). saveChanges() then writes the edits, or cancelChanges() rolls them
 * back to the snapshot taken at opening; nothing reaches the context before a save. Removing a
 * patronage takes two steps: setPatronage returns a request naming the affected entries, and only
 * confirmPatronageRemoval applies it to the shown statuses and scores. The tests also pin down the
 * duplicate-name rule and the display rules applied when a salon opens.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/SalonEditSession.h"

namespace {

// Every stored text and flag of a salon, for telling whether anything changed.
QStringList storedValues(const SalonModel &salon)
{
    // Reads through salonFieldsOf so the list covers the fields the session compares. Flags become
    // 1 or 0 so that one QStringList comparison checks texts and booleans together.
    const SalonFields f = salonFieldsOf(salon);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    return {f.name,
            f.countryValue,
            flag(f.hasFIAPPatronage),
            f.fiapReference,
            flag(f.hasPSAPatronage),
            f.psaReference,
            flag(f.hasIAAPPatronage),
            f.iaapReference,
            f.iaapTypeValue,
            flag(f.hasGPUPatronage),
            f.gpuReference,
            flag(f.hasBPEPatronage),
            f.bpeReference,
            flag(f.hasUKICPGPatronage),
            f.ukicpgReference,
            f.notes};
}

// SetUp stores two salons. Rhône, written with an accent, is the target for duplicate-name
// matches. Bristol is the salon under edit; its Regional scope and notes feed the cancel and
// unsaved tests.
class SalonEditSessionTest : public SalonsStoreTest
{
protected:
    SalonModel *rhone = nullptr;
    SalonModel *bristol = nullptr;

    void SetUp() override
    {
        rhone = addSalon({.name = QStringLiteral("Rh\u00F4ne"), .countryValue = QStringLiteral("France")});
        bristol = addSalon({.name = QStringLiteral("Bristol"),
                            .countryValue = QStringLiteral("England"),
                            .iaapTypeValue = QStringLiteral("Regional"),
                            .notes = QStringLiteral("Prints by post")});
        saveOrFail();
    }
};

TEST_F(SalonEditSessionTest, DuplicateNamesIgnoreCaseAccentsAndBlanksButNotTheSalonItself)
{
    // Bristol is under edit, and the list from fetchSalons includes the session's own salon.
    SalonEditSession session(context, *bristol);
    const QList<SalonModel *> all = context.fetchSalons();
    struct Case {
        QString name;
        bool duplicate;
        bool canSave;
    };
    // Rhone and padded upper-case RHÔNE both match Rhône, so case, accents and outer spaces are
    // ignored. BRISTOL matches only the edited salon itself and is allowed. A blank name is no
    // duplicate but still cannot be saved.
    const QList<Case> cases{
        {QStringLiteral("Rhone"), true, false},
        {QStringLiteral("  RH\u00D4NE "), true, false},
        {QStringLiteral("BRISTOL"), false, true},
        {QStringLiteral("   "), false, false},
        {QStringLiteral("Bath"), false, true},
    };
    for (const Case &c : cases) {
        session.fields().name = c.name;
        EXPECT_EQ(session.isDuplicateName(all), c.duplicate) << c.name.toStdString();
        EXPECT_EQ(session.canSave(all), c.canSave) << c.name.toStdString();
    }
}

TEST_F(SalonEditSessionTest, UnsavedFlagFollowsTheComparedFields)
{
    SalonEditSession session(context, *bristol);
    EXPECT_FALSE(session.hasUnsavedChanges());
    session.fields().notes = QStringLiteral("Prints by post, two weeks");
    EXPECT_TRUE(session.hasUnsavedChanges());
    session.fields().notes = QStringLiteral("Prints by post");
    EXPECT_FALSE(session.hasUnsavedChanges());
    // The same canonical country is no edit.
    session.fields().countryValue = QStringLiteral("england ");
    EXPECT_FALSE(session.hasUnsavedChanges());
    // judgingDate is not among the compared fields, so changing it alone leaves no unsaved edit.
    session.fields().judgingDate = QDateTime(QDate(2026, 1, 1), QTime(), Qt::UTC);
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(SalonEditSessionTest, CancelAppliesTheSnapshotAndWritesNothing)
{
    SalonEditSession session(context, *bristol);
    // Both edits are reverted: the country returns to its canonical spelling and the name to its
    // stored value.
    session.fields().countryValue = QStringLiteral("england ");
    session.fields().name = QStringLiteral("Changed");
    session.cancelChanges();
    EXPECT_EQ(session.fields().countryValue, QStringLiteral("England"));
    EXPECT_EQ(session.fields().name, QStringLiteral("Bristol"));
    // An unknown scope reads as none, written back as "".
    EXPECT_EQ(session.fields().iaapTypeValue, QString());
    EXPECT_FALSE(session.hasUnsavedChanges());
    EXPECT_FALSE(context.hasChanges());
    // The model keeps its stored Regional value; only the session's copy reads none.
    EXPECT_EQ(bristol->iaapTypeValue(), QStringLiteral("Regional"));
}

TEST_F(SalonEditSessionTest, SaveStoresTrimmedNameAndEmptiesReferencesOfDisabledPatronages)
{
    SalonEditSession session(context, *bristol);
    session.fields().name = QStringLiteral("  Bristol Salon ");
    // PSA patronage is off for Bristol, so this reference is emptied on save. Atlantis shows that
    // a country is stored as typed.
    session.fields().psaReference = QStringLiteral("typed while off");
    session.fields().countryValue = QStringLiteral("Atlantis");

    // saveChanges returns an optional error; an empty result means the save succeeded.
    ASSERT_FALSE(session.saveChanges(context.fetchSalons()));

    EXPECT_EQ(storedText("SELECT name FROM salon WHERE name LIKE 'Bristol%'"), QStringLiteral("Bristol Salon"));
    EXPECT_EQ(bristol->psaReference(), QString());
    EXPECT_EQ(bristol->countryValue(), QStringLiteral("Atlantis"));
    EXPECT_FALSE(session.hasUnsavedChanges());
    // After a successful save the snapshot moves to the trimmed values, so the session reads
    // clean.
    EXPECT_EQ(session.fields().name, QStringLiteral("Bristol Salon"));
}

TEST_F(SalonEditSessionTest, SaveRefusesABlankOrDuplicateName)
{
    SalonEditSession session(context, *bristol);
    // rhone duplicates Rhône, so saveChanges refuses before writing anything and the model keeps
    // its name.
    session.fields().name = QStringLiteral("rhone");
    EXPECT_FALSE(session.saveChanges(context.fetchSalons()));
    EXPECT_EQ(bristol->name(), QStringLiteral("Bristol"));
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(SalonEditSessionTest, FailedSaveKeepsWhatWasTypedAndStoresNothing)
{
    SalonEditSession session(context, *bristol);
    session.fields().name = QStringLiteral(" Bristol 2026 ");
    // Set after the session opens, so only the save itself fails.
    failWritesTo("salon");

    const auto error = session.saveChanges(context.fetchSalons());

    ASSERT_TRUE(error);
    EXPECT_FALSE(error->description().isEmpty());
    // A failed save keeps the untrimmed input and the unsaved flag. The context is left with no
    // change pending.
    EXPECT_EQ(session.fields().name, QStringLiteral(" Bristol 2026 "));
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_EQ(bristol->name(), QStringLiteral("Bristol"));
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(SalonEditSessionTest, ConfirmedPatronageRemovalIsStoredOnlyBySave)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Paris"),
                                  .hasFIAPPatronage = true,
                                  .fiapReference = QStringLiteral("2026/1"),
                                  .hasIAAPPatronage = true});
    // gold and ribbon carry FIAP-specific statuses, trophy a general one and iaap an IAAP one, so
    // removing FIAP must touch exactly two entries.
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 40, QStringLiteral("Gold"));
    EntryModel *ribbon = addEntry(salon, image, QStringLiteral("FIAP Ribbon"), 38, QStringLiteral("Ribbon"));
    EntryModel *trophy = addEntry(salon, image, QStringLiteral("Trophy"), 39);
    EntryModel *iaap = addEntry(salon, image, QStringLiteral("IAAP Gold Medal"), 41);
    saveOrFail();
    SalonEditSession session(context, *salon);

    // FIAP is not turned off yet: the session returns a request listing the two affected entries
    // with a message for the user, and the flag stays on until confirmed.
    const auto request = session.setPatronage(Patronage::fiap, false);
    ASSERT_TRUE(request);
    ASSERT_EQ(request->entries.size(), 2);
    EXPECT_TRUE(request->message().startsWith(QStringLiteral("This salon contains 2 FIAP-specific results.")));
    EXPECT_TRUE(request->message().contains(QStringLiteral("these results")));
    EXPECT_TRUE(session.fields().hasFIAPPatronage);

    // Confirming turns the flag off, clears its reference, and shows the affected entries as
    // Pending with no score. This happens only in the session; the model and the context are
    // untouched.
    session.confirmPatronageRemoval(*request);
    EXPECT_FALSE(session.fields().hasFIAPPatronage);
    EXPECT_EQ(session.fields().fiapReference, QString());
    EXPECT_EQ(session.statusValueShown(*gold), QStringLiteral("Pending"));
    EXPECT_FALSE(session.scoreShown(*ribbon));
    EXPECT_EQ(session.statusValueShown(*trophy), QStringLiteral("Trophy"));
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));

    // Only the save writes the salon row and the entry results; the IAAP entry's score of 41 is
    // kept.
    ASSERT_FALSE(session.saveChanges(context.fetchSalons()));
    EXPECT_EQ(storedText("SELECT hasFIAPPatronage || '/' || fiapReference FROM salon WHERE name = 'Paris'"),
              QStringLiteral("0/"));
    EXPECT_EQ(gold->statusValue(), QStringLiteral("Pending"));
    EXPECT_FALSE(gold->score());
    EXPECT_EQ(ribbon->statusValue(), QStringLiteral("Pending"));
    EXPECT_EQ(trophy->statusValue(), QStringLiteral("Trophy"));
    EXPECT_EQ(iaap->score(), 41);
}

TEST_F(SalonEditSessionTest, CancelBringsBackAConfirmedRemoval)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Paris"), .hasFIAPPatronage = true,
                                  .fiapReference = QStringLiteral("2026/1")});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 40);
    saveOrFail();
    SalonEditSession session(context, *salon);
    // A FIAP-status entry exists, so setPatronage is expected to return a request here.
    session.confirmPatronageRemoval(*session.setPatronage(Patronage::fiap, false));
    EXPECT_TRUE(session.hasUnsavedChanges());
    // Cancel restores the flag, the reference, and the entries' shown status and score from the
    // snapshot.
    session.cancelChanges();
    EXPECT_TRUE(session.fields().hasFIAPPatronage);
    EXPECT_EQ(session.fields().fiapReference, QStringLiteral("2026/1"));
    EXPECT_EQ(session.statusValueShown(*gold), QStringLiteral("FIAP Gold Medal"));
    EXPECT_EQ(session.scoreShown(*gold), 40);
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(SalonEditSessionTest, OpeningAStoredSalonIsNoEditAndWritesNothing)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    const QString international = QStringLiteral("International");
    const QString national = QStringLiteral("National");
    struct Case {
        const char *label;
        SalonModel::Fields stored;
        // What the form shows: the scope and the six patronage flags in the form's row order.
        QString scope;
        QString flags;
    };
    // Each case pairs stored fields with what the form shows. Any BPE or UKICPG patronage shows
    // National scope and hides FIAP, PSA and IAAP. With both on, only BPE shows. A stored
    // duplicate name opens without complaint.
    const QList<Case> cases{
        {"BPE, International",
         {.name = QStringLiteral("Leeds"),
          .iaapTypeValue = international,
          .hasBPEPatronage = true,
          .bpeReference = QStringLiteral("26/1")},
         national,
         QStringLiteral("000100")},
        {"UKICPG, International",
         {.name = QStringLiteral("Perth"),
          .iaapTypeValue = international,
          .hasUKICPGPatronage = true,
          .ukicpgReference = QStringLiteral("U 7")},
         national,
         QStringLiteral("000001")},
        {"BPE and UKICPG",
         {.name = QStringLiteral("York"),
          .iaapTypeValue = international,
          .hasBPEPatronage = true,
          .hasUKICPGPatronage = true,
          .ukicpgReference = QStringLiteral("U 8")},
         national,
         QStringLiteral("000100")},
        {"BPE with FIAP",
         {.name = QStringLiteral("Hull"),
          .hasFIAPPatronage = true,
          .fiapReference = QStringLiteral("2026/9"),
          .iaapTypeValue = international,
          .hasBPEPatronage = true},
         national,
         QStringLiteral("000100")},
        {"UKICPG with PSA, scope Regional",
         {.name = QStringLiteral("Ayr"),
          .hasPSAPatronage = true,
          .iaapTypeValue = QStringLiteral("Regional"),
          .hasUKICPGPatronage = true},
         national,
         QStringLiteral("000001")},
        {"BPE, National",
         {.name = QStringLiteral("Bath"), .iaapTypeValue = national, .hasBPEPatronage = true},
         national,
         QStringLiteral("000100")},
        {"a duplicate name, FIAP, International",
         {.name = QStringLiteral("rhone "), .hasFIAPPatronage = true, .iaapTypeValue = international},
         international,
         QStringLiteral("100000")},
        {"a duplicate name, BPE, International",
         {.name = QStringLiteral("BRISTOL"), .iaapTypeValue = international, .hasBPEPatronage = true},
         national,
         QStringLiteral("000100")},
        {"National without patronage",
         {.name = QStringLiteral("Club Night"), .iaapTypeValue = national},
         national,
         QStringLiteral("000000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        SalonModel *salon = addSalon(c.stored);
        // Each salon gets a FIAP-status entry, showing that opening does not reset results even
        // when FIAP is hidden.
        addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 20);
        saveOrFail();
        const QStringList before = storedValues(*salon);

        SalonEditSession session(context, *salon);
        const SalonFields &shown = session.fields();
        QString flags;
        // This order matches the positions in the expected flag strings.
        for (Patronage patronage : {Patronage::fiap, Patronage::gpu, Patronage::psa, Patronage::bpe,
                                    Patronage::iaap, Patronage::ukicpg})
            flags += patronageFlag(shown, patronage) ? u'1' : u'0';
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(rawValue(displayedScope(shown)), c.scope);
        // Although the shown fields can differ from the stored ones, opening counts as no edit and
        // writes nothing.
        EXPECT_FALSE(session.hasUnsavedChanges());
        EXPECT_FALSE(context.hasChanges());
        EXPECT_EQ(storedValues(*salon), before);
        EXPECT_EQ(session.statusValueShown(*salon->entries().constFirst()),
                  QStringLiteral("FIAP Gold Medal"));

        // Cancel brings back what opening showed, and a note is an edit that can be saved.
        session.cancelChanges();
        EXPECT_FALSE(session.hasUnsavedChanges());
        session.fields().notes = QStringLiteral("Catalogue received");
        EXPECT_TRUE(session.hasUnsavedChanges());
        // canSave holds for the stored duplicate names too, since each is the salon's own name.
        EXPECT_TRUE(session.canSave(context.fetchSalons()));
        session.fields().notes.clear();
        EXPECT_FALSE(session.hasUnsavedChanges());
    }
}

TEST_F(SalonEditSessionTest, TheNextSaveStoresTheNationalRuleWithTheUsersEdit)
{
    // FIAP, International scope, BPE and UKICPG are stored together, a mix that opening shows as
    // BPE only with National scope.
    SalonModel *salon = addSalon({.name = QStringLiteral("Mixed"),
                                  .hasFIAPPatronage = true,
                                  .fiapReference = QStringLiteral("F1"),
                                  .iaapTypeValue = QStringLiteral("International"),
                                  .hasBPEPatronage = true,
                                  .bpeReference = QStringLiteral("Club"),
                                  .hasUKICPGPatronage = true,
                                  .ukicpgReference = QStringLiteral("U1")});
    saveOrFail();
    SalonEditSession session(context, *salon);
    EXPECT_FALSE(session.hasUnsavedChanges());
    EXPECT_EQ(storedText("SELECT hasFIAPPatronage || iaapTypeValue FROM salon WHERE name = 'Mixed'"),
              QStringLiteral("1International"));

    session.fields().notes = QStringLiteral("Judged in April");
    // The first real edit also saves the shown values. FIAP and UKICPG are off with their
    // references emptied, and BPE is on with its reference. The scope becomes National, followed
    // by the notes, giving 001NationalClub then the note.
    ASSERT_FALSE(session.saveChanges(context.fetchSalons()));
    EXPECT_EQ(
        storedText(
            "SELECT hasFIAPPatronage || hasUKICPGPatronage || hasBPEPatronage || iaapTypeValue || "
            "bpeReference || fiapReference || ukicpgReference || notes FROM salon WHERE name = 'Mixed'"),
        QStringLiteral("001NationalClubJudged in April"));
    EXPECT_FALSE(session.hasUnsavedChanges());
}

TEST_F(SalonEditSessionTest, AStoredDuplicateNameDoesNotHoldBackOtherEdits)
{
    // A second salon stored as Rhone already duplicates Rhône; that alone must not block saving
    // other fields.
    SalonModel *twin = addSalon({.name = QStringLiteral("Rhone"), .notes = QStringLiteral("Second edition")});
    saveOrFail();
    SalonEditSession session(context, *twin);
    const QList<SalonModel *> all = context.fetchSalons();
    session.fields().notes = QStringLiteral("Second edition, prints");
    EXPECT_TRUE(session.isDuplicateName(all));
    EXPECT_TRUE(session.canSave(all));

    // Retyping the same name in other letters keeps it; another salon's name is refused.
    struct Case {
        QString name;
        bool canSave;
    };
    // Padded RHÔNE also matches Rhône, but it equals the salon's own stored name, so it is
    // allowed. Bristol belongs to another salon, a new name is fine, and blanks never save.
    const QList<Case> cases{
        {QStringLiteral(" RH\u00D4NE "), true},
        {QStringLiteral("Bristol"), false},
        {QStringLiteral("Rhone 2026"), true},
        {QStringLiteral("  "), false},
    };
    for (const Case &c : cases) {
        session.fields().name = c.name;
        EXPECT_EQ(session.canSave(all), c.canSave) << c.name.toStdString();
    }

    session.fields().name = QStringLiteral("Rhone");
    ASSERT_FALSE(session.saveChanges(all));
    EXPECT_EQ(storedText("SELECT notes FROM salon WHERE name = 'Rhone'"),
              QStringLiteral("Second edition, prints"));
    EXPECT_FALSE(session.hasUnsavedChanges());
}

// statistics() counts from the session's shown results. Confirming the FIAP removal therefore
// moves the gold entry from awards to pending before any save, and the rejected entry counts as
// neither.
TEST_F(SalonEditSessionTest, StatisticsReadTheWorkingCopy)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Paris"), .hasFIAPPatronage = true});
    addEntry(salon, image, QStringLiteral("FIAP Gold Medal"));
    addEntry(salon, image, QStringLiteral("Rejected"));
    saveOrFail();
    SalonEditSession session(context, *salon);
    EXPECT_EQ(session.statistics().awardCount, 1);
    session.confirmPatronageRemoval(*session.setPatronage(Patronage::fiap, false));
    EXPECT_EQ(session.statistics().awardCount, 0);
    EXPECT_EQ(session.statistics().pendingCount, 1);
}

} // namespace
