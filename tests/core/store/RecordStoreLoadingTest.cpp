#include <gtest/gtest.h>

#include <QFileInfo>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "core/store/StoreTestSupport.h"
#include "store/RecordStore.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// More rows of each class than one batch of the read apart holds, with gaps in the row numbers.
constexpr int imageCount = 300;
constexpr int salonCount = 700;

QString describe(qint64 row, const ImageModel::Fields &image)
{
    return u"%1 %2 %3 %4 %5 %6"_s.arg(row)
        .arg(image.id, image.title, image.originalFilename, image.notes, image.dateAdded.toString(Qt::ISODateWithMs));
}

QString describe(const std::optional<QDateTime> &date)
{
    return date ? date->toString(Qt::ISODateWithMs) : u"none"_s;
}

QString describe(qint64 row, const SalonModel::Fields &salon)
{
    return QStringList{QString::number(row),
                       salon.id,
                       salon.name,
                       salon.countryValue,
                       describe(salon.closingDate),
                       describe(salon.judgingDate),
                       describe(salon.resultsDate),
                       QString::number(salon.hasFIAPPatronage),
                       salon.fiapReference,
                       QString::number(salon.hasPSAPatronage),
                       salon.psaReference,
                       QString::number(salon.hasIAAPPatronage),
                       salon.iaapReference,
                       salon.iaapTypeValue,
                       QString::number(salon.hasGPUPatronage),
                       salon.gpuReference,
                       QString::number(salon.hasBPEPatronage),
                       salon.bpeReference,
                       QString::number(salon.hasUKICPGPatronage),
                       salon.ukicpgReference,
                       salon.notes}
        .join(u'|');
}

class RecordStoreLoadingTest : public StoreTest
{
protected:
    void SetUp() override
    {
        auto container = openStore();
        ModelContext &context = container->mainContext();
        const QDateTime start(QDate(2019, 3, 1), QTime(12, 0), Qt::UTC);
        for (int i = 0; i < imageCount; ++i)
            context.insert(ImageModel::create({.id = u"I%1"_s.arg(i),
                                               .title = u"Image %1 ☀"_s.arg(i),
                                               .originalFilename = u"IMG_%1.jpg"_s.arg(i),
                                               .notes = i % 3 ? QString() : u"noted"_s,
                                               .dateAdded = start.addSecs(i * 3600)}));
        for (int i = 0; i < salonCount; ++i) {
            const std::optional<QDateTime> closing =
                i % 5 ? std::optional(start.addDays(i)) : std::optional<QDateTime>();
            context.insert(SalonModel::create({.id = u"S%1"_s.arg(i),
                                               .name = u"Salon %1"_s.arg(i),
                                               .countryValue = i % 2 ? u"Serbia"_s : u"India"_s,
                                               .closingDate = closing,
                                               .judgingDate = i % 7 ? closing : std::nullopt,
                                               .resultsDate = i % 4 ? std::nullopt : closing,
                                               .hasFIAPPatronage = i % 2 == 0,
                                               .fiapReference = i % 2 ? QString() : u"%1/2019"_s.arg(i),
                                               .hasPSAPatronage = i % 3 == 0,
                                               .psaReference = u"P%1"_s.arg(i),
                                               .hasIAAPPatronage = i % 4 == 0,
                                               .iaapReference = u"A%1"_s.arg(i),
                                               .iaapTypeValue = i % 4 ? QString() : u"Circuit"_s,
                                               .hasGPUPatronage = i % 5 == 0,
                                               .gpuReference = u"G%1"_s.arg(i),
                                               .hasBPEPatronage = i % 6 == 0,
                                               .bpeReference = u"B%1"_s.arg(i),
                                               .hasUKICPGPatronage = i % 8 == 0,
                                               .ukicpgReference = u"U%1"_s.arg(i),
                                               .notes = u"Notes %1"_s.arg(i)}));
        }
        ASSERT_EQ(context.save(), std::nullopt);
        // Gaps in the row numbers, in both classes.
        for (const qsizetype position : {10, 257, 511}) {
            context.remove(context.fetchSalons().at(position));
            context.remove(context.fetchImages().at(position / 2));
        }
        ASSERT_EQ(context.save(), std::nullopt);
    }
};

} // namespace

// Read apart, every image row and then every salon row reaches its receiver in store order with
// every field, exactly as reading each class on the calling thread gives them.
TEST_F(RecordStoreLoadingTest, RowsReadApartArriveAsReadingEachClassHereGivesThem)
{
    RecordStore store(storePath());
    QStringList expected;
    store.loadImages([&](qint64 row, ImageModel::Fields &&fields) { expected << describe(row, fields); });
    store.loadSalons([&](qint64 row, SalonModel::Fields &&fields) { expected << describe(row, fields); });
    ASSERT_EQ(expected.size(), imageCount - 3 + salonCount - 3);

    QStringList received;
    bool salonSeen = false;
    bool imageAfterSalon = false;
    store.loadImagesAndSalons(
        [&](qint64 row, ImageModel::Fields &&fields) {
            imageAfterSalon = imageAfterSalon || salonSeen;
            received << describe(row, fields);
        },
        [&](qint64 row, SalonModel::Fields &&fields) {
            salonSeen = true;
            received << describe(row, fields);
        });
    EXPECT_FALSE(imageAfterSalon);
    EXPECT_EQ(received, expected);
}

