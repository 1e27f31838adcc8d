/*
 * Drives ImageLibraryController against an ImagesTestStore, whose store, navigation state,
 * defaults and alert sink the controller shares. Each test adds images, calls open to build and
 * show a controller, then acts through the controller, navigation commands or direct store writes,
 * and checks the sorted list, the search-filtered list, the current image and what navigation and
 * the settings record. Several tests loop over cases on one shared store, so each case resets the
 * titles or the images it changes before reopening. Failure tests make the store reject a given
 * write and expect a rollback plus one alert per failed call.
 */
#include <functional>
#include <gtest/gtest.h>

#include "ImagesTestStore.h"
#include "settings/ImagesSettings.h"
#include "workspaces/images/ImageLibraryController.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Fixture holding the shared store and at most one controller; open replaces the controller, so a
// test can reopen over the same store and defaults.
class ImageLibraryControllerTest : public ::testing::Test
{
protected:
    ImagesTestStore store;
    std::unique_ptr<ImageLibraryController> library;

    // Builds a controller over the store's context, navigation, defaults and alert sink, with a
    // draft binding tied to the same navigation, then shows it.
    void open()
    {
        // The images section is selected first because, as a later test shows, the controller
        // leaves commands alone while another section is shown.
        store.navigation.setSelectedSection(AppSection::images);
        library = std::make_unique<ImageLibraryController>(store.context(), store.navigation, store.defaults,
                                                           store.alerts,
                                                           DraftFlagBinding::imageDraft(store.navigation));
        // show is where the controller takes up pending navigation requests, so a queued command
        // before open runs here.
        library->show();
    }

    // Maps a list of images to their titles in the same order, so list checks compare plain
    // strings.
    QStringList titles(const QList<ImageModel *> &images) const
    {
        QStringList result;
        for (const ImageModel *image : images)
            result.append(image->title());
        return result;
    }
};

// Sorting is by code point: uppercase ASCII letters come before lowercase ones and É comes after
// both, so "apple" follows "Zebra" and "Étude" comes last.
TEST_F(ImageLibraryControllerTest, ListsByCodePointTitleOrderStableOnStoreOrder)
{
    ImageModel *firstSame = store.addImage(QStringLiteral("Same"));
    store.addImage(QStringLiteral("apple"));
    store.addImage(QStringLiteral("Zebra"));
    ImageModel *secondSame = store.addImage(QStringLiteral("Same"));
    store.addImage(QStringLiteral("Étude"));
    open();
    EXPECT_EQ(titles(library->images()),
              (QStringList{u"Same"_s, u"Same"_s, u"Zebra"_s, u"apple"_s, u"Étude"_s}));
    // The two "Same" images keep the order they were added in; only the pointer checks can prove
    // this, since their titles are equal.
    EXPECT_EQ(library->images().at(0), firstSame);
    EXPECT_EQ(library->images().at(1), secondSame);
}

TEST_F(ImageLibraryControllerTest, SearchIgnoresCaseButNotAccents)
{
    store.addImage(QStringLiteral("apple"));
    store.addImage(QStringLiteral("Étude"));
    store.addImage(QStringLiteral("Pineapple"));
    open();
    const struct {
        QString search;
        QStringList found;
    } cases[] = {
        {QStringLiteral("   "), {u"Pineapple"_s, u"apple"_s, u"Étude"_s}},
        {QStringLiteral("APP"), {u"Pineapple"_s, u"apple"_s}},
        {QStringLiteral(" apple\n"), {u"Pineapple"_s, u"apple"_s}},
        {QStringLiteral("etude"), {}},
        {QStringLiteral("étude"), {u"Étude"_s}},
        // A decomposed é finds the precomposed one.
        {QStringLiteral("e\u0301tude"), {u"Étude"_s}},
    };
    // Every case sets the search on the same controller, so each result depends only on the latest
    // text and not on earlier cases.
    for (const auto &test : cases) {
        library->setSearchText(test.search);
        EXPECT_EQ(titles(library->filteredImages()), test.found) << test.search.toStdString();
    }
}

