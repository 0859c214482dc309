#pragma once

class DbConnection;

// One user action as one transaction: begun at once (BEGIN IMMEDIATE, so a book held by another
// program is found before anything is written), committed only by commit(), and rolled back when
// it goes out of scope without that, so that either every write of the action is stored or none.
// Begun inside a transaction the caller already holds, it is a part of that one (a savepoint):
// undone alone when it is not committed, stored when the caller's is.
class Transaction
{
public:
    explicit Transaction(DbConnection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when the transaction could not begin (the engine has said why).
    bool isActive() const { return m_active; }
    bool commit();

private:
    void rollback();

    DbConnection &m_connection;
    bool m_active = false;
    bool m_nested = false;
};
