#pragma once

// One prepared SQLite statement (RAII). Values are always bound, never spliced into SQL.
// Failures are thrown as StoreError naming the operation given at preparation.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *database, const char *sql, QString operation);
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    ~SqliteStatement();

    // Parameters are numbered from 1, as in SQL.
    void bind(int index, const QString &text);
    void bind(int index, qint64 value);
    void bind(int index, bool value);
    void bind(int index, const std::optional<qint64> &value);
    // A date as milliseconds since 1970 UTC; an invalid date is NULL.
    void bind(int index, const QDateTime &date);
    void bind(int index, const std::optional<QDateTime> &date);
    void bindBlob(int index, const QByteArray &bytes);
    // Binds the bytes without copying them: they must stay unchanged and alive until the
    // statement has run (run() or reset()). For large values such as photographs.
    void bindBlobInPlace(int index, const QByteArray &bytes);
    void bindNull(int index);

    // Runs one step: true while a row is available, false when done.
    bool step();
    // Runs the statement to completion (for statements that return no rows).
    void run();
    // Makes the statement ready to run again and clears its parameters.
    void reset();

    // Columns are numbered from 0.
    bool isNull(int column) const;
    QString text(int column) const;
    // The UTF-8 bytes of a text column, valid until the next step or reset.
    std::string_view textBytes(int column) const;
    qint64 integer(int column) const;
    std::optional<qint64> optionalInteger(int column) const;
    bool boolean(int column) const { return integer(column) != 0; }
    QDateTime date(int column) const;
    std::optional<QDateTime> optionalDate(int column) const;
    QByteArray blob(int column) const;
    // The bytes of a blob column in place, valid until the next step or reset.
    std::string_view blobBytes(int column) const;

private:
    void check(int result) const;

    sqlite3 *m_database;
    sqlite3_stmt *m_statement = nullptr;
    QString m_operation;
    // The UTF-8 of each bound text, by parameter, kept until the next reset so that SQLite reads
    // it in place instead of taking a copy of its own.
    std::vector<QByteArray> m_boundTexts;
};
