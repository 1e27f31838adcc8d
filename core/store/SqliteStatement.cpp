/*
 * Wraps one prepared SQLite statement: typed binds before stepping, typed column reads on each
 * row, and reset to run it again. It is prepared as persistent because it is kept and run many
 * times. A failing call throws StoreError with the connection's extended code, its message and the
 * operation named at construction. Text bound to a numbered parameter stays owned here until
 * reset, so SQLite reads it without copying.
 */
#include "store/SqliteStatement.h"

#include <sqlite3.h>

#include "store/StoreError.h"

SqliteStatement::SqliteStatement(sqlite3 *database, const char *sql, QString operation)
    : m_database(database), m_operation(std::move(operation))
{
    check(sqlite3_prepare_v3(m_database, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr));
    // There is one slot per parameter, and slot 0 stays unused because SQLite numbers parameters
    // from 1; three parameters give four slots.
    m_boundTexts.resize(size_t(sqlite3_bind_parameter_count(m_statement)) + 1);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::check(int result) const
{
    if (result == SQLITE_OK)
        return;
    throw StoreError::fromSqlite(sqlite3_extended_errcode(m_database), m_operation,
                                 QString::fromUtf8(sqlite3_errmsg(m_database)));
}

void SqliteStatement::bind(int index, const QString &text)
{
    // Qt encodes the text as UTF-8 itself: SQLite's own UTF-16 conversion would join an unpaired
    // surrogate with the character after it.
    QByteArray bytes = text.toUtf8();
    // An index outside the slots has nowhere to keep the bytes, so SQLite copies them instead; an
    // index SQLite does not know fails through check.
    if (index <= 0 || size_t(index) >= m_boundTexts.size()) {
        check(sqlite3_bind_text64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT, SQLITE_UTF8));
        return;
    }
    // The bytes stay in m_boundTexts until the next reset: SQLite reads them in place.
    check(sqlite3_bind_text64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC,
                              SQLITE_UTF8));
    // Moving keeps the same buffer, so the pointer just bound stays valid, and the previous bytes
    // of this index are freed only after SQLite holds the new pointer.
    m_boundTexts[size_t(index)] = std::move(bytes);
}

void SqliteStatement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_statement, index, value));
}

void SqliteStatement::bind(int index, bool value)
{
    check(sqlite3_bind_int(m_statement, index, value ? 1 : 0));
}

void SqliteStatement::bind(int index, const std::optional<qint64> &value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

void SqliteStatement::bind(int index, const QDateTime &date)
{
    if (date.isValid())
        bind(index, qint64(date.toMSecsSinceEpoch()));
    else
        bindNull(index);
}

void SqliteStatement::bind(int index, const std::optional<QDateTime> &date)
{
    if (date)
        bind(index, *date);
    else
        bindNull(index);
}

void SqliteStatement::bindBlob(int index, const QByteArray &bytes)
{
    // SQLite binds a null data pointer as NULL, and an empty array may have one; a zero-length
    // blob keeps the value an empty blob.
    if (bytes.isEmpty())
        check(sqlite3_bind_zeroblob(m_statement, index, 0));
    else
        check(sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_TRANSIENT));
}

void SqliteStatement::bindBlobInPlace(int index, const QByteArray &bytes)
{
    // Unlike bindBlob, nothing is copied: the caller must keep these bytes alive and unchanged
    // until the statement is reset.
    if (bytes.isEmpty())
        check(sqlite3_bind_zeroblob(m_statement, index, 0));
    else
        check(sqlite3_bind_blob64(m_statement, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                  SQLITE_STATIC));
}

void SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(m_statement, index));
}

bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    // The code and message are read before the reset, which could replace them; the reset lets the
    // statement run again after the failure.
    const int code = sqlite3_extended_errcode(m_database);
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_database));
    sqlite3_reset(m_statement);
    throw StoreError::fromSqlite(code, m_operation, message);
}

void SqliteStatement::run()
{
    // Steps past any rows, then resets, so the statement is ready for reuse and its held texts are
    // freed.
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // Bindings are cleared so that a parameter left unbound on the next run is NULL, and before
    // the held texts are freed, so SQLite never points at freed bytes.
    sqlite3_clear_bindings(m_statement);
    for (QByteArray &bytes : m_boundTexts)
        bytes.clear();
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

QString SqliteStatement::text(int column) const
{
    // The file holds UTF-8; Qt's decoder is faster than asking SQLite for UTF-16.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return QString();
    return QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column));
}

std::string_view SqliteStatement::textBytes(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!bytes)
        return {};
    // The view points into SQLite's buffer and stays valid only until the next step or reset.
    return {bytes, size_t(sqlite3_column_bytes(m_statement, column))};
}

qint64 SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

std::optional<qint64> SqliteStatement::optionalInteger(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return integer(column);
}

QDateTime SqliteStatement::date(int column) const
{
    if (isNull(column))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(integer(column), Qt::UTC);
}

std::optional<QDateTime> SqliteStatement::optionalDate(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return date(column);
}

std::string_view SqliteStatement::blobBytes(int column) const
{
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    if (!bytes)
        return {};
    return {bytes, size_t(sqlite3_column_bytes(m_statement, column))};
}

QByteArray SqliteStatement::blob(int column) const
{
    const void *bytes = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    // A NULL blob and an empty blob both read as an empty, non-null QByteArray.
    if (!bytes || size <= 0)
        return QByteArray("", 0);
    return QByteArray(static_cast<const char *>(bytes), size);
}
