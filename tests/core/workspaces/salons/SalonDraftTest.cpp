/*
 * Checks SalonDraft, the unsaved value that a new salon is built in. blank() starts an empty
 * draft, and duplicate() copies a stored salon's place, scope and entries while resetting
 * everything tied to one edition. createDraftSalon turns a draft into stored salon and entry
 * records in one save. When that save fails, it must leave both the context and the draft
 * untouched. The SalonsStoreTest fixture supplies the context, the add helpers, and counts and
 * texts read from the database by SQL.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/SalonDraft.h"

namespace {

// Fixed UTC instants keep the expected values exact: now is what new drafts and copied entries are
// stamped with, and firstMay is an earlier closing date that a duplicate must keep.
const QDateTime now(QDate(2026, 6, 10), QTime(10, 0), Qt::UTC);
const QDateTime firstMay(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC);

// Adds nothing to SalonsStoreTest; it only gives the tests below their own fixture name.
class SalonDraftTest : public SalonsStoreTest
{
};

TEST_F(SalonDraftTest, BlankDraftHoldsNothingButTheClosingDateAndScope)
{
    const SalonDraft draft = SalonDraft::blank(now);
    EXPECT_FALSE(draft.salon.id.isEmpty());
    EXPECT_EQ(draft.salon.name, QString());
    EXPECT_EQ(draft.salon.closingDate, now);
    // A blank draft starts with International scope, the same value duplicate() puts in when the
    // source has none.
    EXPECT_EQ(draft.salon.iaapTypeValue, QStringLiteral("International"));
    EXPECT_TRUE(draft.entries.isEmpty());
    EXPECT_FALSE(draft.sourceSalonName);
}

TEST_F(SalonDraftTest, DuplicateKeepsWhereAndWhatAndResetsEachEdition)
{
    // The padded title shows that a title taken from the image is trimmed: the entry with a blank
    // submitted title comes out as Dawn Light.
    ImageModel *dawn = addImage(QStringLiteral("  Dawn Light "));
    ImageModel *dusk = addImage(QStringLiteral("Dusk"));
    // The country is lower case and padded, a patronage and its reference are set, and the scope
    // is empty, so each shows a different reset or cleanup in the copy.
    SalonModel *source = addSalon({.name = QStringLiteral("Bristol"),
                                   .countryValue = QStringLiteral("  england "),
                                   .closingDate = firstMay,
                                   .hasFIAPPatronage = true,
                                   .fiapReference = QStringLiteral("2026/101"),
                                   .iaapTypeValue = QString(),
                                   .notes = QStringLiteral("salon notes")});
    EntryModel *gold = addEntry(source, dawn, QStringLiteral("FIAP Gold Medal"), 12, QStringLiteral("Sunrise"));
    gold->setPsaStarPathValue(QStringLiteral("PIDC"));
    gold->setPsaDivisionValue(QStringLiteral("PID"));
    gold->setNotes(QStringLiteral("entry notes"));
    // A one-space title counts as blank. The lower-case pr image type is expected to read back as
    // PI, while the mixed-case Pr on the third entry is kept.
    EntryModel *blankTitle = addEntry(source, dawn, QStringLiteral("Acceptance"), 30, QStringLiteral(" "));
    blankTitle->setImageTypeValue(QStringLiteral("pr"));
    EntryModel *other = addEntry(source, dusk, QStringLiteral("Rejected"));
    other->setEntryClassValue(QStringLiteral("Other"));
    other->setCustomEntryClass(QStringLiteral("  Macro "));
    other->setImageTypeValue(QStringLiteral("Pr"));
    saveOrFail();
    // Taken before duplicate() so the end of the test can show that no entry row was written.
    const qint64 storedEntries = storedCount("entry");

    const SalonDraft draft = SalonDraft::duplicate(*source, now);

    EXPECT_EQ(draft.sourceSalonName, QStringLiteral("Bristol"));
    EXPECT_NE(draft.salon.id, source->id());
    EXPECT_EQ(draft.salon.name, QString());
    // duplicate() trims and canonicalises the country, fills the empty scope with International,
    // and keeps the source's closing date rather than now.
    EXPECT_EQ(draft.salon.countryValue, QStringLiteral("England"));
    EXPECT_EQ(draft.salon.iaapTypeValue, QStringLiteral("International"));
    EXPECT_EQ(draft.salon.closingDate, firstMay);
    EXPECT_FALSE(draft.salon.hasFIAPPatronage);
    EXPECT_EQ(draft.salon.fiapReference, QString());
    EXPECT_EQ(draft.salon.notes, QString());
    ASSERT_EQ(draft.entries.size(), 3);
    // Each copy drops its result and PSA star path and is restamped with now. fields.image is null
    // because the image travels separately in SalonEntryDraft::image.
    for (const SalonEntryDraft &copy : draft.entries) {
        EXPECT_EQ(copy.fields.statusValue, QStringLiteral("Pending"));
        EXPECT_FALSE(copy.fields.score);
        EXPECT_EQ(copy.fields.psaStarPathValue, QString());
        EXPECT_EQ(copy.fields.entryDate, now);
        EXPECT_EQ(copy.fields.image, nullptr);
    }
    // Entries keep the source order. The PSA division and the notes survive even though the star
    // path is cleared.
    EXPECT_EQ(draft.entries[0].fields.submittedTitle, QStringLiteral("Sunrise"));
    EXPECT_EQ(draft.entries[0].fields.psaDivisionValue, QStringLiteral("PID"));
    EXPECT_EQ(draft.entries[0].fields.notes, QStringLiteral("entry notes"));
    EXPECT_EQ(draft.entries[0].image, dawn);
    EXPECT_EQ(draft.entries[1].fields.submittedTitle, QStringLiteral("Dawn Light"));
    EXPECT_EQ(draft.entries[1].fields.imageTypeValue, QStringLiteral("PI"));
    EXPECT_EQ(draft.entries[2].fields.customEntryClass, QStringLiteral("Macro"));
    EXPECT_EQ(draft.entries[2].fields.imageTypeValue, QStringLiteral("Pr"));

    // A draft is a value: nothing of it is registered, and the source is unchanged.
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(source->entries().size(), 3);
    EXPECT_EQ(dawn->entries().size(), 2);
    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));
    EXPECT_EQ(storedCount("entry"), storedEntries);
}

TEST_F(SalonDraftTest, CreateStoresTheTrimmedNameAndEveryEntryInOneSave)
{
    ImageModel *dawn = addImage(QStringLiteral("Dawn"));
    SalonModel *source = addSalon({.name = QStringLiteral("Source")});
    addEntry(source, dawn, QStringLiteral("Acceptance"));
    saveOrFail();
    // The draft holds one entry. The name is padded and ends in a newline to show that
    // createDraftSalon trims all outer whitespace.
    SalonDraft draft = SalonDraft::duplicate(*source, now);
    draft.salon.name = QStringLiteral("  Riga Salon\n");

    const CreateSalonOutcome outcome = createDraftSalon(context, draft);

    ASSERT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.salon);
    EXPECT_EQ(outcome.salon->name(), QStringLiteral("Riga Salon"));
    // Reads the row by the draft's id, so the draft's id must become the stored salon's id.
    EXPECT_EQ(storedText("SELECT name FROM salon WHERE id = '" + draft.salon.id.toUtf8() + "'"),
              QStringLiteral("Riga Salon"));
    // Two rows: the source's entry plus the single copy, created in the same save as the salon.
    EXPECT_EQ(storedCount("entry"), 2);
    ASSERT_EQ(outcome.salon->entries().size(), 1);
    EXPECT_EQ(outcome.salon->entries().first()->image(), dawn);
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(SalonDraftTest, FailedCreateLeavesNothingRegisteredAndTheDraftAsTyped)
{
    ImageModel *dawn = addImage(QStringLiteral("Dawn"));
    SalonModel *source = addSalon({.name = QStringLiteral("Source")});
    addEntry(source, dawn, QStringLiteral("Acceptance"));
    saveOrFail();
    // Every write to the salon table fails from here on; the source is already stored.
    failWritesTo("salon");
    SalonDraft draft = SalonDraft::duplicate(*source, now);
    draft.salon.name = QStringLiteral("  Riga Salon\n");

    const CreateSalonOutcome outcome = createDraftSalon(context, draft);

    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.salon, nullptr);
    // On failure the draft keeps the name exactly as typed, untrimmed, for a retry. The context
    // holds only the source salon and its one entry, and the image gains no stray entry.
    EXPECT_EQ(draft.salon.name, QStringLiteral("  Riga Salon\n"));
    EXPECT_EQ(draft.entries.size(), 1);
    EXPECT_EQ(context.fetchSalons().size(), 1);
    EXPECT_EQ(context.fetchEntries().size(), 1);
    EXPECT_EQ(dawn->entries().size(), 1);
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(storedCount("salon"), 1);
    EXPECT_EQ(storedCount("entry"), 1);
}

TEST_F(SalonDraftTest, RemovingDraftEntriesKeepsTheOthersInOrder)
{
    SalonDraft draft = SalonDraft::blank(now);
    for (const char *id : {"a", "b", "c"}) {
        SalonEntryDraft entry;
        entry.fields.id = QString::fromLatin1(id);
        draft.entries.append(entry);
    }
    // The unknown id matches no entry and is ignored; removal matches on fields.id and keeps the
    // survivors' order.
    draft.removeEntries({QStringLiteral("b"), QStringLiteral("unknown")});
    ASSERT_EQ(draft.entries.size(), 2);
    EXPECT_EQ(draft.entries[0].fields.id, QStringLiteral("a"));
    EXPECT_EQ(draft.entries[1].fields.id, QStringLiteral("c"));
}

} // namespace

namespace {

TEST_F(SalonDraftTest, ABlankDraftHoldsUnsavedWorkOnceEditedAndACopyAlways)
{
    // A blank draft counts as unsaved only while a field differs from blank, so clearing the notes
    // again makes it clean.
    SalonDraft blank = SalonDraft::blank(now);
    EXPECT_FALSE(blank.hasUnsavedChanges());
    blank.salon.notes = QStringLiteral("Entry fee paid");
    EXPECT_TRUE(blank.hasUnsavedChanges());
    blank.salon.notes.clear();
    EXPECT_FALSE(blank.hasUnsavedChanges());
    blank.salon.name = QStringLiteral("Harbour");
    EXPECT_TRUE(blank.hasUnsavedChanges());

    SalonModel *source = addSalon({.name = QStringLiteral("Bristol"), .closingDate = firstMay});
    saveOrFail();
    // A duplicate counts as unsaved from the start, since it already holds copied content.
    EXPECT_TRUE(SalonDraft::duplicate(*source, now).hasUnsavedChanges());
}

} // namespace
