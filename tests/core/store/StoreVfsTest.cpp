#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "core/store/StoreTestSupport.h"
#include "store/SqliteDatabase.h"
#include "store/StoreVfs.h"

using namespace Qt::Literals::StringLiterals;

// Read-only connections read the database file in blocks: what they read must be the file's
// bytes, in every pattern SQLite reads, and each transaction must see what others committed
// before it. A connection that has its writes combined must leave the file byte for byte as
// SQLite wrote it, committed or rolled back, and read back what it wrote.

namespace {

const QString operation = u"reading"_s;

// Every row of a query's first column, as bytes.
QList<QByteArray> rows(sqlite3 *handle, const char *sql)
{
    QList<QByteArray> result;
    sqlite3_stmt *statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        result.append(QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                                 sqlite3_column_bytes(statement, 0)));
    sqlite3_finalize(statement);
    return result;
}

// The same query through the layer and through SQLite's own file layer.
void expectSameRows(SqliteDatabase &reader, const QString &path, const char *sql)
{
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QList<QByteArray> expected = rows(plain, sql);
    sqlite3_close(plain);
    EXPECT_FALSE(expected.isEmpty()) << sql;
    EXPECT_TRUE(rows(reader.handle(), sql) == expected) << sql;
}

class StoreVfsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path = folder.filePath(u"blobs.db"_s);

    // A new file in the journal mode given, through a plain connection: rows of random bytes from
    // a few bytes to well over a block, written in an order that scatters each b-tree over the
    // file.
    std::unique_ptr<SqlProbe> filled(const char *journalMode)
    {
        QFile::remove(path);
        QFile::remove(path + u"-wal"_s);
        // An empty file is an empty database.
        QFile(path).open(QIODevice::WriteOnly);
        auto probe = std::make_unique<SqlProbe>(path);
        probe->text(journalMode);
        probe->execute("CREATE TABLE blob (id INTEGER PRIMARY KEY, bytes BLOB NOT NULL)");
        probe->execute("CREATE TABLE other (id INTEGER PRIMARY KEY, text TEXT NOT NULL)");
        probe->execute("CREATE INDEX other_text ON other(text)");
        probe->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60) "
                       "INSERT INTO blob SELECT i, randomblob((i * 7919) % 600000 + 1) FROM n");
        probe->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                       "INSERT INTO other SELECT i, hex(randomblob(40)) FROM n");
        probe->execute("DELETE FROM blob WHERE id % 3 = 0");
        probe->execute("WITH RECURSIVE n(i) AS (SELECT 200 UNION ALL SELECT i + 1 FROM n WHERE i < 230) "
                       "INSERT INTO blob SELECT i, randomblob((i - 199) * 9000) FROM n");
        return probe;
    }
};

} // namespace

// Pages are read into SQLite's cache, or lent to it in place from the blocks when it asks for
// them that way.
const char *const pageModes[] = {"PRAGMA mmap_size = 0", "PRAGMA mmap_size = 4611686018427387904"};

TEST_F(StoreVfsTest, ReadsTheFilesBytesInEveryPatternAndChecksIt)
{
    for (const char *journalMode : {"PRAGMA journal_mode = DELETE", "PRAGMA journal_mode = WAL"})
    for (const char *pageMode : pageModes) {
        SCOPED_TRACE(journalMode);
        SCOPED_TRACE(pageMode);
        const auto probe = filled(journalMode);
        SqliteDatabase reader(path, SqliteDatabase::Mode::readOnly);
        reader.execute(pageMode, operation);
        // A scan in b-tree order, single rows from the end backwards, an index walk, and the
        // checks, which visit every page.
        expectSameRows(reader, path, "SELECT bytes FROM blob");
        for (const char *sql :
             {"SELECT bytes FROM blob WHERE id = 230", "SELECT bytes FROM blob WHERE id = 211",
              "SELECT bytes FROM blob WHERE id = 58", "SELECT bytes FROM blob WHERE id = 1"})
            expectSameRows(reader, path, sql);
        expectSameRows(reader, path, "SELECT text FROM other ORDER BY text");
        EXPECT_EQ(reader.queryText("PRAGMA quick_check", operation), u"ok"_s);
        EXPECT_EQ(reader.queryText("PRAGMA integrity_check", operation), u"ok"_s);
    }
}

