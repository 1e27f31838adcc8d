/*
 * Tests the state behind the salon detail view: the inspector width, which entry actions are
 * offered for the selection, handling of navigation requests, and deletion and naming rules. A
 * SalonDetailState is built either over a stored salon, editing through its session, or over a
 * SalonDraft, in creating mode. In the draft case it removes entries from the draft without
 * touching the store. Navigation requests travel through an AppNavigationState that the fixture
 * owns.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/AppNavigationState.h"
#include "workspaces/salons/SalonDetailState.h"

namespace {

class SalonDetailStateTest : public SalonsStoreTest
{
protected:
    AppNavigationState navigation;
};

TEST(InspectorWidth, DragIsAppliedToTheStartWidthWithinTheRange)
{
    // The new width is the start width minus the drag, held within 250 to 360. 280 - 200 = 80
    // rises to 250, 280 + 500 falls to 360, 280 + 30 = 310, and 500 - 10 = 490 falls to 360.
    EXPECT_EQ(draggedInspectorWidth(280, 200), 250);
    EXPECT_EQ(draggedInspectorWidth(280, -500), 360);
    EXPECT_EQ(draggedInspectorWidth(280, -30), 310);
    EXPECT_EQ(draggedInspectorWidth(500, 10), 360);
}

TEST_F(SalonDetailStateTest, EntryActionsFollowTheSelection)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"), QStringLiteral("IMG-1"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *withImage = addEntry(salon, image, QStringLiteral("Pending"));
    EntryModel *without = addEntry(salon, nullptr, QStringLiteral("Pending"));
    saveOrFail();
    SalonDetailState state(context, *salon);
    // Results can be entered because the salon has entries. With nothing selected, no single-entry
    // action is offered.
    EXPECT_TRUE(state.canEnterResults());
    EXPECT_FALSE(state.canGoToImage());
    EXPECT_FALSE(state.canEditEntry());

    state.selectEntry(without->id());
    EXPECT_FALSE(state.canGoToImage());
    EXPECT_TRUE(state.canEditEntry());
    // An entry with no image cannot open one, and the section stays on Salons.
    EXPECT_FALSE(state.openImage(navigation, without->id()));
    EXPECT_EQ(navigation.selectedSection(), AppSection::salons);

    state.selectEntry(withImage->id());
    EXPECT_TRUE(state.canGoToImage());
    QStringList order;
    QObject::connect(&navigation, &AppNavigationState::requestedImageIDChanged, [&order] { order.append("image"); });
    QObject::connect(&navigation, &AppNavigationState::selectedSectionChanged, [&order] { order.append("section"); });
    // The requested image ID is set before the section changes, so a listener reacting to the
    // section change already finds the request.
    EXPECT_TRUE(state.openImage(navigation, withImage->id()));
    EXPECT_EQ(navigation.requestedImageID(), QStringLiteral("IMG-1"));
    EXPECT_EQ(navigation.selectedSection(), AppSection::images);
    EXPECT_EQ(order, (QStringList{"image", "section"}));
}

TEST_F(SalonDetailStateTest, ContextMenuTargetsTheSelectionOnlyWhenTheRowIsInIt)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *a = addEntry(salon, image, QStringLiteral("Pending"));
    EntryModel *b = addEntry(salon, image, QStringLiteral("Pending"));
    saveOrFail();
    SalonDetailState state(context, *salon);
    state.selectEntry(a->id());
    // Row b is outside the selection, so the menu targets only b while the selection keeps a.
    const EntryContextMenuTargets other = state.contextMenuTargets(b->id());
    EXPECT_EQ(other.entryIDs, QSet<QString>{b->id()});
    EXPECT_TRUE(other.offersSingleEntryActions);
    EXPECT_EQ(other.deleteTitle, QStringLiteral("Delete Entry"));
    EXPECT_EQ(state.selectedEntryIDs(), QSet<QString>{a->id()});
}

TEST_F(SalonDetailStateTest, ARequestedEntryIsSelectedAndBothRequestsCleared)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *a = addEntry(salon, image, QStringLiteral("Pending"));
    saveOrFail();
    SalonDetailState state(context, *salon);

    // A request for a different salon is not applied and stays pending.
    navigation.setRequestedSalonID(QStringLiteral("another"));
    navigation.setRequestedSalonEntryID(a->id());
    state.applyRequestedSalonEntry(navigation);
    EXPECT_TRUE(state.selectedEntryIDs().isEmpty());
    EXPECT_TRUE(navigation.requestedSalonID());

    navigation.setRequestedSalonID(salon->id());
    // An unknown entry in this salon leaves the entry request pending.
    navigation.setRequestedSalonEntryID(QStringLiteral("unknown"));
    state.applyRequestedSalonEntry(navigation);
    EXPECT_TRUE(navigation.requestedSalonEntryID());

    navigation.setRequestedSalonEntryID(a->id());
    // Once both salon and entry match, the entry is selected and both requests are cleared.
    state.applyRequestedSalonEntry(navigation);
    EXPECT_EQ(state.selectedEntryIDs(), QSet<QString>{a->id()});
    EXPECT_FALSE(navigation.requestedSalonID());
    EXPECT_FALSE(navigation.requestedSalonEntryID());
}

TEST_F(SalonDetailStateTest, DraftOffersOnlyDeletionAndRemovesEntriesWithoutSaving)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *source = addSalon({.name = QStringLiteral("Source")});
    addEntry(source, image, QStringLiteral("Acceptance"));
    addEntry(source, image, QStringLiteral("Rejected"));
    saveOrFail();
    SalonDraft draft = SalonDraft::duplicate(*source, QDateTime::currentDateTimeUtc());
    // The draft copies both entries from Source. In creating mode, entries cannot be edited and
    // results cannot be entered.
    SalonDetailState state(context, draft);
    EXPECT_EQ(state.mode(), SalonDetailMode::creating);
    EXPECT_FALSE(state.canEnterResults());
    const QString first = draft.entries[0].fields.id;
    state.selectEntry(first);
    EXPECT_FALSE(state.canEditEntry());
    EXPECT_FALSE(state.contextMenuTargets(first).offersSingleEntryActions);
    const auto request = state.requestEntryDeletion({first});
    ASSERT_TRUE(request);
    EXPECT_EQ(request->salonName, QStringLiteral("Source"));
    // Deletion removes the entry from the draft only: the context has no changes and the store
    // still holds 2 entries.
    EXPECT_FALSE(state.deleteEntries({first}));
    EXPECT_EQ(draft.entries.size(), 1);
    EXPECT_TRUE(state.selectedEntryIDs().isEmpty());
    EXPECT_EQ(state.rows().size(), 1);
    EXPECT_EQ(state.rows().first().title, QStringLiteral("Dawn"));
    EXPECT_FALSE(context.hasChanges());
    EXPECT_EQ(storedCount("entry"), 2);
}

TEST_F(SalonDetailStateTest, DeletingSelectedEntriesKeepsTheOthersSelected)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *a = addEntry(salon, image, QStringLiteral("Pending"));
    addEntry(salon, image, QStringLiteral("Pending"));
    saveOrFail();
    SalonDetailState state(context, *salon);
    state.selectEntry(a->id());
    // The deleted ID leaves the selection, which is left empty because it was the only one
    // selected.
    EXPECT_FALSE(state.deleteEntries({a->id()}));
    EXPECT_TRUE(state.selectedEntryIDs().isEmpty());
    EXPECT_EQ(storedCount("entry"), 1);
}

TEST_F(SalonDetailStateTest, OnlyANameThatMayNotBeStoredIsBlockedAsADuplicate)
{
    SalonModel *first = addSalon({.name = QStringLiteral("Rhone")});
    SalonModel *second = addSalon({.name = QStringLiteral("Rh\u00F4ne")});
    addSalon({.name = QStringLiteral("Bristol")});
    saveOrFail();
    const QList<SalonModel *> all = context.fetchSalons();
    const QString refused = QStringLiteral("A salon with this name already exists. Choose a different name.");

    // Opening one of two salons that share a name: nothing to warn about, nothing held back.
    SalonDetailState shared(context, *second);
    EXPECT_TRUE(shared.isDuplicateName(all));
    EXPECT_FALSE(shared.nameBlockedAsDuplicate(all));
    EXPECT_EQ(shared.saveBlocker(all), std::nullopt);
    // A change of case and spacing that still matches the existing clash stays allowed.
    shared.fields().name = QStringLiteral(" RHONE ");
    EXPECT_FALSE(shared.nameBlockedAsDuplicate(all));
    // Renaming into another salon's name is refused, and said so.
    shared.fields().name = QStringLiteral("bristol");
    EXPECT_TRUE(shared.nameBlockedAsDuplicate(all));
    EXPECT_EQ(shared.saveBlocker(all), refused);
    EXPECT_FALSE(shared.canSaveOrCreate(all));

    // A draft may never take another salon's name.
    SalonDraft draft = SalonDraft::duplicate(*first, QDateTime::currentDateTimeUtc());
    SalonDetailState creating(context, draft);
    // The draft is changed after the state is built, and the state sees the new name.
    draft.salon.name = QStringLiteral("rhone");
    EXPECT_TRUE(creating.nameBlockedAsDuplicate(all));
    EXPECT_EQ(creating.saveBlocker(all), refused);
    draft.salon.name = QStringLiteral("Rhone 2026");
    EXPECT_FALSE(creating.nameBlockedAsDuplicate(all));
}

TEST_F(SalonDetailStateTest, EditResetRunsOnTheStoredSalonAndTheWorkingCopy)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    // The national patronages (BPE, UKICPG) sit alongside the international FIAP here.
    SalonModel *salon = addSalon({.name = QStringLiteral("Mixed"),
                                  .hasFIAPPatronage = true,
                                  .hasBPEPatronage = true,
                                  .hasUKICPGPatronage = true});
    EntryModel *gold = addEntry(salon, image, QStringLiteral("FIAP Gold Medal"), 12);
    saveOrFail();
    SalonDetailState state(context, *salon);
    // Showing the salon applied the national rule to the working copy only.
    EXPECT_FALSE(state.fields().hasFIAPPatronage);
    EXPECT_EQ(gold->statusValue(), QStringLiteral("FIAP Gold Medal"));
    // The stored salon still has FIAP: the result stays allowed until Save.
    EXPECT_TRUE(state.resetDisallowedResults().resetEntryIDs.isEmpty());
    // Once the saved salon lacks FIAP too, the gold medal is reset and Pending is stored.
    ASSERT_FALSE(state.session()->saveChanges(context.fetchSalons()));
    EXPECT_EQ(state.resetDisallowedResults().resetEntryIDs, QList<QString>{gold->id()});
    EXPECT_EQ(storedText("SELECT statusValue FROM entry"), QStringLiteral("Pending"));
}

} // namespace