TEST_F(ImageLibraryControllerTest, SearchFoldsCaseFullyAsTheUnicodeRulesDo)
{
    // Folding maps ß to "ss", so "STRASSE" reaches "Straße am Fluss" while "STRESS" reaches only
    // "Stress", whose letters differ after the first four.
    store.addImage(QStringLiteral("Straße am Fluss"));
    store.addImage(QStringLiteral("ΣΟΦΙΑ"));
    store.addImage(QStringLiteral("Stress"));
    open();
    const struct {
        QString search;
        QStringList found;
    } cases[] = {
        {QStringLiteral("STRASSE"), {u"Straße am Fluss"_s}},
        {QStringLiteral("strasse AM"), {u"Straße am Fluss"_s}},
        {QStringLiteral("STRESS"), {u"Stress"_s}},
        // Greek capitals fold to their small letters; a Latin spelling is another text.
        {QStringLiteral("σοφια"), {u"ΣΟΦΙΑ"_s}},
        {QStringLiteral("Sofia"), {}},
    };
    for (const auto &test : cases) {
        library->setSearchText(test.search);
        EXPECT_EQ(titles(library->filteredImages()), test.found) << test.search.toStdString();
    }
}

// With no images nothing is current, so rename and delete stay queued in navigation; a new-image
// command needs no current image and is consumed, opening the editor and marking a draft in
// navigation.
TEST_F(ImageLibraryControllerTest, EmptyLibraryHasNoCurrentImageAndKeepsRequestsPending)
{
    open();
    EXPECT_EQ(library->selectedImage(), nullptr);
    EXPECT_FALSE(store.navigation.hasSelectedImage());
    // Each issue replaces the queued request, as the check of the queued command after each one
    // shows.
    for (AppCommand command : {AppCommand::renameImage, AppCommand::deleteImage}) {
        store.navigation.issue(command, AppSection::images);
        ASSERT_TRUE(store.navigation.commandRequest());
        EXPECT_EQ(store.navigation.commandRequest()->command, command);
    }
    store.navigation.issue(AppCommand::newImage, AppSection::images);
    EXPECT_FALSE(store.navigation.commandRequest());
    EXPECT_TRUE(library->isCreating());
    EXPECT_TRUE(store.navigation.isEditingImageDraft());
}

// Clearing the selection leaves the first filtered image current: "Alpha" sorts first, "et"
// matches only "Beta", and a search with no match leaves nothing current in the controller or in
// navigation.
TEST_F(ImageLibraryControllerTest, WithoutSelectionTheFirstListedImageIsCurrent)
{
    store.addImage(QStringLiteral("Beta"));
    store.addImage(QStringLiteral("Alpha"));
    open();
    library->setSelectedImageID(std::nullopt);
    EXPECT_EQ(library->selectedImage()->title(), u"Alpha"_s);
    library->setSearchText(QStringLiteral("et"));
    EXPECT_EQ(library->selectedImage()->title(), u"Beta"_s);
    library->setSearchText(QStringLiteral("nothing matches"));
    EXPECT_EQ(library->selectedImage(), nullptr);
    EXPECT_FALSE(store.navigation.hasSelectedImage());
}

TEST_F(ImageLibraryControllerTest, SelectionIsRememberedAndRestored)
{
    store.addImage(QStringLiteral("Alpha"));
    ImageModel *beta = store.addImage(QStringLiteral("Beta"));
    open();
    EXPECT_EQ(library->selectedImageID(), store.context().fetchImages().at(0)->id()) << "the first image at first";
    // Selecting writes the id to the images settings; clearing the selection afterwards does not
    // erase that stored id.
    library->setSelectedImageID(beta->id());
    EXPECT_EQ(ImagesSettings::lastSelectedImageID.read(store.defaults), beta->id());
    library->setSelectedImageID(std::nullopt);
    EXPECT_EQ(ImagesSettings::lastSelectedImageID.read(store.defaults), beta->id()) << "clearing keeps it";

    // The reopened controller reads the stored id from the shared defaults and selects "Beta"
    // again.
    open();
    EXPECT_EQ(library->selectedImageID(), beta->id());
    // An id that names no image makes the next open fall back to the first listed image.
    ImagesSettings::lastSelectedImageID.write(store.defaults, QStringLiteral("gone"));
    open();
    EXPECT_EQ(library->selectedImage()->title(), u"Alpha"_s);
}