TEST_F(StoreVfsTest, EachTransactionSeesWhatOthersCommittedBeforeIt)
{
    for (const char *journalMode : {"PRAGMA journal_mode = DELETE", "PRAGMA journal_mode = WAL"})
    for (const char *pageMode : pageModes) {
        SCOPED_TRACE(journalMode);
        SCOPED_TRACE(pageMode);
        const auto writer = filled(journalMode);
        SqliteDatabase reader(path, SqliteDatabase::Mode::readOnly);
        reader.execute(pageMode, operation);
        const char *sql = "SELECT hex(bytes) FROM blob WHERE id = 58";
        const QString before = writer->text(sql);
        EXPECT_TRUE(reader.queryText(sql, operation) == before);
        // The same pages rewritten, and in WAL mode copied back into the file itself.
        writer->execute("UPDATE blob SET bytes = randomblob(length(bytes)) WHERE id = 58");
        writer->text("PRAGMA wal_checkpoint(TRUNCATE)");
        const QString after = writer->text(sql);
        EXPECT_TRUE(after != before);
        EXPECT_TRUE(reader.queryText(sql, operation) == after);
    }
}

// Pages lent in place keep their block as it is until SQLite gives them back: with more
// statements open, each holding a page somewhere else in the file, than the layer keeps blocks,
// every statement still reads the file's bytes.
TEST_F(StoreVfsTest, PagesLentInPlaceStayWhileHeldWhenEveryBlockIsHeld)
{
    const auto probe = filled("PRAGMA journal_mode = WAL");
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const QList<QByteArray> expected = rows(plain, "SELECT bytes FROM blob ORDER BY id");
    sqlite3_close(plain);
    ASSERT_GT(expected.size(), 2 * StoreVfs::blockCount);

    SqliteDatabase reader(path, SqliteDatabase::Mode::readOnly);
    reader.execute(pageModes[1], operation);
    reader.execute("BEGIN", operation);
    // One statement per row from the last, each stepped once and left on its row (its cursor
    // holds the row's pages), then each stepped on to the end in turn.
    std::vector<sqlite3_stmt *> statements;
    std::vector<QList<QByteArray>> read;
    for (qsizetype first = 0; first < expected.size(); first += expected.size() / (2 * StoreVfs::blockCount)) {
        sqlite3_stmt *statement = nullptr;
        const QByteArray sql = "SELECT bytes FROM blob ORDER BY id LIMIT -1 OFFSET " + QByteArray::number(first);
        ASSERT_EQ(sqlite3_prepare_v2(reader.handle(), sql.constData(), -1, &statement, nullptr), SQLITE_OK);
        statements.push_back(statement);
        read.emplace_back();
    }
    // A statement stepped again after its last row would start over.
    std::vector<bool> finished(statements.size(), false);
    bool stepped = true;
    while (stepped) {
        stepped = false;
        for (std::size_t index = 0; index < statements.size(); ++index) {
            if (finished[index] || sqlite3_step(statements[index]) != SQLITE_ROW) {
                finished[index] = true;
                continue;
            }
            read[index].append(QByteArray(static_cast<const char *>(sqlite3_column_blob(statements[index], 0)),
                                          sqlite3_column_bytes(statements[index], 0)));
            stepped = true;
        }
    }
    qsizetype first = 0;
    for (std::size_t index = 0; index < statements.size(); ++index) {
        sqlite3_finalize(statements[index]);
        EXPECT_TRUE(read[index] == expected.mid(first)) << "from row " << first;
        first += expected.size() / (2 * StoreVfs::blockCount);
    }
    reader.execute("COMMIT", operation);
    EXPECT_EQ(reader.queryText("PRAGMA quick_check", operation), u"ok"_s);
}

