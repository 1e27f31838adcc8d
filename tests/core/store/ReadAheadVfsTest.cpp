#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/store/StoreTestSupport.h"
#include "store/SqliteDatabase.h"

using namespace Qt::Literals::StringLiterals;

// Read-only connections read the database file in blocks: what they read must be the file's
// bytes, in every pattern SQLite reads, and each transaction must see what others committed
// before it.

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

class ReadAheadVfsTest : public ::testing::Test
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

TEST_F(ReadAheadVfsTest, ReadsTheFilesBytesInEveryPatternAndChecksIt)
{
    for (const char *journalMode : {"PRAGMA journal_mode = DELETE", "PRAGMA journal_mode = WAL"}) {
        SCOPED_TRACE(journalMode);
        const auto probe = filled(journalMode);
        SqliteDatabase reader(path, SqliteDatabase::Mode::readOnly);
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

TEST_F(ReadAheadVfsTest, EachTransactionSeesWhatOthersCommittedBeforeIt)
{
    for (const char *journalMode : {"PRAGMA journal_mode = DELETE", "PRAGMA journal_mode = WAL"}) {
        SCOPED_TRACE(journalMode);
        const auto writer = filled(journalMode);
        SqliteDatabase reader(path, SqliteDatabase::Mode::readOnly);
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
