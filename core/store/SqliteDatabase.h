#pragma once

// One SQLite connection (RAII), opened with extended result codes. Failures are thrown as
// StoreError; the store catches them at its public boundary and returns them as values.

#include <QString>
#include <memory>

struct sqlite3;

class SqliteDatabase
{
public:
    // Every connection goes through StoreVfs: read-only ones read the database file ahead (they
    // serve checks of the whole file); others can have their writes combined.
    // `immutable` reads a file that nobody writes while it is open (a store opened read-only
    // whose write-ahead log holds nothing), without locking it and without creating the log's
    // files beside it: on a read-only disk they cannot be created, on a full one they must not.
    enum class Mode { readOnly, immutable, readWrite, readWriteCreate };

    // Opens the file, with foreign keys enforced; only readWriteCreate creates a missing file.
    SqliteDatabase(const QString &path, Mode mode);
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;
    ~SqliteDatabase();

    sqlite3 *handle() const { return m_handle; }

    // Runs SQL that takes no parameters and returns no rows (schema, pragmas).
    void execute(const char *sql, const QString &operation);
    // The first column of the first row of a query without parameters; empty when no row.
    QString queryText(const char *sql, const QString &operation);
    // As queryText(), failing at once instead of waiting while another connection holds a lock
    // that the query needs.
    QString queryTextWithoutWaiting(const char *sql, const QString &operation);

    // Whether a StoreTransaction is open on this connection.
    bool inTransaction() const { return m_inTransaction; }

private:
    friend class StoreTransaction;

    // How long a statement waits for another connection's lock before it fails.
    static constexpr int busyTimeoutMilliseconds = 5000;

    sqlite3 *m_handle = nullptr;
    bool m_inTransaction = false;
};
