/*
 * Tests how ModelContainer::open handles each kind of file at the store path. Files that are not
 * stores, stores with an unknown schema version, stores that fail the integrity check, and a
 * directory in place of the file are each refused with their own StoreError kind, and the file's
 * bytes are left unchanged. An empty file becomes a new store. The other tests check thumbnail
 * bytes: they are read lazily, written only when they change, and restored by rollback even if
 * never read. Further tests cover a save that fails because its row vanished, and SQLite's memory
 * statistics staying off. Each test builds its file through makeStore or by hand, then looks at it
 * directly through SqlProbe.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sqlite3.h>

#include "core/store/StoreTestSupport.h"
#include "support/TestSupport.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A fixed UTC time, so every saved date compares equal after a round trip through the file.
const QDateTime moment(QDate(2025, 11, 2), QTime(18, 0), Qt::UTC);

// Adds the two helpers shared below to StoreTest: building a small saved store, and checking that
// an opening is refused.
class ModelContainerTest : public StoreTest
{
protected:
    // A saved store with two images (one with a thumbnail), one salon and two entries.
    void makeStore(const QByteArray &thumbnail = QByteArray(300, 'x'))
    {
        // The container closes when this helper returns, so each test reopens the file with what
        // was saved here.
        auto container = openStore();
        ModelContext &context = container->mainContext();
        auto framed = ImageModel::create(
            {.id = u"I1"_s, .title = u"Framed"_s, .thumbnailData = thumbnail, .dateAdded = moment});
        auto plain = ImageModel::create({.id = u"I2"_s, .title = u"Plain"_s, .dateAdded = moment});
        auto salon = SalonModel::create({.id = u"S1"_s, .name = u"Salon"_s});
        context.insert(framed);
        context.insert(plain);
        context.insert(salon);
        // Neither entry is inserted. Linking a new entry to an inserted image registers it with
        // the context, so the save still writes E1 and E2.
        EntryModel::create({.id = u"E1"_s, .entryDate = moment, .image = framed.get(), .salon = salon.get()});
        // E2 has no salon, so one saved entry has a missing link.
        EntryModel::create({.id = u"E2"_s, .entryDate = moment, .image = plain.get()});
        ASSERT_EQ(context.save(), std::nullopt);
    }

    // Opening must fail with the kind given, naming the problem, and leave the file as it was.
    void expectOpeningFails(StoreError::Kind kind, const QString &fragment)
    {
        // Taken before the call, so that the check further down proves the failed open wrote
        // nothing, not even a header or a schema.
        const QByteArray before = fileBytes(storePath());
        StoreError error;
        auto container = ModelContainer::open(storePath(), &error);
        EXPECT_EQ(container, nullptr);
        // The description is streamed on failure, so a wrong kind shows which check refused the
        // file.
        EXPECT_EQ(error.kind(), kind) << error.description().toStdString();
        EXPECT_TRUE(error.description().contains(fragment)) << error.description().toStdString();
        EXPECT_EQ(fileBytes(storePath()), before);
        // A refused open must also leave no rollback journal beside the file.
        EXPECT_FALSE(QFile::exists(storePath() + u"-journal"_s));
    }
};

TEST_F(ModelContainerTest, AGarbageFileFailsToOpenAndKeepsItsBytes)
{
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Plain text repeated 200 times: the file is long and not empty, so it cannot take the
    // empty-file path, yet it has no database header at all.
    file.write(QByteArray("These are the photographer's holiday notes, not a database.\n").repeated(200));
    file.close();
    expectOpeningFails(StoreError::Kind::notAStore, u"not a Velorine database"_s);
    // Refusing the file must not create a write-ahead log either.
    EXPECT_FALSE(QFile::exists(storePath() + u"-wal"_s));
}

// A valid SQLite file that lacks the store's tables must be refused as not a store, not set up
// over.
TEST_F(ModelContainerTest, AnotherProgramsDatabaseFailsToOpenUnchanged)
{
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    {
        sqlite3 *handle = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().toUtf8().constData(), &handle), SQLITE_OK);
        // The table and its row are written and the handle is closed before opening, so the store
        // sees an ordinary finished database.
        sqlite3_exec(handle, "CREATE TABLE recipes (name TEXT); INSERT INTO recipes VALUES ('bread');",
                     nullptr, nullptr, nullptr);
        sqlite3_close(handle);
    }
    expectOpeningFails(StoreError::Kind::notAStore, u"not a Velorine database"_s);
    // The other program's row is still readable after the refusal, so nothing was dropped or
    // altered.
    EXPECT_EQ(SqlProbe(storePath()).text("SELECT name FROM recipes"), u"bread"_s);
}

TEST_F(ModelContainerTest, AnUnknownSchemaVersionFailsToOpenUnchanged)
{
    makeStore();
    // Only the recorded version changes; the tables stay valid. The refusal therefore comes from
    // the version number alone, and the description must quote it.
    SqlProbe(storePath()).execute("UPDATE store_metadata SET value = '2.0.0' WHERE key = 'schemaVersion'");
    expectOpeningFails(StoreError::Kind::unsupportedVersion, u"schema version 2.0.0"_s);
}

TEST_F(ModelContainerTest, AStoreThatFailsTheIntegrityCheckFailsToOpen)
{
    makeStore();
    {
        // The index on entry.image_pk is declared to be on salon_pk: its contents no longer match.
        SqlProbe probe(storePath());
        // writable_schema lets the stored CREATE INDEX text be edited in place. The index pages
        // keep image_pk values while the definition now claims salon_pk, and only an integrity
        // check can notice that.
        probe.execute("PRAGMA writable_schema = ON");
        probe.execute("UPDATE sqlite_schema SET sql = 'CREATE INDEX entry_image ON entry(salon_pk)' "
                      "WHERE name = 'entry_image'");
    }
    expectOpeningFails(StoreError::Kind::integrityCheckFailed, u"integrity check"_s);
}

// A directory at the store path cannot be opened as a file. The error kind is cannotOpen, and the
// directory must not be removed to make room.
TEST_F(ModelContainerTest, AFolderInPlaceOfTheFileCannotBeOpened)
{
    QDir().mkpath(storePath());
    StoreError error;
    EXPECT_EQ(ModelContainer::open(storePath(), &error), nullptr);
    EXPECT_EQ(error.kind(), StoreError::Kind::cannotOpen);
    EXPECT_TRUE(QFileInfo(storePath()).isDir());
}

// A zero-byte file counts as no store yet: it is set up as a new, empty store instead of being
// refused like the garbage file above.
TEST_F(ModelContainerTest, AnEmptyFileIsSetUpAsANewStore)
{
    QDir().mkpath(QFileInfo(storePath()).absolutePath());
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto container = openStore();
    ASSERT_TRUE(container);
    EXPECT_TRUE(container->mainContext().fetchImages().isEmpty());
}

// A container opened after makeStore; its records are loaded, but no thumbnail has been read yet.
TEST_F(ModelContainerTest, ThumbnailsAreReadOnlyWhenAskedFor)
{
    makeStore();
    auto container = openStore();
    // Replaced behind the container's back after opening: the container shows the new bytes,
    // so it had not read them when it loaded the records.
    SqlProbe(storePath()).execute("UPDATE image_thumbnail SET data = x'0102'");
    // Fetch order follows insertion, so images[0] is I1, the one with a thumbnail row, and
    // images[1] is I2, which never had one.
    const auto images = container->mainContext().fetchImages();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[0]->thumbnailData(), QByteArray("\x01\x02", 2));
    // No thumbnail row means nullopt, not an empty array.
    EXPECT_EQ(images[1]->thumbnailData(), std::nullopt);
}

// Trigger-based write counting: every insert, update or delete on image_thumbnail leaves one row
// in thumbnail_writes, so the log shows exactly which row writes each save made.
TEST_F(ModelContainerTest, ThumbnailBytesAreWrittenOnlyWhenChanged)
{
    makeStore();
    {
        SqlProbe probe(storePath());
        probe.execute("CREATE TABLE thumbnail_writes (kind TEXT);"
                      "CREATE TRIGGER thumbnail_inserted AFTER INSERT ON image_thumbnail "
                      "BEGIN INSERT INTO thumbnail_writes VALUES ('insert'); END;"
                      "CREATE TRIGGER thumbnail_updated AFTER UPDATE ON image_thumbnail "
                      "BEGIN INSERT INTO thumbnail_writes VALUES ('update'); END;"
                      "CREATE TRIGGER thumbnail_deleted AFTER DELETE ON image_thumbnail "
                      "BEGIN INSERT INTO thumbnail_writes VALUES ('delete'); END;");
    }
    auto container = openStore();
    ModelContext &context = container->mainContext();
    SqlProbe probe(storePath());
    // Joins the logged kinds in the order they were written. The result is an empty QString while
    // nothing has been logged.
    auto writes = [&] {
        return probe.text(
            "SELECT group_concat(kind, ',') FROM (SELECT kind FROM thumbnail_writes ORDER BY rowid)");
    };
    // I1, the image with 300 'x' bytes from makeStore.
    ImageModel *framed = context.fetchImages().at(0);

    // A save that changes only the title, followed by a read of the thumbnail, so the bytes are
    // loaded before they are set again.
    framed->setTitle(u"Framed again"_s);
    ASSERT_EQ(context.save(), std::nullopt);
    ASSERT_TRUE(framed->thumbnailData().has_value());
    framed->setNotes(u"read, then another field changed"_s);
    // The same 300 'x' bytes that makeStore stored. Setting equal bytes must not count as a
    // change, so the save writes no thumbnail row.
    framed->setThumbnailData(QByteArray(300, 'x'));
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(writes(), QString()) << "no change of the bytes, no write";

    // Different bytes: the save logs exactly one insert and nothing else, so a changed thumbnail
    // reaches the table through a single insert.
    framed->setThumbnailData(QByteArray("new bytes"));
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(writes(), u"insert"_s);

    // nullopt removes the thumbnail. The save deletes its row, so the table ends empty while the
    // title saved earlier stays.
    framed->setThumbnailData(std::nullopt);
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(writes(), u"insert,delete"_s);
    EXPECT_EQ(probe.integer("SELECT count(*) FROM image_thumbnail"), 0);
    EXPECT_EQ(probe.text("SELECT title FROM image WHERE id = 'I1'"), u"Framed again"_s);
}

// Unread thumbnail restoration: rollback must give back the stored bytes even when the context
// never read them before they were replaced.
TEST_F(ModelContainerTest, RollbackRestoresAThumbnailThatWasNeverRead)
{
    makeStore(QByteArray("original"));
    auto container = openStore();
    ModelContext &context = container->mainContext();
    ImageModel *framed = context.fetchImages().at(0);
    framed->setThumbnailData(QByteArray("replacement"));
    // The replacement was set without a prior read, yet rollback still gives back the stored
    // "original".
    context.rollback();
    EXPECT_EQ(framed->thumbnailData(), QByteArray("original"));

    // Removed but not yet saved: the image's thumbnail is still readable from the file.
    context.remove(framed);
    EXPECT_EQ(framed->thumbnailData(), QByteArray("original"))
        << "a deleted image can still be read before the save";
    // The rollback undoes the removal, so the save that follows has nothing to delete and the
    // thumbnail row survives.
    context.rollback();
    ASSERT_EQ(context.save(), std::nullopt);
    EXPECT_EQ(SqlProbe(storePath()).text("SELECT data FROM image_thumbnail"), u"original"_s);
}

TEST_F(ModelContainerTest, AChangeToARowThatVanishedFromTheFileFailsTheSave)
{
    makeStore();
    auto container = openStore();
    ModelContext &context = container->mainContext();
    // Another connection deletes E2's row after the container has loaded it.
    SqlProbe(storePath()).execute("DELETE FROM entry WHERE id = 'E2'");
    // Insertion order makes index 1 E2, the row that no longer exists in the file.
    context.fetchEntries().at(1)->setNotes(u"edited"_s);
    const auto error = context.save();
    ASSERT_TRUE(error.has_value());
    // A failed save keeps the edit pending, so it can be retried or rolled back instead of being
    // lost.
    EXPECT_TRUE(context.hasChanges());
}

// The store's connections read on several threads at once when a store opens (the check, the
// records and the entries' values): SQLite must keep no statistics of its memory, whose one lock
// around every allocation made those threads wait for each other. Run in a process of its own, so
// that SQLite starts there with the store's first connection, as it does in the application.
TEST_F(ModelContainerTest, OpeningAStoreLeavesSQLiteCountingNoMemory)
{
    // The threadsafe style runs the death-test body in a freshly started copy of the test binary.
    // SQLite is therefore first set up there by this store's connections, with no earlier test
    // having configured it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto openTwiceAndCount = [this] {
        // makeStore opens the store once; the open below is the second, and its fetch makes the
        // reading threads do their work.
        makeStore();
        StoreError error;
        auto container = ModelContainer::open(storePath(), &error);
        const bool opened = container && container->mainContext().fetchEntries().size() == 2;
        // The high-water mark of memory SQLite counted; it stays 0 only while SQLite keeps no
        // memory statistics.
        const sqlite3_int64 counted = sqlite3_memory_highwater(0);
        std::fprintf(stderr, "opened: %d; bytes counted: %lld\n", int(opened), static_cast<long long>(counted));
        std::fflush(stderr);
        // _Exit ends the child at once without running destructors, and the exit code carries the
        // result. The line printed before it lets the check below show the counts on failure.
        std::_Exit(opened && counted == 0 ? 0 : 1);
    };
    // The test passes only if the child exits with 0 and printed a fully opened store with zero
    // bytes counted.
    EXPECT_EXIT(openTwiceAndCount(), testing::ExitedWithCode(0), "opened: 1; bytes counted: 0");
}

} // namespace
