/*
 * Tests SalonEntryEditorState, the state behind the form that adds or edits one entry of a salon.
 * It holds the chosen image, title, class, PSA path, status, score and notes as typed, plus the
 * chooser's search text. It is built from a context, a salon, that salon's fields and an optional
 * entry. From the salon's fields it derives the status choices, validation messages, tab order and
 * image list. save() writes the entry and reports either an id or an error. The free helpers
 * statusOptions, imageRecordLine and acceptanceRate are checked alongside.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/SalonEntryEditorState.h"

namespace {

using Field = SalonEntryEditorState::Field;

class SalonEntryEditorStateTest : public SalonsStoreTest
{
protected:
    // A null entry opens the state for adding. The salon's fields are read at each call, so
    // patronage set before the call is what the state sees.
    SalonEntryEditorState editor(SalonModel *salon, EntryModel *entry = nullptr)
    {
        return SalonEntryEditorState(context, *salon, salonFieldsOf(*salon), entry);
    }
};

// Maps statuses to their stored strings so lists compare as readable text.
QStringList texts(const QList<EntryStatus> &statuses)
{
    QStringList result;
    for (EntryStatus status : statuses)
        result.append(rawValue(status));
    return result;
}

TEST_F(SalonEntryEditorStateTest, AddingStartsFromOpenColourAndThePSAPath)
{
    SalonModel *psa = addSalon({.name = QStringLiteral("PSA"), .hasPSAPatronage = true});
    SalonModel *plain = addSalon({.name = QStringLiteral("Plain")});
    const SalonEntryEditorState withPSA = editor(psa);
    // With PSA patronage, a new entry starts in open colour with the matching PSA path and
    // division.
    EXPECT_EQ(withPSA.entryClass, EntryClass::openColour);
    EXPECT_EQ(withPSA.psaStarPath, PSAStarPath::pidColour);
    EXPECT_EQ(withPSA.psaDivision, PSADivision::pid);
    const SalonEntryEditorState without = editor(plain);
    EXPECT_FALSE(without.psaStarPath);
    EXPECT_FALSE(without.psaDivision);
    // Without PSA patronage no path is needed, so the missing path still passes
    // hasRequiredStarPath.
    EXPECT_TRUE(without.hasRequiredStarPath());
}

TEST_F(SalonEntryEditorStateTest, EditingReadsTheStoredEntryAsTheSheetShowsIt)
{
    ImageModel *image = addImage(QStringLiteral("  Harbour  "));
    SalonModel *psa = addSalon({.name = QStringLiteral("PSA"), .hasPSAPatronage = true});
    // A stored IAAP status on a salon without IAAP patronage, a negative score and a blank title
    // test how a stored entry is read back.
    EntryModel *travel = addEntry(psa, image, QStringLiteral("IAAP Gold Medal"), -5, QStringLiteral("   "));
    travel->setPsaStarPathValue(QStringLiteral("PTDD"));
    EntryModel *trophy = addEntry(psa, image, QStringLiteral("Trophy"), 0, QStringLiteral("Cup"));
    const SalonEntryEditorState first = editor(psa, travel);
    // The stored path is not kept; it reads as the salon's default path. The unavailable IAAP
    // status reads as pending. The blank title falls back to the trimmed image title, and the
    // score is shown as text with its sign.
    EXPECT_EQ(first.psaStarPath, PSAStarPath::pidColour);
    EXPECT_EQ(first.psaDivision, PSADivision::pid);
    EXPECT_EQ(first.status, EntryStatus::pending);
    EXPECT_EQ(first.submittedTitle, QStringLiteral("Harbour"));
    EXPECT_EQ(first.scoreText, QStringLiteral("-5"));
    const SalonEntryEditorState second = editor(psa, trophy);
    EXPECT_EQ(second.status, EntryStatus::trophy);
    EXPECT_EQ(second.scoreText, QStringLiteral("0"));
    // A plain salon offers five statuses; the stored Trophy is added to them, placed after
    // Rejected.
    EXPECT_EQ(texts(second.statusChoices()),
              (QStringList{"Pending", "Acceptance", "Rejected", "Trophy", "HM (Honourable Mention)", "Diploma"}));
}

TEST_F(SalonEntryEditorStateTest, StatusOptionsFollowFIAPAndIAAP)
{
    SalonFields salon;
    // No patronage gives five options. IAAP adds four IAAP statuses for nine, and FIAP adds four
    // more for thirteen.
    EXPECT_EQ(statusOptions(salon).size(), 5);
    salon.hasIAAPPatronage = true;
    EXPECT_EQ(texts(statusOptions(salon)),
              (QStringList{"Pending", "Acceptance", "Rejected", "IAAP Gold Medal", "IAAP Silver Medal",
                           "IAAP Bronze Medal", "IAAP Ribbon", "HM (Honourable Mention)", "Diploma"}));
    salon.hasFIAPPatronage = true;
    EXPECT_EQ(statusOptions(salon).size(), 13);
}

TEST_F(SalonEntryEditorStateTest, ValidationAndMessages)
{
    ImageModel *image = addImage(QStringLiteral("Sunrise"));
    ImageModel *cafe = addImage(QStringLiteral("Caf\u00E9"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    SalonEntryEditorState state = editor(salon);
    EXPECT_FALSE(state.canSave());
    // Selecting an image fills the empty title with the image's title.
    state.selectImage(*image);
    EXPECT_EQ(state.submittedTitle, QStringLiteral("Sunrise"));
    EXPECT_TRUE(state.canSave());

    state.submittedTitle = QStringLiteral("   ");
    // The title message stays empty until a save has been attempted, so a fresh form shows no
    // error.
    EXPECT_EQ(state.titleMessage(), QString());
    state.hasAttemptedSave = true;
    EXPECT_EQ(state.titleMessage(), QStringLiteral("A submitted title is required."));
    EXPECT_FALSE(state.canSave());

    struct Case {
        const char *title;
        ImageModel *image;
        bool note;
    };
    // A title note appears only when the title differs from the image title by more than case,
    // outer spaces or accents. The note is advisory, and saving stays allowed in every case.
    for (const Case &c : {Case{"sunrise", image, false}, Case{" Sunrise ", image, false}, Case{"Cafe", cafe, false},
                          Case{"Sunrise 2", image, true}}) {
        state.selectImage(*c.image);
        state.submittedTitle = QString::fromUtf8(c.title);
        EXPECT_EQ(!state.titleNote().isEmpty(), c.note) << c.title;
        EXPECT_TRUE(state.canSave()) << c.title;
    }

    state.scoreText = QStringLiteral("12.5");
    // Scores must be whole numbers, so 12.5 blocks saving, while 12 with spaces around it is
    // accepted.
    EXPECT_EQ(state.scoreMessage(), QStringLiteral("Score must be a whole number."));
    EXPECT_FALSE(state.canSave());
    state.scoreText = QStringLiteral(" 12 ");
    // The Other class needs a non-blank custom name.
    state.chooseEntryClass(EntryClass::other);
    state.customEntryClass = QStringLiteral("   ");
    EXPECT_FALSE(state.canSave());
    EXPECT_EQ(state.classNameMessage(), QStringLiteral("Enter the salon's class name."));
    state.customEntryClass = QStringLiteral("Motion");
    // Leaving Other and coming back clears the custom name typed before.
    state.chooseEntryClass(EntryClass::nature);
    state.chooseEntryClass(EntryClass::other);
    EXPECT_EQ(state.customEntryClass, QString());
}

TEST_F(SalonEntryEditorStateTest, ChooserOffersImagesNotEnteredHereAndSearchesTitlesAndNotes)
{
    ImageModel *here = addImage(QStringLiteral("Already Here"));
    ImageModel *elsewhere = addImage(QStringLiteral("Elsewhere"));
    ImageModel *cafe = addImage(QStringLiteral("Caf\u00E9 Corner"));
    ImageModel *noted = addImage(QStringLiteral("Bridge"));
    noted->setNotes(QStringLiteral("taken in Prague"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    SalonModel *other = addSalon({.name = QStringLiteral("Other")});
    addEntry(salon, here, QStringLiteral("Rejected"));
    addEntry(other, elsewhere, QStringLiteral("Pending"));
    SalonEntryEditorState state = editor(salon);
    // The chooser lists each image not yet entered in this salon, sorted by title; an image
    // entered only in another salon is still offered.
    QStringList titles;
    for (const ImageModel *image : state.availableImages())
        titles.append(image->title());
    EXPECT_EQ(titles, (QStringList{"Bridge", "Caf\u00E9 Corner", "Elsewhere"}));

    // Search ignores case but not accents. Plain cafe misses Café, while CAFE with a combining
    // accent matches the composed form. Notes are searched too, and blank text shows all three
    // images.
    state.imageSearchText = QStringLiteral("cafe");
    EXPECT_TRUE(state.filteredAvailableImages().isEmpty());
    state.imageSearchText = QStringLiteral("CAFE\u0301");
    EXPECT_EQ(state.filteredAvailableImages(), QList<ImageModel *>{cafe});
    state.imageSearchText = QStringLiteral("prague");
    EXPECT_EQ(state.filteredAvailableImages(), QList<ImageModel *>{noted});
    state.imageSearchText = QStringLiteral("   ");
    EXPECT_EQ(state.filteredAvailableImages().size(), 3);
}

TEST_F(SalonEntryEditorStateTest, RecordLineCountsEveryEntryAndRoundsHalvesUp)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    for (const char *status : {"FIAP Gold Medal", "HM (Honourable Mention)", "Rejected"})
        addEntry(addSalon({.name = QString::fromUtf8(status)}), image, QString::fromUtf8(status));
    // Of three entries, two are accepted (the medal and the HM), so 2 of 3 gives 67% with 2
    // awards. acceptanceRate takes the total, then the accepted count: 1 of 8 is 12.5, which
    // rounds up to 13, and a zero total gives 0.
    EXPECT_EQ(imageRecordLine(*image), QStringLiteral("67% accepted \u00B7 3 salons \u00B7 2 awards"));
    EXPECT_EQ(acceptanceRate(8, 1), 13);
    EXPECT_EQ(acceptanceRate(0, 0), 0);
    EXPECT_EQ(acceptanceRate(2, 1), 50);
}

TEST_F(SalonEntryEditorStateTest, TabRunsThroughTheShownControls)
{
    SalonModel *psa = addSalon({.name = QStringLiteral("PSA"), .hasPSAPatronage = true});
    SalonModel *plain = addSalon({.name = QStringLiteral("Plain")});
    // A PSA salon with the Other class shows every field, so Tab visits all seven.
    SalonEntryEditorState state = editor(psa);
    state.chooseEntryClass(EntryClass::other);
    QList<Field> order{Field::submittedTitle};
    while (const std::optional<Field> next = state.nextField(order.last()))
        order.append(*next);
    EXPECT_EQ(order, (QList<Field>{Field::submittedTitle, Field::entryClass, Field::customEntryClass, Field::psaStarPath,
                                   Field::status, Field::score, Field::notes}));
    // The form's ends let Tab go on to the rest of the sheet.
    EXPECT_EQ(state.nextField(Field::notes), std::nullopt);
    // With the second argument true, the order runs backwards and stops at the first field.
    EXPECT_EQ(state.nextField(Field::submittedTitle, true), std::nullopt);
    EXPECT_EQ(state.nextField(Field::entryClass, true), Field::submittedTitle);
    const SalonEntryEditorState other = editor(plain);
    // A plain salon without Other hides the custom class and PSA path, so Tab goes from class
    // straight to status.
    EXPECT_EQ(other.nextField(Field::entryClass), Field::status);
}

TEST_F(SalonEntryEditorStateTest, SaveStoresTrimmedValuesAndThePSACodes)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *psa = addSalon({.name = QStringLiteral("PSA"), .hasPSAPatronage = true});
    saveOrFail();
    SalonEntryEditorState state = editor(psa);
    state.selectImage(*image);
    state.submittedTitle = QStringLiteral("  Dawn  ");
    state.notes = QStringLiteral("  as typed ");
    state.scoreText = QStringLiteral(" 7 ");
    state.chooseEntryClass(EntryClass::openMono);
    // save() writes the entry at once and reports its id; the context has nothing pending
    // afterwards.
    const auto outcome = state.save();
    ASSERT_TRUE(outcome.entryID);
    ASSERT_EQ(psa->entries().size(), 1);
    const EntryModel *entry = psa->entries().first();
    // The title and score are trimmed, but notes are stored as typed. Open mono maps to PIDM with
    // division PID, and a new entry gets image type PI.
    EXPECT_EQ(entry->submittedTitle(), QStringLiteral("Dawn"));
    EXPECT_EQ(entry->notes(), QStringLiteral("  as typed "));
    EXPECT_EQ(entry->score(), 7);
    EXPECT_EQ(entry->psaStarPathValue(), QStringLiteral("PIDM"));
    EXPECT_EQ(entry->psaDivisionValue(), QStringLiteral("PID"));
    EXPECT_EQ(entry->imageTypeValue(), QStringLiteral("PI"));
    EXPECT_FALSE(context.hasChanges());

    // Ready for the next image: class and path carry over, while status, title and the
    // attempted-save flag reset, and the image just saved leaves the chooser.
    state.resetForNextImage();
    EXPECT_EQ(state.entryClass, EntryClass::openMono);
    EXPECT_EQ(state.psaStarPath, PSAStarPath::pidMonochrome);
    EXPECT_EQ(state.status, EntryStatus::pending);
    EXPECT_TRUE(state.submittedTitle.isEmpty());
    EXPECT_FALSE(state.hasAttemptedSave);
    EXPECT_FALSE(state.availableImages().contains(image));
}

TEST_F(SalonEntryEditorStateTest, AnUpdateKeepsIdentityImageTypeAndAKeptResult)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Plain")});
    EntryModel *entry = addEntry(salon, image, QStringLiteral("Trophy"), 5, QStringLiteral("Old"));
    // Stored image type and PSA values on a salon without PSA patronage.
    entry->setImageTypeValue(QStringLiteral("Pr"));
    entry->setPsaStarPathValue(QStringLiteral("PIDC"));
    entry->setPsaDivisionValue(QStringLiteral("PID"));
    saveOrFail();
    const QString id = entry->id();
    const QDateTime date = entry->entryDate();
    SalonEntryEditorState state = editor(salon, entry);
    state.submittedTitle = QStringLiteral("New");
    ASSERT_TRUE(state.save().entryID);
    // An update keeps the id, entry date, image, image type and status. It clears the PSA path and
    // division because the salon has no PSA patronage.
    EXPECT_EQ(entry->id(), id);
    EXPECT_EQ(entry->entryDate(), date);
    EXPECT_EQ(entry->image(), image);
    EXPECT_EQ(entry->imageTypeValue(), QStringLiteral("Pr"));
    EXPECT_EQ(entry->statusValue(), QStringLiteral("Trophy"));
    EXPECT_EQ(entry->psaStarPathValue(), QString());
    EXPECT_EQ(entry->psaDivisionValue(), QString());
}

TEST_F(SalonEntryEditorStateTest, FailedSaveLeavesNothingBehindAndKeepsTheValues)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Plain")});
    saveOrFail();
    // Entry writes fail from here, so save() reports an error and no id.
    failWritesTo("entry");
    SalonEntryEditorState state = editor(salon);
    state.selectImage(*image);
    const auto outcome = state.save();
    EXPECT_TRUE(outcome.error);
    EXPECT_FALSE(outcome.entryID);
    // Nothing of the failed insert remains in the salon, the context or the table, while the form
    // keeps its values.
    EXPECT_TRUE(salon->entries().isEmpty());
    EXPECT_TRUE(context.fetchEntries().isEmpty());
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(state.submittedTitle, QStringLiteral("Dawn"));
    EXPECT_EQ(storedCount("entry"), 0);
}

TEST_F(SalonEntryEditorStateTest, AnEntryWithoutImageCannotBeSaved)
{
    SalonModel *salon = addSalon({.name = QStringLiteral("Plain")});
    // An entry stored without an image can be opened but not saved.
    EntryModel *entry = addEntry(salon, nullptr, QStringLiteral("Pending"), std::nullopt, QStringLiteral("Lost"));
    const SalonEntryEditorState state = editor(salon, entry);
    EXPECT_FALSE(state.selectedImage());
    EXPECT_FALSE(state.canSave());
}

} // namespace

namespace {

TEST_F(SalonEntryEditorStateTest, UnsavedChangesFollowTheFormNotTheSearch)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    ImageModel *other = addImage(QStringLiteral("Dusk"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Harbour")});
    EntryModel *entry = addEntry(salon, image, QStringLiteral("Acceptance"), 12, QStringLiteral("Dawn"));
    saveOrFail();

    SalonEntryEditorState editing = editor(salon, entry);
    EXPECT_FALSE(editing.hasUnsavedChanges());
    EXPECT_EQ(editing.unsavedChangesSubject(), QStringLiteral("the entry “Dawn” of the salon “Harbour”"));
    // Chooser search text is not part of the form, so it never counts as an unsaved change.
    editing.imageSearchText = QStringLiteral("Du");
    EXPECT_FALSE(editing.hasUnsavedChanges());
    editing.scoreText = QStringLiteral("13");
    EXPECT_TRUE(editing.hasUnsavedChanges());
    // Typing the stored value back leaves nothing to save.
    editing.scoreText = QStringLiteral("12");
    EXPECT_FALSE(editing.hasUnsavedChanges());
    editing.notes = QStringLiteral("hung in the foyer");
    // A successful save makes the saved values the new baseline.
    ASSERT_TRUE(editing.save().entryID);
    EXPECT_FALSE(editing.hasUnsavedChanges());

    SalonEntryEditorState adding = editor(salon);
    EXPECT_EQ(adding.unsavedChangesSubject(), QStringLiteral("the new entry of the salon “Harbour”"));
    // saveBlocker gives the reason saving is refused, or nullopt when nothing blocks it.
    EXPECT_EQ(adding.saveBlocker(), QStringLiteral("Choose the master image of the entry."));
    adding.selectImage(*other);
    EXPECT_TRUE(adding.hasUnsavedChanges());
    adding.scoreText = QStringLiteral("ten");
    EXPECT_EQ(adding.saveBlocker(), QStringLiteral("Score must be a whole number."));
    adding.scoreText.clear();
    EXPECT_EQ(adding.saveBlocker(), std::nullopt);
    // Resetting after an add leaves a fresh form with nothing unsaved.
    adding.resetForNextImage();
    EXPECT_FALSE(adding.hasUnsavedChanges());
}

} // namespace