// A receiver that fails stops the read: its exception reaches the caller, and the connection
// then reads as before (no statement of the stopped read is left running on it).
TEST_F(RecordStoreLoadingTest, AReceiverThatFailsStopsTheReadAndTheConnectionReadsAgain)
{
    RecordStore store(storePath());
    for (const int failingSalon : {0, 300, salonCount - 4}) {
        SCOPED_TRACE(failingSalon);
        int salons = 0;
        EXPECT_THROW(store.loadImagesAndSalons([](qint64, ImageModel::Fields &&) {},
                                               [&](qint64, SalonModel::Fields &&) {
                                                   if (salons++ == failingSalon)
                                                       throw std::runtime_error("refused");
                                               }),
                     std::runtime_error);
        EXPECT_EQ(salons, failingSalon + 1);
        int read = 0;
        store.loadSalons([&](qint64, SalonModel::Fields &&) { ++read; });
        EXPECT_EQ(read, salonCount - 3);
    }
}

// A read that fails on its own thread fails the call as a store error, after the rows read
// before the failure.
TEST_F(RecordStoreLoadingTest, AReadThatFailsApartIsThrownHereAsAStoreError)
{
    RecordStore store(storePath());
    {
        SqlProbe probe(storePath());
        probe.execute("DROP TABLE salon");
    }
    int images = 0;
    int salons = 0;
    EXPECT_THROW(store.loadImagesAndSalons([&](qint64, ImageModel::Fields &&) { ++images; },
                                           [&](qint64, SalonModel::Fields &&) { ++salons; }),
                 StoreError);
    EXPECT_EQ(images, imageCount - 3);
    EXPECT_EQ(salons, 0);
}

namespace {

class RecordStoreEntriesOfOneTest : public StoreTest
{
protected:
    const QByteArray photograph = QByteArray(5000, 'p');
    qint64 imageRow = 0;
    qint64 salonRow = 0;

