/*
 * Builds StoreError values and turns them into the sentence the user sees. fromSqlite sorts a
 * SQLite extended result code into a Kind: first by the exact constraint codes, then by the
 * primary code in its low byte. description picks a sentence for the kind and fills in the detail.
 * It ends that sentence with endedSentence, then adds the operation as a second sentence.
 */
#include "store/StoreError.h"

#include <sqlite3.h>

namespace {

// The text as a sentence that ends: a detail taken from the database (or a list of its problems)
// seldom ends with a full stop of its own, and the operation's sentence follows it.
QString endedSentence(QString text)
{
    // Trailing whitespace goes first so the check sees the last visible character; text of only
    // whitespace becomes empty and is returned without a full stop.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (text.isEmpty())
        return text;
    const QChar last = text.back();
    // An ellipsis also counts as an ending, so "disk I/O error  " becomes "disk I/O error." while
    // "Done!" stays as it is.
    if (last != u'.' && last != u'!' && last != u'?' && last != QChar(0x2026))
        text += u'.';
    return text;
}

} // namespace

StoreError::StoreError(Kind kind, QString operation, QString detail, int sqliteCode)
    : m_kind(kind), m_operation(std::move(operation)), m_detail(std::move(detail)), m_sqliteCode(sqliteCode)
{
}

StoreError StoreError::fromSqlite(int extendedCode, const QString &operation, const QString &message)
{
    Kind kind = Kind::other;
    // The constraint kinds differ only in their extended code, so those are matched exactly; any
    // other constraint, such as SQLITE_CONSTRAINT_CHECK, falls through and ends as other.
    switch (extendedCode) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: kind = Kind::uniqueConstraint; break;
    case SQLITE_CONSTRAINT_FOREIGNKEY: kind = Kind::foreignKey; break;
    case SQLITE_CONSTRAINT_NOTNULL: kind = Kind::notNull; break;
    default:
        // The low 8 bits hold the primary result code, so SQLITE_IOERR_SHORT_READ maps to io and
        // SQLITE_BUSY_SNAPSHOT to busy.
        switch (extendedCode & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: kind = Kind::busy; break;
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_PERM: kind = Kind::io; break;
        case SQLITE_CANTOPEN: kind = Kind::cannotOpen; break;
        case SQLITE_CORRUPT: kind = Kind::corrupt; break;
        case SQLITE_NOTADB: kind = Kind::notAStore; break;
        case SQLITE_FULL: kind = Kind::full; break;
        default: break;
        }
    }
    return StoreError(kind, operation, message, extendedCode);
}

QString StoreError::description() const
{
    QString sentence;
    switch (m_kind) {
    case Kind::cannotOpen:
        sentence = QStringLiteral("The database file could not be opened or created (%1).").arg(m_detail);
        break;
    case Kind::notAStore: sentence = QStringLiteral("The file is not a Velorine database."); break;
    case Kind::unsupportedVersion:
        sentence = QStringLiteral("The database has schema version %1, which this version of Velorine "
                                  "cannot read.")
                       .arg(m_detail);
        break;
    case Kind::integrityCheckFailed:
        sentence = QStringLiteral("The database failed its integrity check: %1").arg(m_detail);
        break;
    // The detail is the whole sentence here, so it must already name the identifier.
    case Kind::duplicateIdentifier: sentence = m_detail; break;
    case Kind::busy: sentence = QStringLiteral("The database is in use by another program."); break;
    case Kind::uniqueConstraint:
        sentence = QStringLiteral("A record would duplicate a value that must be unique (%1).").arg(m_detail);
        break;
    case Kind::foreignKey:
        sentence = QStringLiteral("A record refers to another record that is not in the database.");
        break;
    case Kind::notNull:
        sentence = QStringLiteral("A record is missing a required value (%1).").arg(m_detail);
        break;
    case Kind::io:
        sentence = QStringLiteral("The database file could not be read or written (%1).").arg(m_detail);
        break;
    case Kind::corrupt: sentence = QStringLiteral("The database file is damaged (%1).").arg(m_detail); break;
    case Kind::full:
        sentence = QStringLiteral("The disk is full, or the database has reached its size limit.");
        break;
    case Kind::countMismatch:
        sentence = QStringLiteral("The record counts in the database did not match the expected counts.");
        break;
    case Kind::readOnly:
        // With an empty detail this leaves a trailing space, which endedSentence trims.
        sentence = QStringLiteral("Velorine opened the records read-only, so no change can be saved. %1").arg(m_detail);
        break;
    case Kind::other: sentence = QStringLiteral("The database reported an error (%1).").arg(m_detail); break;
    }
    // Needed for the kinds whose sentence ends with the detail (integrity check, duplicate
    // identifier, read-only); the others already end with a full stop.
    sentence = endedSentence(sentence);
    if (m_operation.isEmpty())
        return sentence;
    // For example, busy while "saving the records" gives "The database is in use by another
    // program. Velorine was saving the records."
    return QStringLiteral("%1 Velorine was %2.").arg(sentence, m_operation);
}