// An image chosen by other means than the list while the search hides it (another section's
// request, a new image) clears the search: the list shows the image the detail shows.
TEST_F(ImageLibraryControllerTest, AnImageChosenWhileTheSearchHidesItClearsTheSearch)
{
    // Each case picks an image by a route other than the list and returns it, so the loop can
    // check the controller followed that choice.
    struct Case {
        const char *name;
        std::function<ImageModel *(ImageLibraryController &, ImagesTestStore &)> choose;
    };
    const QList<Case> cases = {
        {"another section's request",
         [](ImageLibraryController &, ImagesTestStore &images) {
             // "Beta" is the image the "Alpha" search hides, so choosing it must clear the search.
             ImageModel *beta = images.context().fetchImages().at(1);
             images.navigation.setRequestedImageID(beta->id());
             // A request for a known image is consumed at once and removed from navigation.
             EXPECT_FALSE(images.navigation.requestedImageID());
             return beta;
         }},
    };
    store.addImage(QStringLiteral("Alpha"));
    store.addImage(QStringLiteral("Beta"));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        open();
        library->setSearchText(QStringLiteral("Alpha"));
        // A request naming no image is left in navigation and leaves the selection and search as
        // they were.
        store.navigation.setRequestedImageID(QStringLiteral("no such image"));
        EXPECT_EQ(store.navigation.requestedImageID(), u"no such image"_s) << "an unknown image's request stays";
        // Clearing the unknown request by hand means the case starts with nothing pending.
        store.navigation.setRequestedImageID(std::nullopt);
        EXPECT_EQ(library->selectedImage()->title(), u"Alpha"_s);

        ImageModel *chosen = test.choose(*library, store);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(library->selectedImage(), chosen);
        EXPECT_TRUE(library->searchText().isEmpty());
        EXPECT_TRUE(library->filteredImages().contains(chosen));
        EXPECT_EQ(ImagesSettings::lastSelectedImageID.read(store.defaults), chosen->id());
    }
}

// The detail shows a listed image or nothing: a search (or a rename) that hides the selected image
// moves the selection to the first listed image, or to none; one that keeps it listed keeps it;
// while the detail holds unsaved notes the image stays.
TEST_F(ImageLibraryControllerTest, ASelectionTheSearchHidesGivesWayToTheFirstListedImage)
{
    // An empty renameTo means no rename; unsavedNotes marks the detail as holding unsaved notes
    // before the search is typed.
    struct Case {
        const char *name;
        QString search;
        bool unsavedNotes;
        QString renameTo;
        QString selected; // empty: no image is current
    };
    // With "er", "River Bend" and "Silver Heron" match and "Night Market" does not, so the
    // selection moves to "River Bend", first in code-point order; after the rename, "Evening
    // Market" no longer contains "night" and no other title does, so nothing stays current.
    const QList<Case> cases = {
        {"search keeps the selection listed", u"market"_s, false, {}, u"Night Market"_s},
        {"search hides it: the only match", u"heron"_s, false, {}, u"Silver Heron"_s},
        {"search hides it: the first of two", u"er"_s, false, {}, u"River Bend"_s},
        {"search finds nothing", u"zzz"_s, false, {}, {}},
        {"search of spaces lists everything", u"   "_s, false, {}, u"Night Market"_s},
        {"unsaved notes keep the image", u"heron"_s, true, {}, u"Night Market"_s},
        {"a rename leaves the search's results", u"night"_s, false, u"Evening Market"_s, {}},
    };
    store.addImage(QStringLiteral("River Bend"));
    ImageModel *market = store.addImage(QStringLiteral("Night Market"));
    store.addImage(QStringLiteral("Silver Heron"));
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // The rename case changes the shared image's title, so each case restores and saves it
        // first; every save is expected to return nothing on success.
        market->setTitle(u"Night Market"_s);
        ASSERT_FALSE(store.context().save());
        // A fresh controller per case starts with no search and the default selection before Night
        // Market is chosen.
        open();
        library->setSelectedImageID(market->id());
        if (test.unsavedNotes)
            library->setSelectedImageHasUnsavedChanges(true);
        library->setSearchText(test.search);
        if (!test.renameTo.isEmpty()) {
            market->setTitle(test.renameTo);
            ASSERT_FALSE(store.context().save());
        }
        ImageModel *current = library->selectedImage();
        EXPECT_EQ(current ? current->title() : QString(), test.selected);
        EXPECT_EQ(store.navigation.hasSelectedImage(), !test.selected.isEmpty());
        // With unsaved notes the kept image may be outside the filtered list, so membership is
        // checked only for the other cases.
        if (current && !test.unsavedNotes) {
            EXPECT_TRUE(library->filteredImages().contains(current));
        }
        EXPECT_EQ(library->searchText(), test.search) << "the search stays as typed";
    }
}