namespace {

// The same writes, through a connection of the store (its writes combined when asked) or a plain
// one: large values over chains of pages, an index filled out of file order, a page cache small
// enough that pages are written out and read back inside each transaction, a transaction rolled
// back, and a read of everything before each commit.
QByteArray writeTheSameThings(const QString &path, const char *synchronous, bool throughTheStore,
                              bool combine)
{
    QFile::remove(path);
    QFile(path).open(QIODevice::WriteOnly);
    std::unique_ptr<SqliteDatabase> store;
    sqlite3 *handle = nullptr;
    if (throughTheStore) {
        store = std::make_unique<SqliteDatabase>(path, SqliteDatabase::Mode::readWrite);
        handle = store->handle();
    } else {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
    }
    const auto run = [handle](const char *sql) {
        char *message = nullptr;
        EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &message), SQLITE_OK)
            << (message ? message : "");
        sqlite3_free(message);
    };
    run("PRAGMA journal_mode = DELETE");
    run(synchronous);
    run("PRAGMA cache_size = 8");
    if (combine) {
        EXPECT_TRUE(StoreVfs::combineWrites(handle, true));
    }
    run("CREATE TABLE blob (id INTEGER PRIMARY KEY, bytes TEXT NOT NULL, key TEXT NOT NULL)");
    run("CREATE INDEX blob_key ON blob(key)");
    const char *fill = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                       "INSERT INTO blob SELECT i, replace(hex(zeroblob((i * 7919) % 30000 + 1)), '00', "
                       "char(65 + i % 26)), printf('%08d', (i * 7919) % 10007) FROM n";
    run("BEGIN");
    run(fill);
    QByteArray read;
    for (const QByteArray &row :
         rows(handle, "SELECT sum(length(bytes)) || ' ' || group_concat(key) FROM blob"))
        read += row;
    run("COMMIT");
    run("BEGIN");
    run("UPDATE blob SET bytes = bytes || bytes WHERE id % 3 = 0");
    run("DELETE FROM blob WHERE id % 5 = 0");
    run("ROLLBACK");
    run("BEGIN");
    run("DELETE FROM blob WHERE id % 7 = 0");
    run("UPDATE blob SET bytes = substr(bytes, 1, 100) WHERE id % 4 = 0");
    for (const QByteArray &row :
         rows(handle, "SELECT sum(length(bytes)) || ' ' || group_concat(key) FROM blob"))
        read += row;
    run("COMMIT");
    if (combine) {
        EXPECT_TRUE(StoreVfs::combineWrites(handle, false));
    }
    if (!throughTheStore)
        sqlite3_close(handle);
    return read;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(StoreVfs, CombinedWritesLeaveTheFileByteForByteAsWrittenOneByOne)
{
    QTemporaryDir folder;
    const QString combined = folder.filePath(u"combined.db"_s);
    const QString plain = folder.filePath(u"plain.db"_s);
    for (const char *synchronous : {"PRAGMA synchronous = OFF", "PRAGMA synchronous = FULL"}) {
        SCOPED_TRACE(synchronous);
        const QByteArray expected = writeTheSameThings(plain, synchronous, false, false);
        EXPECT_EQ(writeTheSameThings(combined, synchronous, true, true), expected);
        EXPECT_TRUE(fileBytes(combined) == fileBytes(plain));
        SqliteDatabase reader(combined, SqliteDatabase::Mode::readOnly);
        EXPECT_EQ(reader.queryText("PRAGMA integrity_check", operation), u"ok"_s);
    }
}

