/*
 * Tests confirmation texts and store deletion for salons and for salon entries.
 * SalonDeletionRequest::make and EntryDeletionRequest::make turn selected IDs into a request,
 * matched against the salons or entry candidates on show. They return nothing when no selected ID
 * is known. deleteSalons and deleteEntries return nothing on success, or an error after rolling
 * the context back. A SalonEditSession can stay open while entries are deleted, and forgetEntries
 * keeps it in step.
 */
#include <gtest/gtest.h>

#include "core/workspaces/salons/SalonsTestStore.h"
#include "workspaces/salons/EntryDeletionRequest.h"
#include "workspaces/salons/SalonDeletionRequest.h"
#include "workspaces/salons/SalonEditSession.h"
#include "workspaces/salons/SalonEntryTexts.h"

namespace {

class SalonDeletionTest : public SalonsStoreTest
{
};

TEST_F(SalonDeletionTest, SalonDeletionTextsNameTheSalonsAndTheirEntries)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *bristol = addSalon({.name = QStringLiteral("Bristol International")});
    SalonModel *single = addSalon({.name = QStringLiteral("Single")});
    addEntry(single, image, QStringLiteral("Pending"));
    SalonModel *twelve = addSalon({.name = QStringLiteral("Twelve")});
    for (int i = 0; i < 12; ++i)
        addEntry(twelve, image, QStringLiteral("Pending"));
    const QList<SalonModel *> listed{bristol, single, twelve};

    // The titles and the confirm button use the singular for one salon. The message states whether
    // there are entries and how many.
    const auto one = SalonDeletionRequest::make({bristol->id()}, listed);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->title(), QStringLiteral("Delete Salon?"));
    EXPECT_EQ(one->confirmButtonTitle(), QStringLiteral("Delete Salon"));
    EXPECT_EQ(one->message(), QStringLiteral("Delete \u201CBristol International\u201D?\n\nIt has no salon entries. The "
                                             "master images remain in the Images library."));
    // One entry takes the singular wording.
    EXPECT_EQ(SalonDeletionRequest::make({single->id()}, listed)->message(),
              QStringLiteral("Delete \u201CSingle\u201D?\n\nIts 1 salon entry and recorded result will also be deleted. "
                             "The master images remain in the Images library."));
    EXPECT_TRUE(SalonDeletionRequest::make({twelve->id()}, listed)
                    ->message()
                    .contains(QStringLiteral("Its 12 salon entries and recorded results will also be deleted.")));

    // For several salons the entry count is the sum over the selection, here 0 + 1 = 1. Names
    // follow the order of the listed salons.
    const auto two = SalonDeletionRequest::make({bristol->id(), single->id()}, listed);
    ASSERT_TRUE(two);
    EXPECT_EQ(two->title(), QStringLiteral("Delete 2 Salons?"));
    EXPECT_EQ(two->confirmButtonTitle(), QStringLiteral("Delete 2 Salons"));
    EXPECT_EQ(two->message(), QStringLiteral("Delete 2 selected salons?\n\nTheir 1 salon entries and recorded results "
                                             "will also be deleted. The master images remain in the Images library."));
    EXPECT_EQ(two->salonNames, (QList<QString>{QStringLiteral("Bristol International"), QStringLiteral("Single")}));

    // An empty selection, or one whose only ID is not listed, yields no request.
    EXPECT_FALSE(SalonDeletionRequest::make({}, listed));
    EXPECT_FALSE(SalonDeletionRequest::make({QStringLiteral("gone")}, listed));
}

TEST_F(SalonDeletionTest, DeletingSalonsTakesTheirEntriesAndKeepsTheImages)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *a = addSalon({.name = QStringLiteral("A")});
    SalonModel *b = addSalon({.name = QStringLiteral("B")});
    addEntry(a, image, QStringLiteral("Pending"));
    addEntry(b, image, QStringLiteral("Pending"));
    saveOrFail();

    // Removing salon A takes its entry with it. Both salons shared the image, which stays.
    EXPECT_FALSE(deleteSalons(context, {a->id()}, context.fetchSalons()));
    EXPECT_EQ(storedCount("salon"), 1);
    EXPECT_EQ(storedCount("entry"), 1);
    EXPECT_EQ(storedCount("image"), 1);
}

TEST_F(SalonDeletionTest, FailedSalonDeletionRollsBackAndReportsTheError)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *a = addSalon({.name = QStringLiteral("A")});
    addEntry(a, image, QStringLiteral("Pending"));
    saveOrFail();
    failWritesTo("salon");

    // With salon writes failing, an error is returned and both the salon and its entry remain in
    // the store.
    EXPECT_TRUE(deleteSalons(context, {a->id()}, context.fetchSalons()));
    EXPECT_EQ(context.fetchSalons().size(), 1);
    EXPECT_EQ(context.fetchEntries().size(), 1);
    EXPECT_FALSE(context.hasChanges());
}