// Deleting, renaming and creating while a search is active keep the search: the selection moves to
// an image the search lists (the new one when it matches; after a deletion the match that followed
// the deleted one, or the one before it when it was the last; the first listed after a rename that
// hides the selected one), or to none when it lists nothing. Without a search a deletion selects
// the first image left.
TEST_F(ImageLibraryControllerTest, DeletingRenamingAndCreatingKeepTheSearch)
{
    // listed is compared only when search is not empty; an empty selected means nothing is
    // current.
    struct Case {
        const char *name;
        QString search;
        std::function<void(ImageLibraryController &, ImagesTestStore &)> act;
        QString selected; // empty: no image is current
        QStringList listed;
    };
    // Selects by title through the full list; a title no image has, such as the empty one create
    // is given in the last case, leaves the selection unchanged.
    const auto select = [](ImageLibraryController &controller, const QString &title) {
        for (ImageModel *image : controller.images()) {
            if (image->title() == title)
                controller.setSelectedImageID(image->id());
        }
    };
    // Deletion is two steps: requestDeletion records the target and confirmDeletion performs it,
    // returning true on success.
    const auto remove = [select](const QString &title) {
        return [select, title](ImageLibraryController &controller, ImagesTestStore &) {
            select(controller, title);
            controller.requestDeletion(controller.selectedImage());
            ASSERT_TRUE(controller.confirmDeletion());
        };
    };
    // Deletes `title` from its row's menu while `selectedFirst` is selected.
    const auto removeOther = [select](const QString &selectedFirst, const QString &title) {
        return [select, selectedFirst, title](ImageLibraryController &controller, ImagesTestStore &) {
            select(controller, selectedFirst);
            for (ImageModel *image : controller.images()) {
                if (image->title() == title)
                    controller.requestDeletion(image);
            }
            ASSERT_TRUE(controller.confirmDeletion());
        };
    };
    // The rename goes through the model and a store save only; the controller must react to the
    // saved change without being called.
    const auto rename = [select](const QString &title, const QString &to) {
        return [select, title, to](ImageLibraryController &controller, ImagesTestStore &images) {
            select(controller, title);
            controller.selectedImage()->setTitle(to);
            ASSERT_FALSE(images.context().save());
        };
    };
    // beginCreating opens the editor before either create call; another picks the variant that
    // keeps the editor open, and the file name is the title plus ".png" with no image data.
    const auto create = [select](const QString &selectedFirst, const QString &title, bool another) {
        return [select, selectedFirst, title, another](ImageLibraryController &controller, ImagesTestStore &) {
            select(controller, selectedFirst);
            controller.beginCreating();
            if (another) {
                ASSERT_TRUE(controller.createImageAndAddAnother(title, {}, title + u".png"_s, std::nullopt));
            } else {
                ASSERT_TRUE(controller.createImage(title, {}, title + u".png"_s, std::nullopt));
            }
        };
    };
    // The library: "Alpha Bay" (the first of all), "Harbour Dawn", "Harbour Dusk", "Zeta Harbour".
    const QList<Case> cases = {
        {"deleting a match in the middle", u"harbour"_s, remove(u"Harbour Dusk"_s), u"Zeta Harbour"_s,
         {u"Harbour Dawn"_s, u"Zeta Harbour"_s}},
        {"deleting the first match", u"harbour"_s, remove(u"Harbour Dawn"_s), u"Harbour Dusk"_s,
         {u"Harbour Dusk"_s, u"Zeta Harbour"_s}},
        {"deleting the last match", u"harbour"_s, remove(u"Zeta Harbour"_s), u"Harbour Dusk"_s,
         {u"Harbour Dawn"_s, u"Harbour Dusk"_s}},
        {"deleting the last of two matches", u"harbour d"_s, remove(u"Harbour Dusk"_s), u"Harbour Dawn"_s,
         {u"Harbour Dawn"_s}},
        {"deleting the only match", u"zeta"_s, remove(u"Zeta Harbour"_s), {}, {}},
        {"deleting another row's match", u"harbour"_s, removeOther(u"Zeta Harbour"_s, u"Harbour Dawn"_s),
         u"Harbour Dusk"_s, {u"Harbour Dusk"_s, u"Zeta Harbour"_s}},
        {"deleting what the search hides", u"harbour"_s, removeOther(u"Harbour Dusk"_s, u"Alpha Bay"_s),
         u"Harbour Dawn"_s, {u"Harbour Dawn"_s, u"Harbour Dusk"_s, u"Zeta Harbour"_s}},
        {"deleting with a search of spaces", u"  "_s, remove(u"Harbour Dusk"_s), u"Alpha Bay"_s,
         {u"Alpha Bay"_s, u"Harbour Dawn"_s, u"Zeta Harbour"_s}},
        {"deleting without a search", {}, remove(u"Harbour Dusk"_s), u"Alpha Bay"_s,
         {u"Alpha Bay"_s, u"Harbour Dawn"_s, u"Zeta Harbour"_s}},
        {"renaming within the matches", u"harbour"_s, rename(u"Harbour Dusk"_s, u"Harbour Night"_s),
         u"Harbour Night"_s, {u"Harbour Dawn"_s, u"Harbour Night"_s, u"Zeta Harbour"_s}},
        {"renaming out of the matches", u"harbour"_s, rename(u"Harbour Dusk"_s, u"Quay at Dusk"_s),
         u"Harbour Dawn"_s, {u"Harbour Dawn"_s, u"Zeta Harbour"_s}},
        {"renaming the only match away", u"zeta"_s, rename(u"Zeta Harbour"_s, u"Omega"_s), {}, {}},
        {"creating a match", u"harbour"_s, create(u"Zeta Harbour"_s, u"Harbour Noon"_s, false), u"Harbour Noon"_s,
         {u"Harbour Dawn"_s, u"Harbour Dusk"_s, u"Harbour Noon"_s, u"Zeta Harbour"_s}},
        {"creating another match", u"harbour"_s, create(u"Zeta Harbour"_s, u"Harbour Noon"_s, true),
         u"Harbour Noon"_s, {u"Harbour Dawn"_s, u"Harbour Dusk"_s, u"Harbour Noon"_s, u"Zeta Harbour"_s}},
        {"creating what the search hides", u"harbour"_s, create(u"Zeta Harbour"_s, u"Meadow"_s, false),
         u"Zeta Harbour"_s, {u"Harbour Dawn"_s, u"Harbour Dusk"_s, u"Zeta Harbour"_s}},
        {"creating what a search of nothing hides", u"nothing like it"_s, create({}, u"Meadow"_s, false), {}, {}},
    };
    // With "harbour", Alpha Bay is hidden and three images match; deleting Zeta Harbour, the last
    // match, selects the one before it, Harbour Dusk. A search of spaces lists everything and
    // behaves like no search, so deleting Harbour Dusk selects the first image left, Alpha Bay.
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Destroying the controller first means the removals and re-adds below happen with no
        // controller attached; open then builds a fresh one over the same four images.
        library.reset();
        for (ImageModel *image : store.context().fetchImages())
            store.context().remove(image);
        ASSERT_FALSE(store.context().save());
        for (const QString &title : {u"Alpha Bay"_s, u"Harbour Dawn"_s, u"Harbour Dusk"_s, u"Zeta Harbour"_s})
            store.addImage(title);
        open();
        library->setSearchText(test.search);
        test.act(*library, store);
        EXPECT_EQ(library->searchText(), test.search);
        // Without a search the list is not compared, so that case is checked through the selected
        // title alone.
        if (!test.search.isEmpty()) {
            EXPECT_EQ(titles(library->filteredImages()), test.listed);
        }
        ImageModel *current = library->selectedImage();
        EXPECT_EQ(current ? current->title() : QString(), test.selected);
        EXPECT_EQ(store.navigation.hasSelectedImage(), !test.selected.isEmpty());
        // Whatever is current after the action must be one of the listed images.
        if (current) {
            EXPECT_TRUE(library->filteredImages().contains(current));
        }
    }
}