TEST(StoreVfs, EachCommitReachesTheFileWhileWritesStayCombined)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"open.db"_s);
    QFile(path).open(QIODevice::WriteOnly);
    SqliteDatabase writer(path, SqliteDatabase::Mode::readWrite);
    writer.execute("PRAGMA journal_mode = DELETE", operation);
    writer.execute("PRAGMA synchronous = OFF", operation);
    ASSERT_TRUE(StoreVfs::combineWrites(writer.handle(), true));
    writer.execute("CREATE TABLE value (id INTEGER PRIMARY KEY, text TEXT NOT NULL)", operation);
    for (int round = 1; round <= 3; ++round) {
        writer.execute(
            ("INSERT INTO value (text) VALUES (hex(zeroblob(" + std::to_string(round * 5000) + ")))").c_str(),
            operation);
        // Another program sees each commit while the writer still combines.
        SqlProbe other(path);
        EXPECT_EQ(other.text("SELECT count(*) || ' ' || sum(length(text)) FROM value"),
                  u"%1 %2"_s.arg(round).arg(round * (round + 1) / 2 * 10000));
    }
    // Files of other layers know nothing of combining.
    sqlite3 *plain = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &plain, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_FALSE(StoreVfs::combineWrites(plain, true));
    sqlite3_close(plain);
}

namespace {

// The database file and its rollback journal as they are on disk at the moment a transaction
// would commit, copied under other names.
struct FilesBeforeCommit {
    QString path;
    QString copy;
    bool copied = false;
};

const char *const everyRow = "SELECT group_concat(id || ':' || hex(bytes), ' ') FROM blob";

// A short stand-in for megabytes of text, so that a failure prints a line.
QString digest(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

int copyBeforeCommit(void *context)
{
    auto *files = static_cast<FilesBeforeCommit *>(context);
    files->copied = QFile::exists(files->path + u"-journal"_s)
                    && QFile::copy(files->path + u"-journal"_s, files->copy + u"-journal"_s)
                    && QFile::copy(files->path, files->copy);
    return 0;
}

} // namespace

// A transaction that replaces a file's contents with a cache far too small for them writes pages
// into the file long before it commits, each time after the journal that keeps their earlier
// bytes. With that journal's writes gathered too, the file on disk at any of those moments, left
// by a program that stopped there, still goes back to its last commit, with and without syncs.
TEST(StoreVfs, AFileStoppedBeforeItsCommitGoesBackToTheLastOneWhileItsJournalIsCombined)
{
    for (const char *synchronous : {"PRAGMA synchronous = OFF", "PRAGMA synchronous = FULL"}) {
        SCOPED_TRACE(synchronous);
        QTemporaryDir folder;
        FilesBeforeCommit files{folder.filePath(u"store.db"_s), folder.filePath(u"stopped.db"_s)};
        QFile(files.path).open(QIODevice::WriteOnly);
        QString committed;
        {
            SqliteDatabase writer(files.path, SqliteDatabase::Mode::readWrite);
            writer.execute("PRAGMA journal_mode = DELETE", operation);
            writer.execute(synchronous, operation);
            writer.execute("PRAGMA cache_size = 8", operation);
            writer.execute("CREATE TABLE blob (id INTEGER PRIMARY KEY, bytes BLOB NOT NULL)", operation);
            writer.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                           "INSERT INTO blob SELECT i, randomblob(20000 + i * 997) FROM n",
                           operation);
            committed = digest(writer.queryText(everyRow, operation));
            ASSERT_TRUE(StoreVfs::combineWrites(writer.handle(), true));
            sqlite3_commit_hook(writer.handle(), copyBeforeCommit, &files);
            // Every page is kept in the journal and written anew; the photographs' pages of a
            // restore are freed and taken again within its transaction in the same way.
            writer.execute("BEGIN", operation);
            writer.execute("DELETE FROM blob", operation);
            writer.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                           "INSERT INTO blob SELECT i, randomblob(20000 + i * 991) FROM n",
                           operation);
            writer.execute("COMMIT", operation);
            sqlite3_commit_hook(writer.handle(), nullptr, nullptr);
            EXPECT_TRUE(StoreVfs::combineWrites(writer.handle(), false));
        }
        ASSERT_TRUE(files.copied);
        SqlProbe stopped(files.copy);
        EXPECT_EQ(digest(stopped.text(everyRow)), committed);
        EXPECT_EQ(stopped.text("PRAGMA integrity_check"), u"ok"_s);
    }
}
