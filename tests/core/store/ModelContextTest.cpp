/*
 * Tests ModelContext over a store file. Covered are fetch order, every property surviving a save
 * and reopen, cascading deletes, rollback, registration through links, which rows a save rewrites,
 * duplicate ids, count-checked replacements, journal switching when photographs are sourced,
 * recovery of an interrupted write, lazy reading of entries, stale row numbers, exact UTF-8 and
 * migration of the earlier schema. Career builds a fixed set of linked records that most tests
 * save first. describe flattens everything a context shows into one string, so two states are
 * compared with a single equality. Tests then change the context, save or roll back, and check the
 * file through SqlProbe or a reopened container.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include "core/store/PhotographReadsOnTheMainThread.h"
#include "core/store/StoreTestSupport.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Carries milliseconds (120), so a date read back equal to it proves that the store keeps
// sub-second precision.
const QDateTime moment(QDate(2026, 3, 14), QTime(9, 26, 53, 120), Qt::UTC);

// A small career: two images, two salons, four entries (three at the first salon).
struct Career {
    // Kept as shared pointers, so each record stays reachable by name and alive even after the
    // container is gone.
    std::shared_ptr<ImageModel> dawn, dusk;
    std::shared_ptr<SalonModel> welsh, alpine;
    std::shared_ptr<EntryModel> e1, e2, e3, e4;

    // Resulting links: dawn has ENT-1 and ENT-3, dusk has ENT-2 and ENT-4, welsh has ENT-1, ENT-2
    // and ENT-3, and alpine has ENT-4. All four entries share class, status, type and date, so
    // only ids and links tell them apart.
    explicit Career(ModelContext &context)
    {
        dawn =
            ImageModel::create({.id = u"IMG-1"_s, .title = u"Dawn"_s, .notes = u""_s, .dateAdded = moment});
        dusk = ImageModel::create({.id = u"IMG-2"_s, .title = u"Dusk"_s, .dateAdded = moment});
        welsh = SalonModel::create({.id = u"SAL-1"_s,
                                    .name = u"Welsh Salon"_s,
                                    .countryValue = u"Wales"_s,
                                    .iaapTypeValue = u"International"_s});
        alpine = SalonModel::create({.id = u"SAL-2"_s, .name = u"Alpine"_s, .countryValue = u"Austria"_s});
        for (const auto &image : {dawn, dusk})
            context.insert(image);
        for (const auto &salon : {welsh, alpine})
            context.insert(salon);
        // Linking a new entry to a registered image registers the entry.
        auto entry = [](const QString &id, ImageModel *image, SalonModel *salon) {
            return EntryModel::create({.id = id,
                                       .entryClassValue = u"Nature"_s,
                                       .statusValue = u"Acceptance"_s,
                                       .imageTypeValue = u"PI"_s,
                                       .entryDate = moment,
                                       .image = image,
                                       .salon = salon});
        };
        // Created in id order. Each is registered as it is linked, so a fetch lists them ENT-1 to
        // ENT-4.
        e1 = entry(u"ENT-1"_s, dawn.get(), welsh.get());
        e2 = entry(u"ENT-2"_s, dusk.get(), welsh.get());
        e3 = entry(u"ENT-3"_s, dawn.get(), welsh.get());
        e4 = entry(u"ENT-4"_s, dusk.get(), alpine.get());
    }
};

// Reduces records to their ids in list order, so order and membership are compared as plain
// strings.
template <typename T> QStringList ids(const QList<T *> &records)
{
    QStringList result;
    for (const T *record : records)
        result.append(record->id());
    return result;
}

// Everything a fetch and the relationship lists show, as text, to compare two states.
QString describe(ModelContext &context)
{
    QStringList lines;
    for (ImageModel *image : context.fetchImages())
        lines << u"image %1 %2 %3 [%4]"_s.arg(image->id(), image->title(), image->notes(),
                                              ids(image->entries()).join(u','));
    for (SalonModel *salon : context.fetchSalons())
        lines << u"salon %1 %2 %3 %4 [%5]"_s.arg(
            salon->id(), salon->name(), salon->fiapReference(),
            salon->closingDate() ? salon->closingDate()->toString(Qt::ISODateWithMs) : u"-"_s,
            ids(salon->entries()).join(u','));
    for (EntryModel *entry : context.fetchEntries())
        lines << u"entry %1 %2 %3 %4 %5"_s.arg(
            entry->id(), entry->statusValue(), entry->score() ? QString::number(*entry->score()) : u"-"_s,
            entry->image() ? entry->image()->id() : u"-"_s, entry->salon() ? entry->salon()->id() : u"-"_s);
    return lines.join(u'\n');
}

using ModelContextTest = StoreTest;

// Opening a path with no file creates the store. It starts with no records and no changes, and its
// configuration name, schema version and write-ahead-log journal mode are already written.
TEST_F(ModelContextTest, MissingStoreIsCreatedEmptyWithItsConfiguration)
{
    auto container = openStore();
    ASSERT_TRUE(container);
    EXPECT_EQ(container->storePath(), storePath());
    EXPECT_TRUE(QFile::exists(storePath()));
    ModelContext &context = container->mainContext();
    EXPECT_TRUE(context.fetchImages().isEmpty());
    EXPECT_TRUE(context.fetchSalons().isEmpty());
    EXPECT_TRUE(context.fetchEntries().isEmpty());
    EXPECT_FALSE(context.hasChanges());

    SqlProbe probe(storePath());
    EXPECT_EQ(probe.text("SELECT value FROM store_metadata WHERE key = 'configurationName'"),
              u"VelorineV2"_s);
    // The version this code writes; the migration test further down expects an older store to be
    // raised to the same value.
    EXPECT_EQ(probe.text("SELECT value FROM store_metadata WHERE key = 'schemaVersion'"), u"1.1.0"_s);
    EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
}

TEST_F(ModelContextTest, DefaultStoreLivesInTheApplicationDataFolder)
{
    // On Linux, QStandardPaths builds the application data folder from XDG_DATA_HOME, so pointing
    // it into the test folder makes the default paths predictable.
    qputenv("XDG_DATA_HOME", folder.filePath(u"data"_s).toUtf8());
    EXPECT_EQ(ModelContainer::defaultStoreFolder(), folder.filePath(u"data/Velorine"_s));
    EXPECT_TRUE(ModelContainer::defaultStorePath().startsWith(folder.filePath(u"data/Velorine/"_s)));
}

TEST_F(ModelContextTest, SaveAndReopenKeepsEveryStoredProperty)
{
    // The explicit length keeps the embedded zero bytes. Repeated 1000 times it gives 16000 bytes,
    // so binary data of some size must survive unchanged.
    const QByteArray photo = QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 16).repeated(1000);
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        // Leading and trailing spaces are kept on purpose: the store must not trim any text.
        auto image = ImageModel::create({.id = u"A1B2"_s,
                                         .title = u"  Misty Morning "_s,
                                         .originalFilename = u"misty.jpg"_s,
                                         .thumbnailData = photo,
                                         .notes = u"line one\nline two"_s,
                                         .dateAdded = moment});
        auto bare = ImageModel::create({.id = u"C3"_s, .title = u"Bare"_s, .dateAdded = moment.addDays(1)});
        // An empty but present thumbnail, distinct from C3's absent one. The checks after
        // reopening tell the two apart.
        auto emptyThumb = ImageModel::create(
            {.id = u"C4"_s, .title = u"Empty"_s, .thumbnailData = QByteArray(), .dateAdded = moment});
        auto salon = SalonModel::create({.id = u"S1"_s,
                                         .name = u" Salon Ł "_s,
                                         .countryValue = u"  usa "_s,
                                         .closingDate = moment,
                                         .judgingDate = std::nullopt,
                                         .resultsDate = moment.addSecs(-86400 * 400 * 30),
                                         .hasFIAPPatronage = true,
                                         .fiapReference = u"2026/1"_s,
                                         .hasPSAPatronage = false,
                                         .psaReference = u" x "_s,
                                         .hasIAAPPatronage = true,
                                         .iaapReference = u"I"_s,
                                         .iaapTypeValue = u"Club"_s,
                                         .hasGPUPatronage = true,
                                         .gpuReference = u"G"_s,
                                         .hasBPEPatronage = false,
                                         .bpeReference = u""_s,
                                         .hasUKICPGPatronage = true,
                                         .ukicpgReference = u"U"_s,
                                         .notes = u"\u2014notes\u2026"_s});
        auto scored = EntryModel::create({.id = u"E1"_s,
                                          .submittedTitle = u" Misty "_s,
                                          .entryClassValue = u"Other"_s,
                                          .customEntryClass = u" Macro "_s,
                                          .psaDivisionValue = u"PID"_s,
                                          .psaStarPathValue = u"PIDC"_s,
                                          .score = -3,
                                          .statusValue = u"FIAP Gold Medal"_s,
                                          .imageTypeValue = u"Pr"_s,
                                          .entryDate = moment,
                                          .notes = u"n"_s,
                                          .image = image.get(),
                                          .salon = salon.get()});
        // Linked to nothing, this entry is registered only by the explicit insert further down.
        auto loose = EntryModel::create({.id = u"E2"_s,
                                         .entryClassValue = u"Landscape"_s,
                                         .statusValue = u""_s,
                                         .imageTypeValue = u""_s,
                                         .entryDate = moment});
        // Inserting the image also registers the entry linked to it and, through that entry, the
        // salon.
        context.insert(image);
        ASSERT_EQ(context.fetchEntries().size(), 1)
            << "inserting the image brings its linked entry and salon";
        EXPECT_EQ(context.fetchSalons().size(), 1);
        context.insert(bare);
        context.insert(emptyThumb);
        context.insert(loose);
        EXPECT_EQ(context.save(), std::nullopt);
    }

    auto container = openStore();
    ModelContext &context = container->mainContext();
    const auto images = context.fetchImages();
    // Fetches follow insertion order: A1B2, then C3, then C4.
    ASSERT_EQ(ids(images), (QStringList{u"A1B2"_s, u"C3"_s, u"C4"_s}));
    const ImageModel *image = images[0];
    EXPECT_EQ(image->title(), u"  Misty Morning "_s);
    EXPECT_EQ(image->originalFilename(), u"misty.jpg"_s);
    EXPECT_EQ(image->notes(), u"line one\nline two"_s);
    EXPECT_EQ(image->dateAdded(), moment);
    EXPECT_EQ(image->thumbnailData(), photo);
    EXPECT_EQ(images[1]->thumbnailData(), std::nullopt);
    EXPECT_EQ(images[1]->originalFilename(), QString());
    // C4's empty thumbnail reads back as present and empty, unlike C3's nullopt.
    ASSERT_TRUE(images[2]->thumbnailData().has_value());
    EXPECT_TRUE(images[2]->thumbnailData()->isEmpty());

    const auto salons = context.fetchSalons();
    ASSERT_EQ(salons.size(), 1);
    const SalonModel *salon = salons[0];
    EXPECT_EQ(salon->id(), u"S1"_s);
    EXPECT_EQ(salon->name(), u" Salon Ł "_s);
    EXPECT_EQ(salon->countryValue(), u"  usa "_s);
    EXPECT_EQ(salon->closingDate(), moment);
    EXPECT_EQ(salon->judgingDate(), std::nullopt);
    EXPECT_EQ(salon->resultsDate(), moment.addSecs(-86400 * 400 * 30));
    EXPECT_TRUE(salon->hasFIAPPatronage());
    EXPECT_EQ(salon->fiapReference(), u"2026/1"_s);
    EXPECT_FALSE(salon->hasPSAPatronage());
    EXPECT_EQ(salon->psaReference(), u" x "_s);
    EXPECT_TRUE(salon->hasIAAPPatronage());
    EXPECT_EQ(salon->iaapReference(), u"I"_s);
    EXPECT_EQ(salon->iaapTypeValue(), u"Club"_s);
    EXPECT_TRUE(salon->hasGPUPatronage());
    EXPECT_EQ(salon->gpuReference(), u"G"_s);
    EXPECT_FALSE(salon->hasBPEPatronage());
    EXPECT_EQ(salon->bpeReference(), QString());
    EXPECT_TRUE(salon->hasUKICPGPatronage());
    EXPECT_EQ(salon->ukicpgReference(), u"U"_s);
    EXPECT_EQ(salon->notes(), u"\u2014notes\u2026"_s);

    const auto entries = context.fetchEntries();
    ASSERT_EQ(ids(entries), (QStringList{u"E1"_s, u"E2"_s}));
    const EntryModel *scored = entries[0];
    EXPECT_EQ(scored->submittedTitle(), u" Misty "_s);
    EXPECT_EQ(scored->entryClassValue(), u"Other"_s);
    EXPECT_EQ(scored->customEntryClass(), u" Macro "_s);
    EXPECT_EQ(scored->psaDivisionValue(), u"PID"_s);
    EXPECT_EQ(scored->psaStarPathValue(), u"PIDC"_s);
    EXPECT_EQ(scored->score(), -3);
    EXPECT_EQ(scored->statusValue(), u"FIAP Gold Medal"_s);
    EXPECT_EQ(scored->imageTypeValue(), u"Pr"_s);
    EXPECT_EQ(scored->entryDate(), moment);
    EXPECT_EQ(scored->notes(), u"n"_s);
    // After reopening, links point at the reloaded objects of the same context, and each record's
    // entry list holds the one linked entry.
    EXPECT_EQ(scored->image(), image);
    EXPECT_EQ(scored->salon(), salon);
    EXPECT_EQ(image->entries(), QList<EntryModel *>{entries[0]});
    EXPECT_EQ(salon->entries(), QList<EntryModel *>{entries[0]});
    const EntryModel *loose = entries[1];
    EXPECT_EQ(loose->score(), std::nullopt);
    EXPECT_EQ(loose->entryClassValue(), u"Landscape"_s);
    EXPECT_EQ(loose->image(), nullptr);
    EXPECT_EQ(loose->salon(), nullptr);
    EXPECT_FALSE(context.hasChanges());
}

// Insertion order across saves: M is removed from the end and B is inserted. The new record takes
// the last place, the order survives further saves and a reopen, and it is neither alphabetical
// nor by name.
TEST_F(ModelContextTest, FetchesFollowInsertionOrderAcrossSaves)
{
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        for (const QString &id : {u"Z"_s, u"A"_s, u"M"_s})
            context.insert(SalonModel::create({.id = id, .name = id}));
        ASSERT_EQ(context.save(), std::nullopt);
        context.remove(context.fetchSalons().at(2));
        context.insert(SalonModel::create({.id = u"B"_s}));
        EXPECT_EQ(ids(context.fetchSalons()), (QStringList{u"Z"_s, u"A"_s, u"B"_s}));
        ASSERT_EQ(context.save(), std::nullopt);
        context.insert(SalonModel::create({.id = u"C"_s}));
        ASSERT_EQ(context.save(), std::nullopt);
    }
    auto container = openStore();
    EXPECT_EQ(ids(container->mainContext().fetchSalons()), (QStringList{u"Z"_s, u"A"_s, u"B"_s, u"C"_s}));
}

// Opening links each entry to its image and salon by their row numbers, whatever those are, and
// lists each record's entries in the order the entries are read.
TEST_F(ModelContextTest, OpeningLinksEntriesByRowWhateverTheRowNumbers)
{
    // One case: the SQL applied to the saved file, and the text describe must give after
    // reopening.
    struct Case {
        const char *name;
        std::vector<const char *> changes;
        QString expected;
    };
    // The saved store as describe prints it: lists in the order the entries were created.
    const QString saved = u"image IMG-1 Dawn  [ENT-1,ENT-3]\nimage IMG-2 Dusk  [ENT-2,ENT-4]\n"
                          u"salon SAL-1 Welsh Salon  - [ENT-1,ENT-2,ENT-3]\nsalon SAL-2 Alpine  - [ENT-4]\n"
                          u"entry ENT-1 Acceptance - IMG-1 SAL-1\nentry ENT-2 Acceptance - IMG-2 SAL-1\n"
                          u"entry ENT-3 Acceptance - IMG-1 SAL-1\nentry ENT-4 Acceptance - IMG-2 SAL-2"_s;
    const Case cases[] = {
        {"as saved", {}, saved},
        {"far apart",
         {"UPDATE image SET pk = pk * 1000000007", "UPDATE entry SET image_pk = image_pk * 1000000007",
          "UPDATE salon SET pk = pk * 3000000019", "UPDATE entry SET salon_pk = salon_pk * 3000000019"},
         saved},
        {"below zero",
         {"UPDATE salon SET pk = -pk", "UPDATE entry SET salon_pk = -salon_pk"},
         u"image IMG-1 Dawn  [ENT-1,ENT-3]\nimage IMG-2 Dusk  [ENT-2,ENT-4]\n"
         u"salon SAL-2 Alpine  - [ENT-4]\nsalon SAL-1 Welsh Salon  - [ENT-1,ENT-2,ENT-3]\n"
         u"entry ENT-1 Acceptance - IMG-1 SAL-1\nentry ENT-2 Acceptance - IMG-2 SAL-1\n"
         u"entry ENT-3 Acceptance - IMG-1 SAL-1\nentry ENT-4 Acceptance - IMG-2 SAL-2"_s},
        {"entries read backwards",
         {"UPDATE entry SET pk = 100 - pk"},
         u"image IMG-1 Dawn  [ENT-3,ENT-1]\nimage IMG-2 Dusk  [ENT-4,ENT-2]\n"
         u"salon SAL-1 Welsh Salon  - [ENT-3,ENT-2,ENT-1]\nsalon SAL-2 Alpine  - [ENT-4]\n"
         u"entry ENT-4 Acceptance - IMG-2 SAL-2\nentry ENT-3 Acceptance - IMG-1 SAL-1\n"
         u"entry ENT-2 Acceptance - IMG-2 SAL-1\nentry ENT-1 Acceptance - IMG-1 SAL-1"_s},
        {"rows that name no record",
         {"UPDATE entry SET image_pk = 77 WHERE id = 'ENT-2'", "UPDATE entry SET salon_pk = -5 WHERE id = 'ENT-4'"},
         u"image IMG-1 Dawn  [ENT-1,ENT-3]\nimage IMG-2 Dusk  [ENT-4]\n"
         u"salon SAL-1 Welsh Salon  - [ENT-1,ENT-2,ENT-3]\nsalon SAL-2 Alpine  - []\n"
         u"entry ENT-1 Acceptance - IMG-1 SAL-1\nentry ENT-2 Acceptance - - SAL-1\n"
         u"entry ENT-3 Acceptance - IMG-1 SAL-1\nentry ENT-4 Acceptance - IMG-2 -"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new file, so no change made by an earlier case remains.
        QDir(QFileInfo(storePath()).path()).removeRecursively();
        {
            auto container = openStore();
            const Career career(container->mainContext());
            ASSERT_EQ(container->mainContext().save(), std::nullopt);
        }
        {
            SqlProbe probe(storePath());
            for (const char *change : c.changes)
                probe.execute(change);
        }
        auto container = openStore();
        ASSERT_TRUE(container);
        EXPECT_EQ(describe(container->mainContext()), c.expected);
    }
}

// Salon deletion cascade: removing a salon drops its entries from the context at once, along with
// the images' lists. The file keeps all four entries until the save deletes three and leaves both
// images.
TEST_F(ModelContextTest, DeletingASalonDeletesItsEntriesAtOnceAndInTheFileOnSave)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);

    // Welsh has ENT-1, ENT-2 and ENT-3, so only ENT-4 is left to fetch.
    context.remove(career.welsh.get());
    EXPECT_EQ(ids(context.fetchSalons()), QStringList{u"SAL-2"_s});
    EXPECT_EQ(ids(context.fetchEntries()), QStringList{u"ENT-4"_s});
    EXPECT_EQ(ids(context.fetchImages()), (QStringList{u"IMG-1"_s, u"IMG-2"_s}));
    EXPECT_TRUE(career.dawn->entries().isEmpty());
    EXPECT_EQ(ids(career.dusk->entries()), QStringList{u"ENT-4"_s});

    SqlProbe probe(storePath());
    EXPECT_EQ(probe.integer("SELECT count(*) FROM entry"), 4) << "nothing is written before the save";
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM entry"), 1);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM salon"), 1);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM image"), 2);
}

// Image deletion cascade: deleting an image removes its entries from their salons' lists before
// any save, and reopening after the save shows the same.
TEST_F(ModelContextTest, DeletingAnImageTakesItsEntriesOffTheirSalonsBeforeTheSave)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);

    // Dusk has ENT-2 and ENT-4, so welsh keeps ENT-1 and ENT-3 and alpine is left empty.
    context.remove(career.dusk.get());
    EXPECT_EQ(ids(career.welsh->entries()), (QStringList{u"ENT-1"_s, u"ENT-3"_s}));
    EXPECT_TRUE(career.alpine->entries().isEmpty());
    EXPECT_EQ(ids(context.fetchEntries()), (QStringList{u"ENT-1"_s, u"ENT-3"_s}));
    ASSERT_EQ(context.save(), std::nullopt);

    // The comma operator closes the old container first, so the new one opens a file that no other
    // connection of the test holds.
    auto reopened = (container.reset(), openStore());
    EXPECT_EQ(ids(reopened->mainContext().fetchEntries()), (QStringList{u"ENT-1"_s, u"ENT-3"_s}));
    EXPECT_EQ(ids(reopened->mainContext().fetchImages()), QStringList{u"IMG-1"_s});
}

// An entry moved to other records before its image and salon are deleted is not part of either
// cascade, and its new links are the ones that get saved.
TEST_F(ModelContextTest, AnEntryMovedAwayFromADeletedImageOrSalonSurvivesTheSave)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);

    auto newcomer = SalonModel::create({.id = u"SAL-3"_s, .name = u"Newcomer"_s});
    context.insert(newcomer);
    // ENT-4 is moved off dusk and alpine before both are removed, so the cascades that follow no
    // longer reach it.
    career.e4->setImage(career.dawn.get());
    career.e4->setSalon(newcomer.get());
    context.remove(career.dusk.get());
    context.remove(career.alpine.get());
    ASSERT_EQ(context.save(), std::nullopt);

    auto reopened = (container.reset(), openStore());
    EXPECT_EQ(describe(reopened->mainContext()).split(u'\n').filter(u"entry ENT-4"_s),
              QStringList{u"entry ENT-4 Acceptance - IMG-1 SAL-3"_s});
}

// Entry deletion: removing an entry takes it out of its image's and salon's lists but leaves both
// records.
TEST_F(ModelContextTest, DeletingAnEntryLeavesItsImageAndSalon)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    context.remove(career.e2.get());
    EXPECT_EQ(ids(career.welsh->entries()), (QStringList{u"ENT-1"_s, u"ENT-3"_s}));
    EXPECT_EQ(ids(career.dusk->entries()), QStringList{u"ENT-4"_s});
    EXPECT_EQ(context.fetchImages().size(), 2);
    EXPECT_EQ(context.fetchSalons().size(), 2);
}

// Rollback to the saved state: after an insert, value and link edits, a registration through links
// and a cascading delete, one rollback returns every fetch, list, link and value to the saved
// state and sends didChange exactly once.
TEST_F(ModelContextTest, RollbackRestoresTheSavedFetchesLinksAndValues)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    const QString saved = describe(context);

    // An insert, edits of values and links, and a delete with cascade.
    context.insert(ImageModel::create({.id = u"IMG-NEW"_s, .title = u"New"_s, .dateAdded = moment}));
    // Registered only because it links to dawn and alpine; the rollback must also undo those
    // links.
    auto fresh = EntryModel::create({.id = u"ENT-NEW"_s,
                                     .statusValue = u"Pending"_s,
                                     .entryDate = moment,
                                     .image = career.dawn.get(),
                                     .salon = career.alpine.get()});
    career.e4->setScore(42);
    career.e4->setStatusValue(u"Trophy"_s);
    career.e4->setSalon(career.welsh.get());
    career.dusk->setTitle(u"Renamed"_s);
    career.alpine->setClosingDate(moment);
    career.alpine->setFiapReference(u"2026/9"_s);
    // Cascades to ENT-1, ENT-2 and ENT-3, and to e4, which was just moved there.
    context.remove(career.welsh.get());
    EXPECT_TRUE(context.hasChanges());
    EXPECT_NE(describe(context), saved);

    QSignalSpy spy(&context, &ModelContext::didChange);
    context.rollback();
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(describe(context), saved);
    EXPECT_FALSE(context.hasChanges());
    // The unsaved entry comes out with no links at all, so it is gone from dawn's and alpine's
    // lists.
    EXPECT_EQ(fresh->image(), nullptr);
    EXPECT_EQ(fresh->salon(), nullptr);
    EXPECT_EQ(career.e4->salon(), career.alpine.get());
    EXPECT_EQ(career.e4->score(), std::nullopt);

    // The restored state is the saved one: saving now writes nothing new.
    ASSERT_EQ(context.save(), std::nullopt);
    auto reopened = (container.reset(), openStore());
    EXPECT_EQ(describe(reopened->mainContext()), saved);
}

// Rollback over a draft: an unsaved salon is inserted, linked, removed and then rolled back.
// Removing it clears e1's link to it. The rollback restores e1's saved salon and leaves the draft
// with no tracker.
TEST_F(ModelContextTest, RollbackAfterAnUnsavedInsertAndDeleteGivesTheSavedState)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    const QString saved = describe(context);

    auto draft = SalonModel::create({.id = u"DRAFT"_s});
    context.insert(draft);
    career.e1->setSalon(draft.get());
    context.remove(draft.get());
    EXPECT_EQ(career.e1->salon(), nullptr);
    context.remove(career.dawn.get());
    context.rollback();
    EXPECT_EQ(describe(context), saved);
    EXPECT_EQ(career.e1->salon(), career.welsh.get());
    EXPECT_EQ(draft->tracker(), nullptr);
}

// Registration through a link: creating an entry changes nothing. Linking it to a stored salon
// registers it at the end of the fetch, rollback unregisters it again, and linking it once more
// and saving stores the link.
TEST_F(ModelContextTest, LinkingANewEntryToAStoredSalonRegistersIt)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);

    // Created with no links: no context knows of it yet, so the context has no changes.
    auto entry = EntryModel::create({.id = u"ENT-5"_s, .statusValue = u"Pending"_s, .entryDate = moment});
    EXPECT_FALSE(context.hasChanges());
    entry->setSalon(career.alpine.get());
    EXPECT_TRUE(context.hasChanges());
    EXPECT_EQ(entry->tracker(), &context);
    EXPECT_EQ(ids(context.fetchEntries()).last(), u"ENT-5"_s);

    context.rollback();
    // Both the fetch and alpine's list lose ENT-5.
    EXPECT_EQ(ids(context.fetchEntries()), (QStringList{u"ENT-1"_s, u"ENT-2"_s, u"ENT-3"_s, u"ENT-4"_s}));
    EXPECT_EQ(ids(career.alpine->entries()), QStringList{u"ENT-4"_s});
    EXPECT_EQ(entry->tracker(), nullptr);

    // Linked again and saved, the entry is stored with its link.
    entry->setSalon(career.alpine.get());
    ASSERT_EQ(context.save(), std::nullopt);
    SqlProbe probe(storePath());
    EXPECT_EQ(
        probe.text(
            "SELECT salon.id FROM entry JOIN salon ON salon.pk = entry.salon_pk WHERE entry.id = 'ENT-5'"),
        u"SAL-2"_s);
}

// Which rows a save rewrites: update triggers log every image and salon row that a save rewrites.
// Links that come, move or go, and values set back to what they were, rewrite nothing; only a real
// change of a record's own value does.
TEST_F(ModelContextTest, ASaveWritesAStoredImagesOrSalonsRowOnlyWhenOneOfItsOwnValuesChanged)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    SqlProbe probe(storePath());
    probe.execute("CREATE TABLE written (what TEXT NOT NULL)");
    probe.execute("CREATE TRIGGER image_written AFTER UPDATE ON image BEGIN "
                  "INSERT INTO written VALUES ('image ' || new.id || ' ' || new.title); END");
    probe.execute("CREATE TRIGGER salon_written AFTER UPDATE ON salon BEGIN "
                  "INSERT INTO written VALUES ('salon ' || new.id || ' ' || new.notes); END");
    // Returns the logged rows sorted, then clears the log, so each case sees only the writes of
    // its own save.
    const auto written = [&probe] {
        const QString rows = probe.text("SELECT group_concat(what, ', ') FROM (SELECT what FROM written ORDER BY what)");
        probe.execute("DELETE FROM written");
        return rows;
    };
    // Starts after ENT-4, so each linkEntry call makes a new id: ENT-5, ENT-6, ENT-7.
    int made = 5;
    const auto linkEntry = [&] {
        EntryModel::create({.id = u"ENT-%1"_s.arg(made++), .statusValue = u"Pending"_s, .entryDate = moment,
                            .image = career.dawn.get(), .salon = career.alpine.get()});
    };
    const struct {
        const char *name;
        std::function<void()> change;
        QString written;
    } cases[] = {
        {"a new entry linked to both", linkEntry, {}},
        {"an entry moved from one to another", [&] { career.e1->setSalon(career.alpine.get()); }, {}},
        {"an entry deleted", [&] { context.remove(career.e2.get()); }, {}},
        {"values changed and set back, with a new entry",
         [&] {
             career.dawn->setTitle(u"Sunrise"_s);
             // Setting the title back to its saved value leaves nothing to write for dawn. The
             // same holds for alpine's notes, which are empty when saved.
             career.dawn->setTitle(u"Dawn"_s);
             career.alpine->setNotes(u"moved"_s);
             career.alpine->setNotes(QString());
             linkEntry();
         },
         {}},
        {"a title and a note changed, with a new entry",
         [&] {
             // Both records really change, so the save rewrites exactly one image row and one
             // salon row.
             career.dawn->setTitle(u"Sunrise"_s);
             career.alpine->setNotes(u"judged online"_s);
             linkEntry();
         },
         u"image IMG-1 Sunrise, salon SAL-2 judged online"_s},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const QString before = describe(context);
        row.change();
        const QString changed = describe(context);
        // Each case must change what the context shows, or the check of the written rows below
        // would prove nothing.
        EXPECT_NE(changed, before);
        ASSERT_EQ(context.save(), std::nullopt);
        EXPECT_EQ(written(), row.written);
        // What the context shows is what the file holds: every value and every entry's links (the
        // lists of a reopened store are in store order).
        auto reopened = openStore();
        // Lists are left out: after moves, the in-memory lists need not be in the order a reopened
        // store reads them.
        const QRegularExpression lists(u" \\[[^\\]]*\\]"_s);
        EXPECT_EQ(describe(reopened->mainContext()).remove(lists), QString(changed).remove(lists));
    }
}

// A duplicate id fails the whole save: nothing of it reaches the file, neither the rename nor the
// valid IMG-3. The error names the clashing id, no didChange is sent, and the context keeps every
// pending change until the rollback.
TEST_F(ModelContextTest, DuplicateIdFailsTheSaveAndChangesNothingInTheFile)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    const QString saved = describe(context);

    career.welsh->setName(u"Changed"_s);
    context.insert(ImageModel::create({.id = u"IMG-3"_s, .title = u"Fine"_s, .dateAdded = moment}));
    // SAL-2 already belongs to alpine, so the save fails here.
    context.insert(SalonModel::create({.id = u"SAL-2"_s, .name = u"Duplicate"_s}));
    QSignalSpy spy(&context, &ModelContext::didChange);
    const auto error = context.save();
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->kind(), StoreError::Kind::duplicateIdentifier);
    EXPECT_TRUE(error->description().contains(u"SAL-2"_s)) << error->description().toStdString();
    EXPECT_EQ(spy.count(), 0);

    SqlProbe probe(storePath());
    EXPECT_EQ(probe.integer("SELECT count(*) FROM image"), 2);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM salon"), 2);
    EXPECT_EQ(probe.text("SELECT name FROM salon WHERE id = 'SAL-1'"), u"Welsh Salon"_s);

    EXPECT_TRUE(context.hasChanges());
    // The duplicate is still in the context, next to welsh and alpine.
    EXPECT_EQ(context.fetchSalons().size(), 3);
    EXPECT_EQ(career.welsh->name(), u"Changed"_s);

    context.rollback();
    EXPECT_EQ(describe(context), saved);
    // After the rollback nothing is pending, so the save succeeds and the file still has two
    // salons.
    EXPECT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM salon"), 2);
}

// Ids only have to be unique within a class, so one id may name an image, a salon and an entry at
// once.
TEST_F(ModelContextTest, SameIdInTwoClassesIsAllowed)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    context.insert(ImageModel::create({.id = u"SHARED"_s, .dateAdded = moment}));
    context.insert(SalonModel::create({.id = u"SHARED"_s}));
    context.insert(EntryModel::create({.id = u"SHARED"_s, .entryDate = moment}));
    EXPECT_EQ(context.save(), std::nullopt);
}

// didChange comes from each save and each rollback, never from an insert or an edit.
TEST_F(ModelContextTest, DidChangeFollowsEverySaveAndRollback)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    QSignalSpy spy(&context, &ModelContext::didChange);
    context.insert(SalonModel::create({.id = u"S"_s}));
    EXPECT_EQ(spy.count(), 0);
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(spy.count(), 1);
    context.fetchSalons().first()->setName(u"X"_s);
    context.rollback();
    EXPECT_EQ(spy.count(), 2);
    // The salon was created without a name, so the rollback restores an empty QString.
    EXPECT_EQ(context.fetchSalons().first()->name(), QString());
}

// The counts check: removeAll and a replacement are saved with a callback that sees the counts the
// save reports, in the order images, salons, entries as the values here bear out. Refusing them
// gives countMismatch and leaves the old records in the file. Accepting them replaces everything,
// even though the replacements reuse old ids.
TEST_F(ModelContextTest, ReplacingEveryRecordInOneSaveKeepsTheOldRecordsWhenTheCountsAreRefused)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    const QString saved = describe(context);

    context.removeAll();
    EXPECT_TRUE(context.fetchImages().isEmpty());
    EXPECT_TRUE(context.fetchSalons().isEmpty());
    EXPECT_TRUE(context.fetchEntries().isEmpty());
    // The replacement reuses an id that the deleted records had.
    auto image = ImageModel::create({.id = u"IMG-1"_s, .title = u"Replacement"_s, .dateAdded = moment});
    context.insert(image);
    // Registered through its link to the inserted image, so the counts are one image, no salon and
    // one entry.
    auto entry = EntryModel::create({.id = u"ENT-1"_s, .entryDate = moment, .image = image.get()});

    StoreCounts seen;
    const auto refused = context.save([&](const StoreCounts &counts) {
        seen = counts;
        return false;
    });
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind(), StoreError::Kind::countMismatch);
    // The callback ran before the refusal rolled the write back, and saw 1, 0, 1 although the file
    // keeps four entries.
    EXPECT_EQ(seen, (StoreCounts{1, 0, 1}));
    SqlProbe probe(storePath());
    EXPECT_EQ(probe.integer("SELECT count(*) FROM entry"), 4);
    context.rollback();
    EXPECT_EQ(describe(context), saved);

    // After the rollback the new records are only in memory again, still linked to each other.
    EXPECT_EQ(entry->image(), image.get());
    // After the rollback the context holds the saved Career again. removeAll clears it once more,
    // and inserting the image brings its linked entry back in.
    context.removeAll();
    context.insert(image);
    EXPECT_EQ(context.save([&](const StoreCounts &counts) {
        seen = counts;
        return counts == StoreCounts{1, 0, 1};
    }),
              std::nullopt);
    EXPECT_EQ(seen, (StoreCounts{1, 0, 1}));
    EXPECT_EQ(probe.text("SELECT title FROM image"), u"Replacement"_s);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM entry"), 1);
}

// Journal switching for sourced photographs: a replacement that sources its photographs through a
// callback is written through a rollback journal instead of the log, while the callback runs
// inside the open transaction. Refused or accepted, the file returns to write-ahead-log mode and
// leaves no journal behind. If another connection holds the file, the switch cannot happen and the
// log is used.
TEST_F(ModelContextTest, AReplacementWithSourcedPhotographsWritesThroughAJournalAndReturnsToTheLog)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    Career career(context);
    ASSERT_EQ(context.save(), std::nullopt);
    const QString saved = describe(context);
    const QString journal = storePath() + u"-journal"_s;

    // Each photograph is asked for while the transaction is open: after the first image the
    // journal holds the file's earlier pages, and the log is gone.
    const auto replace = [&](const std::function<bool(const StoreCounts &)> &accept, bool *journalSeen) {
        context.removeAll();
        for (const QString &id : {u"NEW-1"_s, u"NEW-2"_s})
            context.insert(ImageModel::create({.id = id, .title = id, .dateAdded = moment}));
        return context.save(accept, [&](const ImageModel &image) -> std::optional<ModelContext::SourcedPhotograph> {
            if (image.id() == u"NEW-2")
                *journalSeen = QFileInfo::exists(journal) && !QFileInfo::exists(storePath() + u"-wal"_s);
            return ModelContext::SourcedPhotograph{image.id().toUtf8(), {}};
        });
    };

    bool journalSeen = false;
    const auto refused = replace([](const StoreCounts &) { return false; }, &journalSeen);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->kind(), StoreError::Kind::countMismatch);
    EXPECT_TRUE(journalSeen);
    context.rollback();
    EXPECT_EQ(describe(context), saved);
    {
        SqlProbe probe(storePath());
        EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
        EXPECT_EQ(probe.integer("SELECT count(*) FROM entry"), 4);
    }
    EXPECT_FALSE(QFileInfo::exists(journal));

    journalSeen = false;
    // Accepts only two images, no salons and no entries: the counts of the replacement.
    ASSERT_EQ(replace([](const StoreCounts &counts) { return counts == StoreCounts{2, 0, 0}; }, &journalSeen),
              std::nullopt);
    EXPECT_TRUE(journalSeen);
    EXPECT_FALSE(QFileInfo::exists(journal));
    SqlProbe probe(storePath());
    EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
    // The sourced bytes were stored as the thumbnails, in insertion order.
    EXPECT_EQ(probe.text("SELECT group_concat(data, ',') FROM image_thumbnail"), u"NEW-1,NEW-2"_s);

    // With another connection on the file the journal cannot be switched: the log is used.
    context.removeAll();
    context.insert(ImageModel::create({.id = u"LOG-1"_s, .dateAdded = moment}));
    ASSERT_EQ(context.save([](const StoreCounts &) { return true; },
                           [](const ImageModel &) {
                               return std::optional(ModelContext::SourcedPhotograph{"bytes", {}});
                           }),
              std::nullopt);
    EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
    EXPECT_EQ(probe.text("SELECT id FROM image"), u"LOG-1"_s);
}

// Reading what others wrote since: another connection inserts an entry after this context read its
// records. The context's write through the journal must keep that entry; afterwards the file
// passes the integrity check, and a table scan shows both new entries.
TEST_F(ModelContextTest, AWriteThroughAJournalSeesWhatAnotherConnectionWroteSinceTheRecordsWereRead)
{
    {
        auto container = openStore();
        Career career(container->mainContext());
        ASSERT_EQ(container->mainContext().save(), std::nullopt);
    }
    // The records are read, with every page they were read from; then another connection (another
    // copy of the application) adds an entry, whose rows sit in pages read before.
    auto container = openStore();
    ModelContext &context = container->mainContext();
    ASSERT_EQ(context.fetchEntries().size(), 4);
    SqlProbe(storePath())
        .execute("INSERT INTO entry (id, submittedTitle, entryClassValue, customEntryClass, psaDivisionValue, "
                 "psaStarPathValue, statusValue, imageTypeValue, notes) "
                 "VALUES ('LATE', 'Late', 'Nature', '', '', '', 'Pending', 'PI', '')");

    // A write through the journal (sourced photographs) adds an entry beside it.
    context.insert(EntryModel::create({.id = u"NEW"_s, .entryClassValue = u"Nature"_s, .statusValue = u"Pending"_s,
                                       .imageTypeValue = u"PI"_s, .entryDate = moment}));
    // A null counts callback, and a photograph source that returns nothing. The source alone makes
    // this a journal write.
    ASSERT_EQ(context.save(nullptr, [](const ImageModel &) { return std::optional<ModelContext::SourcedPhotograph>(); }),
              std::nullopt);

    SqlProbe probe(storePath());
    EXPECT_EQ(probe.text("PRAGMA integrity_check"), u"ok"_s);
    // NOT INDEXED forces a scan of the table itself, so a row present only in an index would not
    // be counted.
    EXPECT_EQ(probe.text("SELECT group_concat(id, ',') FROM (SELECT id FROM entry NOT INDEXED ORDER BY id)"),
              u"ENT-1,ENT-2,ENT-3,ENT-4,LATE,NEW"_s);
}

// Recovery of an interrupted write: a file and a journal copied in the middle of a transaction
// look like a write cut off by power loss. Opening the copy must roll the journal back to the
// saved records, remove the journal, drop the half-made table and return to the log.
TEST_F(ModelContextTest, AWriteInterruptedInItsJournalIsRolledBackByTheNextOpening)
{
    QString saved;
    {
        auto container = openStore();
        Career career(container->mainContext());
        ASSERT_EQ(container->mainContext().save(), std::nullopt);
        saved = describe(container->mainContext());
    }
    // Another connection rewrites the file through a rollback journal with a cache so small that
    // changed pages reach the file before the commit. A copy of the file and its journal taken
    // then is what a computer that lost power at that moment would leave.
    const QString copy = folder.filePath(u"copy/VelorineV2.store"_s);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    {
        SqlProbe probe(storePath());
        EXPECT_EQ(probe.text("PRAGMA journal_mode = DELETE"), u"delete"_s);
        // A four-page cache makes SQLite spill changed pages into the file before the commit, so
        // the copied file really holds unfinished changes.
        probe.execute("PRAGMA cache_size = 4");
        probe.execute("BEGIN IMMEDIATE");
        probe.execute("DELETE FROM entry");
        probe.execute("UPDATE salon SET name = 'Overwritten'");
        probe.execute("CREATE TABLE filler (bytes BLOB)");
        // 400 blobs of 3000 bytes, about 1.2 MB, far more than four pages, which forces those
        // spills.
        probe.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                      "INSERT INTO filler SELECT randomblob(3000) FROM n");
        // Both copies are taken while the transaction is still open; the rollback after them
        // affects only the original.
        ASSERT_TRUE(QFile::copy(storePath(), copy));
        ASSERT_TRUE(QFile::copy(storePath() + u"-journal"_s, copy + u"-journal"_s));
        probe.execute("ROLLBACK");
    }
    // A non-empty journal shows that the copy really holds an unfinished write to recover.
    ASSERT_GT(QFileInfo(copy + u"-journal"_s).size(), 0);

    StoreError error;
    auto reopened = ModelContainer::open(copy, &error);
    ASSERT_TRUE(reopened) << error.description().toStdString();
    EXPECT_EQ(describe(reopened->mainContext()), saved);
    EXPECT_FALSE(QFileInfo::exists(copy + u"-journal"_s));
    SqlProbe probe(copy);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM sqlite_schema WHERE name = 'filler'"), 0);
    EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
}

// Records outliving the container: once the container is gone, records still held are detached (no
// tracker), yet they can still be edited and relinked, and the lists follow. ENT-1 is added at the
// end of alpine's list.
TEST_F(ModelContextTest, RecordsHeldElsewhereOutliveTheContainer)
{
    auto container = openStore();
    Career career(container->mainContext());
    ASSERT_EQ(container->mainContext().save(), std::nullopt);
    container.reset();
    EXPECT_EQ(career.welsh->tracker(), nullptr);
    career.welsh->setName(u"Still usable"_s);
    career.e1->setSalon(career.alpine.get());
    EXPECT_EQ(ids(career.alpine->entries()), (QStringList{u"ENT-4"_s, u"ENT-1"_s}));
}

} // namespace

// Entries are read when first needed: with their salon or image, then all at once. However they
// were read, each row has one object, and the lists are those of a context that read everything
// at once.
TEST_F(ModelContextTest, EntriesReadWithTheirSalonOrImageAreTheObjectsThatReadingAllOfThemGives)
{
    {
        auto container = openStore();
        const Career career(container->mainContext());
        ASSERT_EQ(container->mainContext().save(), std::nullopt);
    }
    // A second container reads everything at once, to give the reference text.
    const QString whole = describe(openStore()->mainContext());
    auto container = openStore();
    ModelContext &context = container->mainContext();
    ASSERT_FALSE(context.hasLoadedAllEntries());
    const QList<SalonModel *> salons = context.fetchSalons();
    const QList<ImageModel *> images = context.fetchImages();
    ASSERT_EQ(ids(salons), (QStringList{u"SAL-1"_s, u"SAL-2"_s}));
    // The first salon's entries, then the second image's, which shares ENT-2 with it.
    const QList<EntryModel *> welsh = salons[0]->entries();
    ASSERT_EQ(ids(welsh), (QStringList{u"ENT-1"_s, u"ENT-2"_s, u"ENT-3"_s}));
    EXPECT_EQ(welsh[0]->image(), images[0]);
    EXPECT_EQ(welsh[1]->salon(), salons[0]);
    const QList<EntryModel *> dusk = images[1]->entries();
    ASSERT_EQ(ids(dusk), (QStringList{u"ENT-2"_s, u"ENT-4"_s}));
    // ENT-2 was first read with welsh's list. Dusk's list returns the same object instead of a
    // second copy of the row.
    EXPECT_EQ(dusk[0], welsh[1]);
    EXPECT_EQ(dusk[1]->salon(), salons[1]);
    EXPECT_FALSE(context.hasLoadedAllEntries());

    const QList<EntryModel *> all = context.fetchEntries();
    EXPECT_TRUE(context.hasLoadedAllEntries());
    // Reading everything keeps the objects already read and adds ENT-4 in row order.
    EXPECT_EQ(all, (QList<EntryModel *>{welsh[0], welsh[1], welsh[2], dusk[1]}));
    EXPECT_EQ(salons[1]->entries(), QList<EntryModel *>{dusk[1]});
    EXPECT_EQ(describe(context), whole);
}

// Walking every salon's list reads all entries at once after a few hundred lists, and the lists
// read one by one before keep their entries.
TEST_F(ModelContextTest, WalkingManyListsReadsEveryEntryAtOnce)
{
    constexpr int salons = 300;
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        auto image = ImageModel::create({.id = u"IMG"_s, .title = u"Dawn"_s, .dateAdded = moment});
        context.insert(image);
        for (int i = 0; i < salons; ++i) {
            auto salon = SalonModel::create({.id = u"SAL-%1"_s.arg(i), .name = u"Salon %1"_s.arg(i)});
            context.insert(salon);
            EntryModel::create({.id = u"ENT-%1"_s.arg(i), .statusValue = u"Pending"_s, .imageTypeValue = u"PI"_s,
                                .entryDate = moment, .image = image.get(), .salon = salon.get()});
        }
        ASSERT_EQ(context.save(), std::nullopt);
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    QList<EntryModel *> walked;
    for (SalonModel *salon : context.fetchSalons()) {
        ASSERT_EQ(salon->entries().size(), 1);
        walked.append(salon->entries().constFirst());
    }
    EXPECT_TRUE(context.hasLoadedAllEntries());
    // Same objects, same order: every list's entry appears exactly once in the full fetch.
    EXPECT_EQ(context.fetchEntries(), walked);
    EXPECT_EQ(context.fetchImages().constFirst()->entries(), walked);
}

// A change needs the lists it touches whole, and a rollback gives back what was read.
TEST_F(ModelContextTest, AChangeReadsEveryEntryFirstAndARollbackKeepsThem)
{
    {
        auto container = openStore();
        const Career career(container->mainContext());
        ASSERT_EQ(container->mainContext().save(), std::nullopt);
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    // The reference is taken from a separate container, so this context's reading state stays
    // untouched.
    const QString saved = [&] {
        auto other = openStore();
        return describe(other->mainContext());
    }();
    SalonModel *alpine = context.fetchSalons()[1];
    EntryModel *entry = alpine->entries().constFirst();
    ASSERT_FALSE(context.hasLoadedAllEntries());
    // ENT-4 moves to the first salon: the first salon's list was never asked for, and is whole.
    entry->setSalon(context.fetchSalons()[0]);
    EXPECT_TRUE(context.hasLoadedAllEntries());
    EXPECT_EQ(ids(context.fetchSalons()[0]->entries()),
              (QStringList{u"ENT-1"_s, u"ENT-2"_s, u"ENT-3"_s, u"ENT-4"_s}));
    EXPECT_TRUE(alpine->entries().isEmpty());
    context.rollback();
    EXPECT_EQ(describe(context), saved);
    // The rollback puts back the very object that was moved, not a new copy of the row.
    EXPECT_EQ(alpine->entries(), QList<EntryModel *>{entry});
}

// Records that outlive the container keep whole lists, and never point at records that died with
// it, also when the container had not read every entry.
TEST_F(ModelContextTest, RecordsHeldElsewhereOutliveTheContainerWithEntriesNotYetRead)
{
    {
        auto container = openStore();
        const Career career(container->mainContext());
        ASSERT_EQ(container->mainContext().save(), std::nullopt);
    }
    {
        // The salon and one of its entries are kept; the entry's image is not, and its list was
        // never read.
        auto container = openStore();
        const std::shared_ptr<SalonModel> welsh = container->mainContext().fetchSalons()[0]->shared_from_this();
        const std::shared_ptr<EntryModel> first = welsh->entries()[0]->shared_from_this();
        ASSERT_FALSE(container->mainContext().hasLoadedAllEntries());
        container.reset();
        EXPECT_EQ(welsh->tracker(), nullptr);
        EXPECT_EQ(welsh->entries(), QList<EntryModel *>{first.get()});
        // The entry's image was not kept when the container closed, so the link is cleared instead
        // of pointing at a destroyed record.
        EXPECT_EQ(first->image(), nullptr);
        EXPECT_EQ(first->salon(), welsh.get());
    }
    {
        // An image whose list was never read, and an entry of it read with its salon.
        auto container = openStore();
        const std::shared_ptr<ImageModel> dawn = container->mainContext().fetchImages()[0]->shared_from_this();
        const std::shared_ptr<EntryModel> third =
            container->mainContext().fetchSalons()[0]->entries()[2]->shared_from_this();
        container.reset();
        // Of dawn's two entries only ENT-3 was kept, so its list holds ENT-3 alone.
        EXPECT_EQ(dawn->entries(), QList<EntryModel *>{third.get()});
        EXPECT_EQ(third->image(), dawn.get());
        // Welsh was not kept, so ENT-3 loses its salon.
        EXPECT_EQ(third->salon(), nullptr);
    }
}

// Stale row numbers: the first container still holds records whose rows the second deleted and
// whose row numbers SQLite gave to new ones. The stale update and the stale delete must both fail,
// and leave the new records as they are.
TEST_F(ModelContextTest, AStaleWriteToAReusedRowNumberFailsAndLeavesTheOtherRecord)
{
    // Two containers on one file, as two copies of the application would be. The second deletes
    // the last image and inserts another, which SQLite gives the freed row number.
    auto first = openStore();
    ModelContext &stale = first->mainContext();
    stale.insert(ImageModel::create({.id = u"IMG-OLD"_s, .title = u"Old"_s, .dateAdded = moment}));
    stale.insert(SalonModel::create({.id = u"SAL-OLD"_s, .name = u"Old Salon"_s}));
    ASSERT_EQ(stale.save(), std::nullopt);

    auto second = openStore();
    ModelContext &fresh = second->mainContext();
    fresh.remove(fresh.fetchImages().constFirst());
    fresh.remove(fresh.fetchSalons().constFirst());
    ASSERT_EQ(fresh.save(), std::nullopt);
    fresh.insert(ImageModel::create({.id = u"IMG-NEW"_s, .title = u"New"_s, .dateAdded = moment}));
    fresh.insert(SalonModel::create({.id = u"SAL-NEW"_s, .name = u"New Salon"_s}));
    ASSERT_EQ(fresh.save(), std::nullopt);

    SqlProbe probe(storePath());
    // Confirms that the new image really took the old image's row number. Without that, the stale
    // write would not target a reused row.
    ASSERT_EQ(probe.integer("SELECT pk FROM image WHERE id = 'IMG-NEW'"), 1);

    // An update and a deletion through the stale rows fail instead of changing the new records.
    stale.fetchImages().constFirst()->setTitle(u"Overwritten"_s);
    auto error = stale.save();
    ASSERT_TRUE(error.has_value());
    // Discards the failed update before trying a delete, so the second save fails on the delete
    // alone.
    stale.rollback();
    stale.remove(stale.fetchSalons().constFirst());
    error = stale.save();
    ASSERT_TRUE(error.has_value());

    EXPECT_EQ(probe.text("SELECT title FROM image WHERE pk = 1"), u"New"_s);
    EXPECT_EQ(probe.text("SELECT id FROM image WHERE pk = 1"), u"IMG-NEW"_s);
    EXPECT_EQ(probe.text("SELECT name FROM salon WHERE id = 'SAL-NEW'"), u"New Salon"_s);
}

// Exact UTF-8: each title must be stored byte for byte as its UTF-8 and read back the same. The
// titles are a combining mark, letters beyond Latin-1 with an emoji, an embedded NUL (kept because
// the _s literal takes the literal's full length) and a zero-width character.
TEST_F(ModelContextTest, TextsReachTheFileAsTheirExactUtf8)
{
    auto container = openStore();
    ModelContext &context = container->mainContext();
    const QString texts[] = {u"Tu\u0308rkiye"_s, u"Łódź 😀"_s, u"a\u0000b"_s, u"\u200B"_s};
    int number = 0;
    for (const QString &text : texts)
        context.insert(ImageModel::create({.id = u"IMG-%1"_s.arg(++number), .title = text, .dateAdded = moment}));
    ASSERT_EQ(context.save(), std::nullopt);

    SqlProbe probe(storePath());
    number = 0;
    for (const QString &text : texts) {
        const QByteArray sql = "SELECT hex(title) FROM image WHERE id = 'IMG-" + QByteArray::number(++number) + "'";
        // SQLite's hex() gives upper-case digits, so the expected UTF-8 bytes are upper-cased to
        // compare.
        EXPECT_EQ(probe.text(sql.constData()), QString::fromLatin1(text.toUtf8().toHex().toUpper()));
    }
    container.reset();
    auto reopened = openStore();
    QStringList titles;
    for (ImageModel *image : reopened->mainContext().fetchImages())
        titles << image->title();
    EXPECT_EQ(titles, QStringList(std::begin(texts), std::end(texts)));
}

// Empty schema: creating and dropping a table leaves a valid, non-empty SQLite file with no
// tables. It must be set up as a new store, not refused like another program's database.
TEST_F(ModelContextTest, AFileWithNoTableIsSetUpAsANewStore)
{
    // What an interrupted first start used to leave: a database file without any table.
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    sqlite3 *handle = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(storePath()).constData(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle, "CREATE TABLE t(x); DROP TABLE t;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(handle);
    ASSERT_GT(QFileInfo(storePath()).size(), 0);

    auto container = openStore();
    ASSERT_TRUE(container);
    container->mainContext().insert(ImageModel::create({.id = u"IMG-1"_s, .title = u"Dawn"_s, .dateAdded = moment}));
    ASSERT_EQ(container->mainContext().save(), std::nullopt);
    container.reset();
    auto reopened = openStore();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->mainContext().fetchImages().size(), 1);
    // The new store was built beside the file and renamed over it: no building file is left.
    EXPECT_FALSE(QFileInfo::exists(storePath() + u".new"_s));
}

// Schema migration: a store whose thumbnail table lacks the sha256 column and whose version is
// 1.0.0 is migrated on opening. The version becomes 1.1.0, the checksum column is filled from the
// stored bytes, and the verified read then succeeds.
TEST_F(ModelContextTest, AStoreOfTheEarlierVersionGainsPhotographChecksumsWhenOpened)
{
    const QByteArray photograph = QByteArray("\xFF\xD8 photograph bytes", 20);
    {
        auto container = openStore();
        container->mainContext().insert(ImageModel::create(
            {.id = u"IMG-1"_s, .title = u"Dawn"_s, .thumbnailData = photograph, .dateAdded = moment}));
        ASSERT_EQ(container->mainContext().save(), std::nullopt);
    }
    {
        // The earlier version's schema: photographs without checksums.
        SqlProbe probe(storePath());
        // Dropping the column recreates the older schema on a store that already holds one
        // photograph.
        probe.execute("ALTER TABLE image_thumbnail DROP COLUMN sha256");
        probe.execute("UPDATE store_metadata SET value = '1.0.0' WHERE key = 'schemaVersion'");
    }
    auto container = openStore();
    ASSERT_TRUE(container);
    SqlProbe probe(storePath());
    EXPECT_EQ(probe.text("SELECT value FROM store_metadata WHERE key = 'schemaVersion'"), u"1.1.0"_s);
    // The checksum must be the SHA-256 of exactly the stored bytes, compared as upper-case hex.
    EXPECT_EQ(probe.text("SELECT hex(sha256) FROM image_thumbnail"),
              QString::fromLatin1(QCryptographicHash::hash(photograph, QCryptographicHash::Sha256).toHex().toUpper()));
    std::optional<StoreError> error;
    EXPECT_EQ(container->mainContext().readVerifiedThumbnail(container->mainContext().fetchImages().constFirst(), error),
              photograph);
    EXPECT_FALSE(error.has_value());
}

// The store notes each photograph it reads on the thread that reads it, so that the tests of the
// views can hold the window's thread to no reading at all: a reading handed to another thread is
// counted beside it, and the same reading or the context's own read on the window's thread is
// counted there.
TEST_F(ModelContextTest, APhotographReadOnTheWindowsThreadIsCountedWhereTheStoreReadsIt)
{
    const QByteArray photograph("a photograph's bytes");
    {
        auto writing = openStore();
        writing->mainContext().insert(
            ImageModel::create({.id = u"IMG-R"_s, .title = u"Dawn"_s, .thumbnailData = photograph}));
        ASSERT_EQ(writing->mainContext().save(), std::nullopt);
    }
    // Opened anew: the photograph is in the file alone.
    auto container = openStore();
    ModelContext &context = container->mainContext();
    ImageModel *image = context.fetchImages().first();
    // Freshly opened, so the reads below must go to the file.
    ASSERT_FALSE(image->isThumbnailLoaded());
    const PhotographReadsOnTheMainThread reads;
    // The reading is taken on this thread but runs on another thread, where its read is counted.
    const std::function<std::optional<QByteArray>()> reading = context.photographReading(image);
    std::optional<QByteArray> readBeside;
    std::unique_ptr<QThread> beside(QThread::create([&] { readBeside = reading(); }));
    beside->start();
    // Waits up to 60000 ms for the reading thread to finish before its result is checked.
    ASSERT_TRUE(beside->wait(60000));
    EXPECT_EQ(readBeside, photograph);
    EXPECT_EQ(reads.onTheMainThread(), 0);
    EXPECT_EQ(reads.beside(), 1);

    EXPECT_EQ(reading(), photograph);
    std::optional<StoreError> error;
    EXPECT_EQ(context.readThumbnail(image, error), photograph);
    EXPECT_FALSE(error);
    // The direct reading call and readThumbnail each add one read on this thread; the read beside
    // stays at one.
    EXPECT_EQ(reads.onTheMainThread(), 2);
    EXPECT_EQ(reads.beside(), 1);
}
