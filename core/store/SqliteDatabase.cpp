/*
 * Wraps one SQLite connection. The constructor maps Mode to open flags, opens the file through
 * StoreVfs, then turns on extended codes, the busy wait and foreign keys, and closes the handle
 * again if any of these steps fails. execute and queryText turn SQLite failures into StoreError
 * carrying the connection's extended code. queryTextWithoutWaiting drops the busy wait for one
 * query, and a scope guard puts it back even when the query throws.
 */
#include "store/SqliteDatabase.h"

#include <QScopeGuard>
#include <QUrl>
#include <sqlite3.h>

#include "store/SqliteStatement.h"
#include "store/StoreError.h"
#include "store/StoreVfs.h"

SqliteDatabase::SqliteDatabase(const QString &path, Mode mode)
{
    const QString operation = QStringLiteral("opening the database");
    // Each connection is used by one thread at a time (a check's connection is handed to its
    // thread and used only there), so SQLite need not lock it around every call.
    int flags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::readOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::immutable: flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI; break;
    case Mode::readWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::readWriteCreate: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    // The immutable flag can only be given as a URI parameter, so the local path is encoded as a
    // file: URL; every other mode passes the plain path.
    const QByteArray name = mode == Mode::immutable
                                ? QUrl::fromLocalFile(path).toEncoded() + QByteArrayLiteral("?immutable=1")
                                : path.toUtf8();
    const int result = sqlite3_open_v2(name.constData(), &m_handle, flags, StoreVfs::name());
    if (result != SQLITE_OK) {
        // sqlite3_open_v2 can leave a handle even when it fails, so its message and extended code
        // are read before it is closed; sqlite3_errstr serves when no handle was made.
        const QString message = m_handle ? QString::fromUtf8(sqlite3_errmsg(m_handle))
                                         : QString::fromUtf8(sqlite3_errstr(result));
        const int code = m_handle ? sqlite3_extended_errcode(m_handle) : result;
        sqlite3_close_v2(m_handle);
        m_handle = nullptr;
        throw StoreError::fromSqlite(code, operation, message);
    }
    sqlite3_extended_result_codes(m_handle, 1);
    sqlite3_busy_timeout(m_handle, busyTimeoutMilliseconds);
    // Every connection enforces the links between rows (and their cascades).
    try {
        execute("PRAGMA foreign_keys = ON", operation);
    } catch (...) {
        sqlite3_close_v2(m_handle);
        throw;
    }
}

SqliteDatabase::~SqliteDatabase()
{
    // Every statement is finalized by its owner before the connection goes.
    sqlite3_close_v2(m_handle);
}

void SqliteDatabase::execute(const char *sql, const QString &operation)
{
    char *message = nullptr;
    if (sqlite3_exec(m_handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text =
            message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(m_handle));
        sqlite3_free(message);
        throw StoreError::fromSqlite(sqlite3_extended_errcode(m_handle), operation, text);
    }
}

QString SqliteDatabase::queryTextWithoutWaiting(const char *sql, const QString &operation)
{
    // A zero timeout makes a locked file fail at once as busy instead of waiting.
    sqlite3_busy_timeout(m_handle, 0);
    const auto restore = qScopeGuard([this] { sqlite3_busy_timeout(m_handle, busyTimeoutMilliseconds); });
    return queryText(sql, operation);
}

QString SqliteDatabase::queryText(const char *sql, const QString &operation)
{
    SqliteStatement statement(m_handle, sql, operation);
    return statement.step() ? statement.text(0) : QString();
}
