/*
 * Checks the two image forms against a real store. RenameMasterImageForm compares a proposed title
 * with the other images and saves the rename. MasterImageForm gathers a photograph, file name,
 * title and notes for a new image and reports duplicate titles or already imported files. Both
 * forms read a MasterImageKeyIndex built from the fetched images, so each test adds its images
 * before building a form from index(). Failure paths use the store's SQL triggers and scripted
 * alerts, and file reads use files written into the test's temporary folder.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ImagesTestStore.h"
#include "workspaces/images/MasterImageForm.h"
#include "workspaces/images/MasterImageKeyIndex.h"
#include "workspaces/images/RenameMasterImageForm.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Each test gets a fresh ImagesTestStore, so stored images, triggers and alerts never carry over
// between tests.
class MasterImageFormsTest : public ::testing::Test
{
protected:
    ImagesTestStore store;

    // The images in the library's title order (the tests add them in that order).
    MasterImageKeyIndex index() { return MasterImageKeyIndex(store.context().fetchImages()); }

    // The QFile closes when it leaves scope, so the bytes are on disk before the path is returned.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = store.folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(MasterImageFormsTest, RenameRefusesAnotherImagesTitleButAllowsItsOwnInAnotherCase)
{
    ImageModel *sunset = store.addImage(QStringLiteral("Sunset"));
    ImageModel *dawn = store.addImage(QStringLiteral("Dawn"));
    RenameMasterImageForm form(*dawn, index());
    // Proposals are trimmed and matched against other titles regardless of case and accents
    // ("SÚNSET" finds Sunset); the image's own exact title, or blank text, is not a rename, while
    // its own title in another case is.
    const struct {
        QString proposal;
        bool duplicate;
        bool canRename;
    } cases[] = {
        {QStringLiteral("Dawn"), false, false},
        {QStringLiteral(" Dawn "), false, false},
        {QStringLiteral(" \n "), false, false},
        {QStringLiteral(" sunset "), true, false},
        {QStringLiteral("SÚNSET"), true, false},
        {QStringLiteral("DAWN"), false, true},
        {QStringLiteral("Sunset 2"), false, true},
    };
    for (const auto &test : cases) {
        form.setProposedTitle(test.proposal);
        EXPECT_EQ(form.isDuplicateTitle(), test.duplicate) << test.proposal.toStdString();
        EXPECT_EQ(form.canRename(), test.canRename) << test.proposal.toStdString();
    }
    EXPECT_EQ(RenameMasterImageForm::duplicateWarning, u"An image with this title already exists."_s);

    // Renaming Sunset to its own title in capitals is allowed; the stored title is the trimmed
    // proposal and no unsaved changes remain afterwards.
    RenameMasterImageForm own(*sunset, index());
    own.setProposedTitle(QStringLiteral(" SUNSET "));
    EXPECT_TRUE(own.canRename());
    ASSERT_TRUE(own.rename(store.context(), store.alerts));
    EXPECT_EQ(sunset->title(), u"SUNSET"_s);
    EXPECT_FALSE(store.context().hasChanges());
}

TEST_F(MasterImageFormsTest, FailedRenameKeepsTheOldTitleAndTheProposal)
{
    ImageModel *image = store.addImage(QStringLiteral("Old"));
    RenameMasterImageForm form(*image, index());
    form.setProposedTitle(QStringLiteral("New"));
    // The trigger is installed after the form is built, so only the save inside rename() hits it.
    store.failWrites(QStringLiteral("UPDATE"), QStringLiteral("image"));
    // A failed save leaves the model title unchanged and the proposal in the form, and raises
    // exactly one alert.
    EXPECT_FALSE(form.rename(store.context(), store.alerts));
    EXPECT_EQ(image->title(), u"Old"_s);
    EXPECT_EQ(form.proposedTitle(), u"New"_s);
    ASSERT_EQ(store.alerts.requests.size(), 1);
    EXPECT_EQ(store.alerts.requests.at(0).message, u"Image Not Renamed"_s);
}

TEST_F(MasterImageFormsTest, DuplicateWarningsQuoteTheStoredTitleFileNameFirst)
{
    // Stored titles include both Sunset and sunset, and Étude has an empty file name.
    store.addImage(QStringLiteral("Beach"), QStringLiteral("beach.png"));
    store.addImage(QStringLiteral("Étude"), QStringLiteral(""));
    store.addImage(QStringLiteral("Sunset"), QStringLiteral("IMG_0001.JPG"));
    store.addImage(QStringLiteral("sunset"), QStringLiteral("other.jpg"));
    MasterImageForm form(index());

    // Title matches ignore case, accents and surrounding blanks and quote the first stored title
    // in index order, Sunset before sunset; a matching file name, also trimmed and case-blind,
    // wins over a matching title, as the Beach row shows.
    const struct {
        QString title;
        QString fileName;
        std::optional<QString> warning;
    } cases[] = {
        {QStringLiteral("   "), {}, std::nullopt},
        {QStringLiteral(" sunset"), {}, u"A master image named “Sunset” already exists."_s},
        {QStringLiteral("SUNSET"), {}, u"A master image named “Sunset” already exists."_s},
        {QStringLiteral("Sunset 2"), {}, std::nullopt},
        {QStringLiteral("etude"), {}, u"A master image named “Étude” already exists."_s},
        {QStringLiteral(""), QStringLiteral(" img_0001.jpg "), u"This file has already been imported as “Sunset”."_s},
        {QStringLiteral("Beach"), QStringLiteral("IMG_0001.JPG"), u"This file has already been imported as “Sunset”."_s},
    };
    for (const auto &test : cases) {
        // A new form for each case keeps one case's photograph and title from affecting the next;
        // cases without a file name take no photograph at all.
        form = MasterImageForm(index());
        if (!test.fileName.isEmpty())
            form.takePhotographBytes(QByteArray("x"), test.fileName);
        form.setTitle(test.title);
        EXPECT_EQ(form.duplicateWarning(), test.warning) << test.title.toStdString();
        // buttonHelp returns the warning when there is one, otherwise the text passed in.
        EXPECT_EQ(form.buttonHelp(u"Save this master image"_s), test.warning.value_or(u"Save this master image"_s));
        // Only warning cases are checked for canSave, because the others have no photograph and
        // could not be saved anyway.
        if (test.warning) {
            EXPECT_FALSE(form.canSave());
        }
    }
}

TEST_F(MasterImageFormsTest, ImagesWithoutAFileNameNeverCauseAFileWarning)
{
    store.addImage(QStringLiteral("Untitled file"), QString());
    MasterImageForm form(index());
    // An empty file name on both sides does not count as the same file.
    form.takePhotographBytes(QByteArray("x"), QStringLiteral(""));
    form.setTitle(QStringLiteral("Fresh"));
    EXPECT_FALSE(form.duplicateWarning());
}

TEST_F(MasterImageFormsTest, CanSaveNeedsATitleAndAPhotographAndNoDuplicate)
{
    MasterImageForm form(index());
    form.setTitle(QStringLiteral("Morning"));
    EXPECT_FALSE(form.canSave()) << "no photograph";
    // The bytes need not be a picture, and taking them keeps the title already typed.
    form.takePhotographBytes(QByteArray("plain text, not a picture"), QStringLiteral("notes.txt"));
    EXPECT_EQ(form.title(), u"Morning"_s) << "a typed title survives";
    EXPECT_TRUE(form.canSave());
    // A blank title blocks saving without producing a duplicate warning.
    form.setTitle(QStringLiteral("  "));
    EXPECT_FALSE(form.canSave());
    EXPECT_FALSE(form.duplicateWarning());
}

TEST_F(MasterImageFormsTest, TitleFollowsFileNamesUntilTheUserTypesOne)
{
    store.addImage(QStringLiteral("Sunset"));
    MasterImageForm form(index());
    // Until a title is typed, each file sets the title to its name without the last suffix:
    // IMG_0042.final.jpg gives IMG_0042.final and README stays whole.
    form.takePhotographBytes(QByteArray("1"), QStringLiteral("IMG_1234.JPG"));
    EXPECT_EQ(form.title(), u"IMG_1234"_s);
    EXPECT_EQ(form.originalFilename(), u"IMG_1234.JPG"_s);
    form.takePhotographBytes(QByteArray("2"), QStringLiteral("Beach.png"));
    EXPECT_EQ(form.title(), u"Beach"_s);
    EXPECT_EQ(form.originalFilename(), u"Beach.png"_s);
    form.takePhotographBytes(QByteArray("3"), QStringLiteral("IMG_0042.final.jpg"));
    EXPECT_EQ(form.title(), u"IMG_0042.final"_s);
    form.takePhotographBytes(QByteArray("4"), QStringLiteral("README"));
    EXPECT_EQ(form.title(), u"README"_s);

    // Once typed, the title stays while later files still replace the file name.
    form.setTitle(QStringLiteral("Morning Light"));
    form.takePhotographBytes(QByteArray("5"), QStringLiteral("Other.jpg"));
    EXPECT_EQ(form.title(), u"Morning Light"_s);
    EXPECT_EQ(form.originalFilename(), u"Other.jpg"_s);

    // A typed title that collides at that moment is replaced by the new file's base name.
    form.setTitle(QStringLiteral("sunset"));
    form.takePhotographBytes(QByteArray("6"), QStringLiteral("Dunes.jpg"));
    EXPECT_EQ(form.title(), u"Dunes"_s);
}

// A typed title after a file that had been imported before: the next file replaces the duplicate
// file and its warning, and the title the user typed stays, whatever the files are called. A typed
// title that names another image is still replaced.
TEST_F(MasterImageFormsTest, ATypedTitleStaysWhenTheFileChosenBeforeWasADuplicate)
{
    // The stored image owns IMG_1234.JPG, so picking that file first in every case raises the
    // duplicate file warning.
    store.addImage(QStringLiteral("Sunset"), QStringLiteral("IMG_1234.JPG"));
    struct Case {
        const char *name;
        QString typed;
        QString nextFile;
        QString expectedTitle;
    };
    const QList<Case> cases{
        {"a new title, then a new file", u"Morning Light"_s, u"Beach.png"_s, u"Morning Light"_s},
        {"a new title, then the duplicate file again", u"Morning Light"_s, u"IMG_1234.JPG"_s, u"Morning Light"_s},
        {"a new title, then a file named as the title", u"Morning Light"_s, u"Morning Light.jpg"_s,
         u"Morning Light"_s},
        {"another image's title, then a new file", u"sunset"_s, u"Beach.png"_s, u"Beach"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MasterImageForm form(index());
        form.takePhotographBytes(QByteArray("1"), QStringLiteral("IMG_1234.JPG"));
        ASSERT_TRUE(form.duplicateWarning().has_value());
        form.setTitle(c.typed);
        form.takePhotographBytes(QByteArray("2"), c.nextFile);
        EXPECT_EQ(form.title(), c.expectedTitle);
        // The file name follows the latest file in every case, whatever happens to the title.
        EXPECT_EQ(form.originalFilename(), c.nextFile);
    }
}

TEST_F(MasterImageFormsTest, PhotographFilesAreReadVerbatimWithinBounds)
{
    MasterImageForm form(index());
    QByteArray bytes;
    // 4096 bytes cycling through 0 to 250, zero bytes included, so any text conversion or
    // truncation would show as a mismatch.
    for (int i = 0; i < 4096; ++i)
        bytes.append(char(i % 251));
    const QString path = writeFile(QStringLiteral("IMG_1234.JPG"), bytes);
    EXPECT_EQ(form.takePhotograph(path, store.alerts), MasterImageForm::PhotographOutcome::taken);
    EXPECT_EQ(form.thumbnailData(), bytes);
    EXPECT_EQ(form.title(), u"IMG_1234"_s);

    // A file over 200 MB is refused before reading (a sparse file takes no disk space).
    const QString large = store.folder.filePath(QStringLiteral("Huge.jpg"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // resize gives a 201 MiB file, 210,763,776 bytes, over the 200 MB limit without writing
        // its contents.
        ASSERT_TRUE(file.resize(201LL * 1024 * 1024));
    }
    // An oversized file is refused with the Photograph Not Added alert.
    EXPECT_EQ(form.takePhotograph(large, store.alerts), MasterImageForm::PhotographOutcome::tooLarge);
    ASSERT_EQ(store.alerts.requests.size(), 1);
    EXPECT_EQ(store.alerts.requests.at(0).message, u"Photograph Not Added"_s);

    // A named pipe, a folder and a missing file are not read.
    const QString pipe = store.folder.filePath(QStringLiteral("pipe.jpg"));
    // mkfifo is POSIX; a FIFO with no writer blocks a plain open for reading.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    for (const QString &unreadable : {pipe, store.folder.path(), store.folder.filePath(u"missing.jpg"_s)})
        EXPECT_EQ(form.takePhotograph(unreadable, store.alerts), MasterImageForm::PhotographOutcome::unreadable);

    // None of the refused files replaced the photograph, title or file name, and the unreadable
    // ones added no alert beyond the first.
    EXPECT_EQ(form.thumbnailData(), bytes);
    EXPECT_EQ(form.title(), u"IMG_1234"_s);
    EXPECT_EQ(form.originalFilename(), u"IMG_1234.JPG"_s);
    EXPECT_EQ(store.alerts.requests.size(), 1);
}

TEST_F(MasterImageFormsTest, ValuesTrimTheTitleOnlyAndTheResetEmptiesTheForm)
{
    MasterImageForm form(index());
    form.takePhotographBytes(QByteArray("x"), QStringLiteral("a.jpg"));
    form.setTitle(QStringLiteral("  Dunes \n"));
    form.setNotes(QStringLiteral("  windy  "));
    // values() trims the title only; notes keep their blanks.
    const MasterImageForm::Values values = form.values();
    EXPECT_EQ(values.title, u"Dunes"_s);
    EXPECT_EQ(values.notes, u"  windy  "_s);
    EXPECT_EQ(values.originalFilename, u"a.jpg"_s);
    EXPECT_EQ(values.thumbnailData, QByteArray("x"));

    // The reset empties every field and the auto title but keeps the saved title as
    // recentlyAddedTitle until clearConfirmation.
    form.resetForNextImage(values.title);
    EXPECT_TRUE(form.title().isEmpty());
    EXPECT_TRUE(form.notes().isEmpty());
    EXPECT_TRUE(form.originalFilename().isEmpty());
    EXPECT_TRUE(form.lastAutoGeneratedTitle().isEmpty());
    EXPECT_FALSE(form.thumbnailData());
    EXPECT_EQ(form.recentlyAddedTitle(), u"Dunes"_s);
    form.clearConfirmation();
    EXPECT_FALSE(form.recentlyAddedTitle());
}

} // namespace
