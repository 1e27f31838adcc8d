/*
 * Pairs BEGIN IMMEDIATE with COMMIT or ROLLBACK on one SqliteDatabase, and uses its
 * m_inTransaction flag to refuse a second open transaction.
 */
#include "store/StoreTransaction.h"

#include <sqlite3.h>

#include "store/SqliteDatabase.h"
#include "store/StoreError.h"

StoreTransaction::StoreTransaction(SqliteDatabase &database, QString operation)
    : m_database(database), m_operation(std::move(operation))
{
    // The check comes before BEGIN, so a refused attempt leaves the open transaction untouched.
    if (m_database.m_inTransaction)
        throw StoreError(StoreError::Kind::other, m_operation,
                         QStringLiteral("a transaction is already open on this connection"));
    m_database.execute("BEGIN IMMEDIATE", m_operation);
    // The flag is set only after BEGIN succeeds; if it throws, no destructor runs and the flag
    // stays false.
    m_database.m_inTransaction = true;
}

StoreTransaction::~StoreTransaction()
{
    if (m_finished)
        return;
    // A failed statement may already have ended the transaction; ROLLBACK is then harmless.
    if (!sqlite3_get_autocommit(m_database.handle()))
        sqlite3_exec(m_database.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    m_database.m_inTransaction = false;
}

void StoreTransaction::commit()
{
    // If COMMIT throws, m_finished stays false, so the destructor rolls back and clears the flag.
    m_database.execute("COMMIT", m_operation);
    m_finished = true;
    m_database.m_inTransaction = false;
}