TEST_F(SalonDeletionTest, EntryDeletionTextsQuoteDisplayTitlesAndTheSalonName)
{
    ImageModel *image = addImage(QStringLiteral("Harbour at Dusk"));
    SalonModel *salon = addSalon({.name = QStringLiteral(" Riga ")});
    // The entry titled with spaces only is shown under its image's title. The entry with no image
    // is shown as "Missing image".
    EntryModel *blank = addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("   "));
    EntryModel *missing = addEntry(salon, nullptr, QStringLiteral("Pending"));
    EntryModel *titled = addEntry(salon, image, QStringLiteral("Pending"), std::nullopt, QStringLiteral("Sunrise"));
    QList<EntryDeletionCandidate> candidates;
    for (const EntryModel *entry : salon->entries())
        candidates.append({entry->id(), displayTitle(*entry)});

    // The unknown ID is ignored, so this counts as a single entry. The salon name is quoted as
    // given, spaces included.
    const auto one = EntryDeletionRequest::make({blank->id(), QStringLiteral("elsewhere")}, candidates,
                                                salon->name(), std::nullopt);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->title(), QStringLiteral("Delete Salon Entry?"));
    EXPECT_EQ(one->confirmButtonTitle(), QStringLiteral("Delete Entry"));
    EXPECT_EQ(one->message(), QStringLiteral("Delete \u201CHarbour at Dusk\u201D from  Riga ?\n\nThis removes the salon "
                                             "entry and its recorded result. The master image remains in the Images "
                                             "library."));
    EXPECT_TRUE(EntryDeletionRequest::make({missing->id()}, candidates, salon->name(), std::nullopt)
                    ->message()
                    .startsWith(QStringLiteral("Delete \u201CMissing image\u201D from")));

    // An empty salon name is worded as "new salon".
    const auto three = EntryDeletionRequest::make({blank->id(), missing->id(), titled->id()}, candidates,
                                                  QStringLiteral(""), std::nullopt);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->title(), QStringLiteral("Delete 3 Salon Entries?"));
    EXPECT_EQ(three->confirmButtonTitle(), QStringLiteral("Delete 3 Entries"));
    EXPECT_EQ(three->message(), QStringLiteral("Delete 3 selected entries from new salon?\n\nThis removes their salon "
                                               "entries and recorded results. The master images remain in the Images "
                                               "library."));
    // When the salon name is blank, the fallback given as the last argument is used.
    EXPECT_EQ(EntryDeletionRequest::make({titled->id()}, candidates, QStringLiteral("  "), QStringLiteral("Source"))
                  ->salonName,
              QStringLiteral("Source"));
    EXPECT_FALSE(EntryDeletionRequest::make({QStringLiteral("elsewhere")}, candidates, salon->name(), std::nullopt));
    EXPECT_FALSE(EntryDeletionRequest::make({}, candidates, salon->name(), std::nullopt));
}

TEST_F(SalonDeletionTest, DeletingAnEntryWhileTheNameIsClearedStoresOnlyTheDeletion)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *first = addEntry(salon, image, QStringLiteral("Pending"));
    addEntry(salon, image, QStringLiteral("Pending"));
    saveOrFail();
    // The session's working copy clears the name, but that change is never saved.
    SalonEditSession session(context, *salon);
    session.fields().name = QString();

    const QString firstID = first->id();
    // The deletion is written first, then the session is told to drop the entry. The stored name
    // stays "Riga" while the blank name remains an unsaved change.
    EXPECT_FALSE(deleteEntries(context, salon->entries(), {firstID}));
    session.forgetEntries({firstID});

    EXPECT_EQ(storedCount("entry"), 1);
    EXPECT_EQ(storedText("SELECT name FROM salon"), QStringLiteral("Riga"));
    EXPECT_TRUE(session.hasUnsavedChanges());
    EXPECT_EQ(session.fields().name, QString());
}

TEST_F(SalonDeletionTest, FailedEntryDeletionRollsBackAndReportsTheError)
{
    ImageModel *image = addImage(QStringLiteral("Dawn"));
    SalonModel *salon = addSalon({.name = QStringLiteral("Riga")});
    EntryModel *first = addEntry(salon, image, QStringLiteral("Pending"));
    saveOrFail();
    failWritesTo("entry");

    // With entry writes failing, an error is returned, the salon keeps its entry and no changes
    // are left pending.
    EXPECT_TRUE(deleteEntries(context, salon->entries(), {first->id()}));
    EXPECT_EQ(salon->entries().size(), 1);
    EXPECT_FALSE(context.hasChanges());
}

} // namespace