TEST_F(ImageLibraryControllerTest, CommandsWaitWhileLockedAndAreNotRetriedWhenTheLockEnds)
{
    store.addImage(QStringLiteral("Alpha"));
    open();
    // Unsaved notes put navigation into draft editing, which holds back the new-image command
    // queued next.
    library->setSelectedImageHasUnsavedChanges(true);
    EXPECT_TRUE(store.navigation.isEditingImageDraft());
    store.navigation.setCommandRequest(AppCommandRequest::make(AppCommand::newImage));
    EXPECT_TRUE(store.navigation.commandRequest());
    // Ending the lock leaves the command queued; nothing is retried until the next show.
    library->setSelectedImageHasUnsavedChanges(false);
    EXPECT_TRUE(store.navigation.commandRequest());
    EXPECT_FALSE(library->isCreating());
    // show takes up the held command: the request is consumed and the editor opens.
    library->show();
    EXPECT_FALSE(store.navigation.commandRequest());
    EXPECT_TRUE(library->isCreating());

    // Salon commands, and commands while another section is shown, are left alone.
    library->cancelCreating();
    store.navigation.setCommandRequest(AppCommandRequest::make(AppCommand::newSalon));
    EXPECT_TRUE(store.navigation.commandRequest());
    store.navigation.setSelectedSection(AppSection::salons);
    // With the salons section shown, the image deletion command stays queued and sets no deletion
    // target.
    store.navigation.setCommandRequest(AppCommandRequest::make(AppCommand::deleteImage));
    EXPECT_TRUE(store.navigation.commandRequest());
    EXPECT_EQ(library->imageDeletionRequest(), nullptr);
}

