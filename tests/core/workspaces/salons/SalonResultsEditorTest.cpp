/*
 * Tests SalonResultsEditor over a fixture store. Each test adds an image, a salon and entries,
 * saves them, builds the editor from the salon and its fields, and then drives the drafts by index
 * through setStatus and setScoreText. The checks cover the counts and completion figures, score
 * parsing before finishing, which results done() writes back to the entries and which it leaves
 * alone, the draft order taken from the stored sort settings, and what a failed save leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "platform/UserDefaults.h"
#include "workspaces/salons/SalonResultsEditor.h"

namespace {

// settingsFolder is declared before defaults because members initialize in declaration order, and
// the defaults need the folder's path; each test gets its own settings file.
class SalonResultsEditorTest : public SalonsStoreTest
{
protected:
    QTemporaryDir settingsFolder;
    UserDefaults defaults{settingsFolder.filePath(QStringLiteral("defaults.conf"))};
};

TEST_F(SalonResultsEditorTest, CountsAndNextPendingFollowTheDrafts)
{
    ImageModel *image = addImage(QStringLiteral("Master"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    addEntry(salon, image, QStringLiteral("Acceptance"), 30, QStringLiteral("A"));
    addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("B submitted"));
    addEntry(salon, image, QStringLiteral("Trophy"), 40, QStringLiteral("C"));
    saveOrFail();
    SalonResultsEditor editor(context, *salon, salonFieldsOf(*salon), defaults);
    // Two of the three entries have a result other than Pending, so the completion is 2 of 3,
    // shown rounded as 67%; only the Trophy result counts as an award.
    EXPECT_EQ(editor.completedCount(), 2);
    EXPECT_EQ(editor.pendingCount(), 1);
    EXPECT_EQ(editor.awardCount(), 1);
    EXPECT_EQ(editor.completionText(), QStringLiteral("67%"));
    EXPECT_EQ(editor.nextPendingTitle(), QStringLiteral("B submitted"));

    // Index 1 is the pending draft here. Once it is settled, no title is pending and the fraction
    // reaches 3 of 3.
    editor.setStatus(1, EntryStatus::acceptance);
    EXPECT_FALSE(editor.nextPendingTitle());
    EXPECT_EQ(editor.completionFraction(), 1.0);
}

TEST_F(SalonResultsEditorTest, InvalidScoreBlocksDoneAndValidScoresAreStored)
{
    ImageModel *image = addImage(QStringLiteral("Master"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *a = addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("A"));
    EntryModel *b = addEntry(salon, image, QStringLiteral("Pending"), 3, QStringLiteral("B"));
    saveOrFail();
    SalonResultsEditor editor(context, *salon, salonFieldsOf(*salon), defaults);
    // A fractional score is not accepted, so finishing stays blocked until the text is replaced.
    editor.setScoreText(0, QStringLiteral("7.5"));
    EXPECT_FALSE(editor.canFinish());
    // Surrounding spaces are trimmed, so 12 is stored; text of only spaces clears b's stored score
    // of 3 instead of blocking.
    editor.setScoreText(0, QStringLiteral(" 12 "));
    editor.setScoreText(1, QStringLiteral("  "));
    editor.setStatus(0, EntryStatus::acceptance);
    ASSERT_TRUE(editor.canFinish());
    // done() gives back nothing on success, so a false value here means the results were written.
    ASSERT_FALSE(editor.done());
    EXPECT_EQ(a->score(), 12);
    EXPECT_EQ(a->statusValue(), QStringLiteral("Acceptance"));
    EXPECT_FALSE(b->score());
}

TEST_F(SalonResultsEditorTest, UntouchedDisallowedResultIsKeptAndTheNameIsNotStored)
{
    ImageModel *image = addImage(QStringLiteral("Master"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12, QStringLiteral("Gold"));
    EntryModel *other = addEntry(salon, image, QStringLiteral("IAAP Ribbon"), 5, QStringLiteral("Other"));
    saveOrFail();
    // The working fields carry an unsaved name; done() must store the entry results only, so the
    // salon row keeps its saved name.
    SalonFields working = salonFieldsOf(*salon);
    working.name = QStringLiteral("Unsaved name");
    SalonResultsEditor editor(context, *salon, working, defaults);
    // A stored result outside the seven allowed statuses opens as a pending draft with empty score
    // text, but since it is left untouched, done() keeps the stored status and score.
    EXPECT_EQ(editor.allowedStatuses().size(), 7);
    ASSERT_EQ(editor.drafts().size(), 2);
    EXPECT_EQ(editor.drafts()[0].status, EntryStatus::pending);
    EXPECT_EQ(editor.drafts()[0].scoreText, QString());
    editor.setStatus(1, EntryStatus::rejected);

    ASSERT_FALSE(editor.done());
    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));
    EXPECT_EQ(gold->score(), 12);
    EXPECT_EQ(other->statusValue(), QStringLiteral("Rejected"));
    EXPECT_EQ(storedText("SELECT name FROM salon"), QStringLiteral("Riga"));
}

TEST_F(SalonResultsEditorTest, DraftsFollowTheStoredSortAndAFailedSaveKeepsThem)
{
    ImageModel *image = addImage(QStringLiteral("Master"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    addEntry(salon, image, QStringLiteral("Pending"), 10, QStringLiteral("Low"));
    addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("None"));
    addEntry(salon, image, QStringLiteral("Pending"), 30, QStringLiteral("High"));
    saveOrFail();
    // The entries are sorted by score, highest first, and the entry with no score comes last: High
    // 30, Low 10, None.
    defaults.setString(QStringLiteral("salonEntries.sortColumn"), QStringLiteral("score"));
    defaults.setBoolean(QStringLiteral("salonEntries.sortAscending"), false);
    SalonResultsEditor editor(context, *salon, salonFieldsOf(*salon), defaults);
    QStringList order;
    for (const SalonResultDraft &draft : editor.drafts())
        order.append(draft.entry->submittedTitle());
    EXPECT_EQ(order, (QStringList{"High", "Low", "None"}));

    // With every write to the entry table failing, done() reports the error; the draft keeps its
    // edit, the entry model goes back to its stored status, and nothing is left pending in the
    // context.
    failWritesTo("entry");
    editor.setStatus(0, EntryStatus::acceptance);
    EXPECT_TRUE(editor.done());
    EXPECT_EQ(editor.drafts()[0].status, EntryStatus::acceptance);
    EXPECT_EQ(editor.drafts()[0].entry->statusValue(), QStringLiteral("Pending"));
    EXPECT_FALSE(context.hasChanges());
}

} // namespace
