/*
 * Tests the transaction guard over a database connection and how failed statements become typed
 * store errors. Each test opens its own database in a temporary folder, so nothing is shared. The
 * first test checks that a guard rolls back on scope exit unless committed, and that beginning
 * inside an open transaction throws. The second runs failing statements and checks the error kind
 * and the last sentence of the description.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "store/SqliteDatabase.h"
#include "store/StoreError.h"
#include "store/StoreTransaction.h"

using namespace Qt::Literals::StringLiterals;

namespace {

TEST(StoreTransaction, RollsBackUnlessCommittedAndRefusesANestedBegin)
{
    QTemporaryDir folder;
    SqliteDatabase database(folder.filePath(u"t.sqlite"_s), SqliteDatabase::Mode::readWriteCreate);
    database.execute("CREATE TABLE t (v INTEGER)", u"test"_s);
    {
        StoreTransaction transaction(database, u"test"_s);
        database.execute("INSERT INTO t VALUES (1)", u"test"_s);
        // A second guard on a connection already in a transaction throws a StoreError, and the
        // outer transaction is still open afterwards, so the failed begin did not end it.
        EXPECT_THROW(StoreTransaction(database, u"nested"_s), StoreError);
        EXPECT_TRUE(database.inTransaction());
    }
    // Leaving the scope without commit rolls back, so the inserted row is gone and the count is 0.
    EXPECT_FALSE(database.inTransaction());
    EXPECT_EQ(database.queryText("SELECT count(*) FROM t", u"test"_s), u"0"_s);
    {
        StoreTransaction transaction(database, u"test"_s);
        database.execute("INSERT INTO t VALUES (2)", u"test"_s);
        // Only commit keeps the insert; the count afterwards is 1, just this row, since the first
        // was rolled back.
        transaction.commit();
    }
    EXPECT_EQ(database.queryText("SELECT count(*) FROM t", u"test"_s), u"1"_s);
}

TEST(StoreTransaction, SqliteFailuresBecomeTypedErrorsNamingTheOperation)
{
    QTemporaryDir folder;
    SqliteDatabase database(folder.filePath(u"t.sqlite"_s), SqliteDatabase::Mode::readWriteCreate);
    database.execute("CREATE TABLE t (v TEXT NOT NULL UNIQUE)", u"test"_s);
    database.execute("INSERT INTO t VALUES ('a')", u"test"_s);
    // Each statement runs against a one-row table whose column is unique and non-null, paired with
    // the kind its failure must map to. A repeated 'a' breaks UNIQUE, NULL breaks NOT NULL, and a
    // query on a missing table falls into other.
    const struct {
        const char *sql;
        StoreError::Kind kind;
    } cases[] = {
        {"INSERT INTO t VALUES ('a')", StoreError::Kind::uniqueConstraint},
        {"INSERT INTO t VALUES (NULL)", StoreError::Kind::notNull},
        {"SELECT nonsense FROM nowhere", StoreError::Kind::other},
    };
    for (const auto &c : cases) {
        try {
            database.execute(c.sql, u"adding a value"_s);
            // Reaching this line means execute did not throw for a statement that has to fail.
            ADD_FAILURE() << c.sql;
        } catch (const StoreError &error) {
            EXPECT_EQ(error.kind(), c.kind) << c.sql;
            // The description must end with a sentence built from the operation text passed to
            // execute.
            EXPECT_TRUE(error.description().endsWith(u"Velorine was adding a value."_s))
                << error.description().toStdString();
        }
    }
}

} // namespace