// Each command acts on the current image and signals the view once; the deletion title quotes the
// target's title and goes back to a generic one after cancelling.
TEST_F(ImageLibraryControllerTest, RenameAndDeleteCommandsActOnTheCurrentImage)
{
    store.addImage(QStringLiteral("Alpha"));
    open();
    int renames = 0;
    int deletions = 0;
    QObject::connect(library.get(), &ImageLibraryController::renameRequested, [&] { ++renames; });
    QObject::connect(library.get(), &ImageLibraryController::deletionRequested, [&] { ++deletions; });
    store.navigation.issue(AppCommand::renameImage, AppSection::images);
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(library->imageBeingRenamed(), library->selectedImage());
    EXPECT_FALSE(store.navigation.commandRequest());
    store.navigation.issue(AppCommand::deleteImage, AppSection::images);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(library->deletionTitle(), u"Delete “Alpha”?"_s);
    library->cancelDeletion();
    EXPECT_EQ(library->deletionTitle(), u"Delete Image?"_s);
}

TEST_F(ImageLibraryControllerTest, DeletingAnotherRowSelectsTheFirstRemainingImageAndRemovesItsEntries)
{
    store.addImage(QStringLiteral("A"));
    ImageModel *second = store.addImage(QStringLiteral("B"));
    ImageModel *third = store.addImage(QStringLiteral("C"));
    SalonModel *salon = store.addSalon(QStringLiteral("Salon"), QDate(2025, 2, 1));
    store.addEntry(third, salon, QStringLiteral("Acceptance"));
    open();
    // B is selected while C is deleted from its own row, yet afterwards the first remaining image,
    // A, is current.
    library->setSelectedImageID(second->id());
    // One linked entry gives the singular wording, and the message warns that the entry and its
    // results go with the image.
    EXPECT_EQ(ImageLibraryController::deletionMessage(third),
              u"This image is used by 1 salon entry.\n\nDeleting it will also remove those linked salon "
              "entries and their recorded results."_s);
    library->requestDeletion(third);
    ASSERT_TRUE(library->confirmDeletion());
    EXPECT_EQ(library->selectedImage()->title(), u"A"_s);
    // C's only entry is removed along with it, leaving no entries in the store.
    EXPECT_EQ(store.context().fetchEntries().size(), 0);
    EXPECT_EQ(store.context().fetchImages().size(), 2);
}

