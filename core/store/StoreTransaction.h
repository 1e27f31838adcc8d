#pragma once

// A write transaction on a connection (BEGIN IMMEDIATE) that rolls back unless commit() was
// called. Beginning a second transaction while one is open on the same connection is refused.

#include <QString>

class SqliteDatabase;

class StoreTransaction
{
public:
    // Throws StoreError when the transaction cannot begin or one is already open.
    StoreTransaction(SqliteDatabase &database, QString operation);
    StoreTransaction(const StoreTransaction &) = delete;
    StoreTransaction &operator=(const StoreTransaction &) = delete;
    // Rolls back when commit() was not reached.
    ~StoreTransaction();

    // Throws StoreError when the commit fails; the destructor then rolls back.
    void commit();

private:
    SqliteDatabase &m_database;
    QString m_operation;
    bool m_finished = false;
};