    void SetUp() override
    {
        {
            auto container = openStore();
            ModelContext &context = container->mainContext();
            const QDateTime moment(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
            auto image = ImageModel::create(
                {.id = u"I1"_s, .title = u"Dunes"_s, .thumbnailData = photograph, .dateAdded = moment});
            auto salon = SalonModel::create({.id = u"S1"_s, .name = u"Salon of the Dunes"_s, .closingDate = moment});
            context.insert(image);
            context.insert(salon);
            for (int i = 0; i < 3; ++i)
                context.insert(EntryModel::create({.id = u"E%1"_s.arg(i),
                                                   .entryClassValue = u"Nature"_s,
                                                   .statusValue = u"Acceptance"_s,
                                                   .imageTypeValue = u"PI"_s,
                                                   .entryDate = moment,
                                                   .image = image.get(),
                                                   .salon = salon.get()}));
            ASSERT_EQ(context.save(), std::nullopt);
        }
        RecordStore store(storePath());
        store.loadImages([&](qint64 row, ImageModel::Fields &&) { imageRow = row; });
        store.loadSalons([&](qint64 row, SalonModel::Fields &&) { salonRow = row; });
    }
};

} // namespace

// The entries of one image or salon are read through statements the store keeps between reads.
// Whether a read ends with its last row or with a receiver that fails, the statement lets go of
// the file: a write of the whole file then still gets it to itself and goes through the journal
// (the write-ahead log removed meanwhile), and returns to the log after.
TEST_F(RecordStoreEntriesOfOneTest, ReadsOfOneRecordsEntriesLeaveTheFileToAWriteOfTheWhole)
{
    RecordStore store(storePath());
    store.finishOpeningCheck();
    int read = 0;
    store.loadEntriesOf(RecordStore::EntryOwner::image, imageRow,
                        [&](qint64, EntryModel::Fields &&, qint64, qint64) { ++read; });
    EXPECT_EQ(read, 3);
    read = 0;
    EXPECT_THROW(store.loadEntriesOf(RecordStore::EntryOwner::salon, salonRow,
                                     [&](qint64, EntryModel::Fields &&, qint64, qint64) {
                                         ++read;
                                         throw std::runtime_error("refused");
                                     }),
                 std::runtime_error);
    EXPECT_EQ(read, 1);
    EXPECT_THROW(store.loadEntriesOf(RecordStore::EntryOwner::image, imageRow,
                                     [&](qint64, EntryModel::Fields &&, qint64, qint64) {
                                         throw std::runtime_error("refused");
                                     }),
                 std::runtime_error);
    {
        RecordStore::BulkWriteScope wholeFile(store);
        EXPECT_FALSE(QFileInfo::exists(storePath() + u"-wal"_s));
    }
    SqlProbe probe(storePath());
    EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
    // The kept statements read as before.
    read = 0;
    store.loadEntriesOf(RecordStore::EntryOwner::salon, salonRow,
                        [&](qint64, EntryModel::Fields &&, qint64, qint64) { ++read; });
    EXPECT_EQ(read, 3);
}

// A context reads its records within one read transaction, and a photograph read meanwhile (the
// window paints before every entry is read) through a connection of its own. Once the context has
// read every entry the transaction ends, and that connection is closed with it: a later write of
// the whole file gets the file to itself and goes through the journal (the log removed meanwhile).
TEST_F(RecordStoreEntriesOfOneTest, APhotographReadDuringTheFirstReadLeavesTheFileToALaterWriteOfTheWhole)
{
    RecordStore store(storePath());
    ModelContext context(store);
    ASSERT_EQ(context.fetchImages().size(), 1);
    EXPECT_EQ(context.fetchImages().first()->thumbnailData(), std::optional(photograph));
    context.loadAllEntries();
    EXPECT_EQ(context.fetchEntries().size(), 3);
    {
        RecordStore::BulkWriteScope wholeFile(store);
        EXPECT_FALSE(QFileInfo::exists(storePath() + u"-wal"_s));
    }
    SqlProbe probe(storePath());
    EXPECT_EQ(probe.text("PRAGMA journal_mode"), u"wal"_s);
}

// A photograph handed out as a reading is read on whatever thread calls it, through a connection
// of its own: the bytes as stored, none for an image without a photograph. A reading called while
// a write of the whole file holds the file waits for that write's end (the write still gets the
// file to itself and goes through the journal); one called after the store's end gives none.
TEST_F(RecordStoreEntriesOfOneTest, APhotographReadingIsReadApartAndKeepsOutOfAWriteOfTheWhole)
{
    std::function<std::optional<QByteArray>()> reading;
    {
        RecordStore store(storePath());
        store.finishOpeningCheck();
        reading = store.photographReading(imageRow);
        std::optional<QByteArray> read;
        std::thread(
            [&] { read = reading(); })
            .join();
        EXPECT_EQ(read, std::optional(photograph));
        EXPECT_EQ(store.photographReading(imageRow + 1000)(), std::nullopt);

        std::atomic<bool> done = false;
        std::optional<QByteArray> readDuringTheWrite;
        std::thread reader;
        {
            RecordStore::BulkWriteScope wholeFile(store);
            reader = std::thread([&] {
                readDuringTheWrite = reading();
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            EXPECT_FALSE(done);
            EXPECT_FALSE(QFileInfo::exists(storePath() + u"-wal"_s));
        }
        reader.join();
        EXPECT_EQ(readDuringTheWrite, std::optional(photograph));
    }
    EXPECT_EQ(reading(), std::nullopt);
}

// A context hands out an image's photograph as a reading without loading it into the record: the
// stored bytes, the bytes held when they were replaced and not yet saved, and no reading at all for
// an image known to have none.
TEST_F(RecordStoreEntriesOfOneTest, AContextHandsOutAPhotographReadingWithoutLoadingItIntoTheRecord)
{
    {
        RecordStore store(storePath());
        ModelContext context(store);
        context.insert(ImageModel::create({.id = u"I2"_s, .title = u"Without"_s}));
        ASSERT_EQ(context.save(), std::nullopt);
    }
    RecordStore store(storePath());
    ModelContext context(store);
    // Stored without a photograph, and not read: the store tells without reading any photograph.
    ImageModel *storedWithout = context.fetchImages().at(1);
    ASSERT_EQ(storedWithout->id(), u"I2"_s);
    EXPECT_FALSE(context.photographReading(storedWithout));
    EXPECT_FALSE(storedWithout->isThumbnailLoaded());
    ImageModel *stored = context.fetchImages().at(0);
    const auto reading = context.photographReading(stored);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading(), std::optional(photograph));
    EXPECT_FALSE(stored->isThumbnailLoaded());

    auto without = ImageModel::create({.id = u"I3"_s, .title = u"Without"_s});
    context.insert(without);
    EXPECT_FALSE(context.photographReading(without.get()));
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_FALSE(context.photographReading(without.get()));
    EXPECT_FALSE(context.photographReading(nullptr));

    stored->setThumbnailData(QByteArray("replaced"));
    const auto replaced = context.photographReading(stored);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced(), std::optional(QByteArray("replaced")));
}
