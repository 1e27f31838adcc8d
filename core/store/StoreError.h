#pragma once

// A failure of the record store, as a value: what kind of failure, which operation failed, and
// the detail the database gave. description() is the sentence shown to the user.

#include <QString>

class StoreError
{
public:
    enum class Kind {
        cannotOpen,           // the file or its folder could not be opened or created
        notAStore,            // the file is not a Velorine database
        unsupportedVersion,   // a Velorine database of a schema version this build cannot read
        integrityCheckFailed, // the database failed its integrity check
        duplicateIdentifier,  // two records of one class share an id
        busy,                 // another connection holds the database
        uniqueConstraint,     // another uniqueness rule of the file was broken
        foreignKey,           // a row refers to a row that does not exist
        notNull,              // a required value was missing
        io,                   // reading or writing the file failed
        corrupt,              // the file is damaged
        full,                 // the disk or the database is full
        countMismatch,        // the counts checked before committing were refused
        readOnly,             // the store was opened read-only (the detail says why)
        other,                // any other database failure
    };

    // An unspecified failure; open() and similar calls fill it in.
    StoreError() = default;
    StoreError(Kind kind, QString operation, QString detail = {}, int sqliteCode = 0);

    // Maps a SQLite extended result code to the kind of failure.
    static StoreError fromSqlite(int extendedCode, const QString &operation, const QString &message);

    Kind kind() const { return m_kind; }
    // What the store was doing, e.g. "saving the records".
    const QString &operation() const { return m_operation; }
    // The database's own message, or the detail the kind needs (the identifier, the version).
    const QString &detail() const { return m_detail; }
    // The SQLite extended result code, 0 when the failure did not come from SQLite.
    int sqliteCode() const { return m_sqliteCode; }

    // The user-facing sentence, naming the problem and the operation.
    QString description() const;

private:
    Kind m_kind = Kind::other;
    QString m_operation;
    QString m_detail;
    int m_sqliteCode = 0;
};