TEST_F(ImageLibraryControllerTest, DeletionMessagesAndCounts)
{
    // With no image the message carries no entry count.
    EXPECT_EQ(ImageLibraryController::deletionMessage(nullptr),
              u"This removes the master image from the Images library."_s);
    ImageModel *image = store.addImage(QStringLiteral("A"));
    SalonModel *salon = store.addSalon(QStringLiteral("Salon"), QDate(2025, 2, 1));
    store.addEntry(image, salon, QStringLiteral("Acceptance"));
    store.addEntry(image, salon, QStringLiteral("Rejected"));
    EXPECT_TRUE(ImageLibraryController::deletionMessage(image).startsWith(u"This image is used by 2 salon entries.\n\n"_s));
    // Only a count of 1 takes the singular; 0 and 2 both read "entries".
    EXPECT_EQ(ImageLibraryController::entryCountText(0), u"0 entries"_s);
    EXPECT_EQ(ImageLibraryController::entryCountText(1), u"1 entry"_s);
    EXPECT_EQ(ImageLibraryController::entryCountText(2), u"2 entries"_s);
}

TEST_F(ImageLibraryControllerTest, DeletingTheOnlyImageLeavesNothingCurrent)
{
    store.addImage(QStringLiteral("Only"));
    open();
    EXPECT_TRUE(store.navigation.hasSelectedImage());
    // deleteImage removes at once, with no separate request and confirmation.
    ASSERT_TRUE(library->deleteImage(library->selectedImage()));
    EXPECT_EQ(library->selectedImage(), nullptr);
    EXPECT_FALSE(library->selectedImageID());
    EXPECT_FALSE(store.navigation.hasSelectedImage());
}

TEST_F(ImageLibraryControllerTest, FailedDeleteRollsBackAndAlerts)
{
    store.addImage(QStringLiteral("Keep"));
    open();
    // The store rejects image deletions, so the controller must roll back: the image stays,
    // nothing is left pending, and one alert explains why.
    store.failWrites(QStringLiteral("DELETE"), QStringLiteral("image"));
    EXPECT_FALSE(library->deleteImage(library->selectedImage()));
    EXPECT_EQ(store.context().fetchImages().size(), 1);
    EXPECT_FALSE(store.context().hasChanges());
    ASSERT_EQ(store.alerts.requests.size(), 1);
    EXPECT_EQ(store.alerts.requests.at(0).message, u"Image Not Deleted"_s);
    EXPECT_FALSE(store.alerts.requests.at(0).informativeText.isEmpty());
}

TEST_F(ImageLibraryControllerTest, CreatingSelectsTheNewImageAndClosesOrKeepsTheEditor)
{
    open();
    library->beginCreating();
    // The add-another variant keeps the editor and the draft flag, and the notes are stored
    // untrimmed, spaces included.
    ASSERT_TRUE(library->createImageAndAddAnother(QStringLiteral("First"), QStringLiteral(" notes "),
                                                  QStringLiteral("first.jpg"), QByteArray("bytes")));
    EXPECT_TRUE(library->isCreating());
    EXPECT_TRUE(store.navigation.isEditingImageDraft());
    EXPECT_EQ(library->selectedImage()->title(), u"First"_s);
    EXPECT_EQ(library->selectedImage()->notes(), u" notes "_s);

    // The plain variant closes the editor and clears the draft flag; both created images are
    // listed.
    ASSERT_TRUE(library->createImage(QStringLiteral("Second"), {}, QStringLiteral("second.jpg"), QByteArray("b")));
    EXPECT_FALSE(library->isCreating());
    EXPECT_FALSE(store.navigation.isEditingImageDraft());
    EXPECT_EQ(library->selectedImage()->title(), u"Second"_s);
    EXPECT_TRUE(store.navigation.hasSelectedImage());
    EXPECT_EQ(library->images().size(), 2);
}

