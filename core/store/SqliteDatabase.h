#pragma once

// One SQLite connection (RAII), opened with extended result codes. Failures are thrown as
// StoreError; the store catches them at its public boundary and returns them as values.

#include <QString>
#include <memory>

struct sqlite3;

class SqliteDatabase
{
public:
    enum class Mode { readOnly, readWrite, readWriteCreate };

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

    // Whether a StoreTransaction is open on this connection.
    bool inTransaction() const { return m_inTransaction; }

private:
    friend class StoreTransaction;

    sqlite3 *m_handle = nullptr;
    bool m_inTransaction = false;
};