TEST_F(ImageLibraryControllerTest, FailedCreateKeepsTheEditorOpenAndAlerts)
{
    open();
    library->beginCreating();
    // The store rejects image inserts; each of the two failed calls raises its own alert, hence
    // two alerts and an empty library.
    store.failWrites(QStringLiteral("INSERT"), QStringLiteral("image"));
    EXPECT_FALSE(library->createImageAndAddAnother(QStringLiteral("T"), {}, QStringLiteral("t.jpg"), QByteArray("b")));
    EXPECT_FALSE(library->createImage(QStringLiteral("T"), {}, QStringLiteral("t.jpg"), QByteArray("b")));
    EXPECT_TRUE(library->isCreating());
    EXPECT_TRUE(library->images().isEmpty());
    EXPECT_FALSE(store.context().hasChanges());
    ASSERT_EQ(store.alerts.requests.size(), 2);
    EXPECT_EQ(store.alerts.requests.at(0).message, u"Image Not Created"_s);
}

TEST_F(ImageLibraryControllerTest, ASelectedImageThatGoesIsReplaced)
{
    ImageModel *alpha = store.addImage(QStringLiteral("Alpha"));
    ImageModel *beta = store.addImage(QStringLiteral("Beta"));
    open();
    library->setSelectedImageID(beta->id());
    // Removing the selected image through the store alone makes the controller select the
    // remaining one, Alpha.
    store.context().remove(beta);
    EXPECT_FALSE(store.context().save());
    EXPECT_EQ(library->selectedImage(), alpha);
    EXPECT_TRUE(store.navigation.hasSelectedImage());
}

// A library kept hidden while another section shows leaves the records, the requested image and
// the commands for its return, and then starts as a new library would: no search, the requested
// image selected.
TEST_F(ImageLibraryControllerTest, AHiddenLibraryWaitsAndShowsAgainAsANewLibraryWould)
{
    ImageModel *alpha = store.addImage(QStringLiteral("Alpha"));
    open();
    library->setSearchText(QStringLiteral("nothing like it"));

    // The library is hidden before another section is selected; while hidden it keeps its list,
    // the search and the stored selection unchanged.
    library->hide();
    store.navigation.setSelectedSection(AppSection::salons);
    ImageModel *beta = store.addImage(QStringLiteral("Beta"));
    store.navigation.setRequestedImageID(beta->id());
    EXPECT_EQ(titles(library->images()), (QStringList{u"Alpha"_s}));
    EXPECT_FALSE(library->selectedImage()) << "no image matches the search";
    EXPECT_EQ(ImagesSettings::lastSelectedImageID.read(store.defaults), alpha->id());
    // The delete command queued while hidden is not performed and sets no deletion target.
    store.navigation.issue(AppCommand::deleteImage, AppSection::images);
    EXPECT_FALSE(library->imageDeletionRequest());

    // showAgain reloads the images, clears the search, takes up the requested image and then runs
    // the queued command on it.
    library->showAgain();
    EXPECT_EQ(titles(library->images()), (QStringList{u"Alpha"_s, u"Beta"_s}));
    EXPECT_TRUE(library->searchText().isEmpty());
    EXPECT_EQ(library->filteredImages().size(), 2);
    EXPECT_EQ(library->selectedImageID(), beta->id());
    EXPECT_FALSE(store.navigation.requestedImageID());
    // The pending command is performed on the image now current.
    EXPECT_EQ(library->imageDeletionRequest(), beta);
    EXPECT_FALSE(store.navigation.commandRequest());
}

} // namespace
