#pragma once

class DbConnection;

// Writes that belong together: begun on construction, kept only by commit(), rolled back when
// the guard goes out of scope without it.
class SqlTransaction
{
public:
    explicit SqlTransaction(const DbConnection &connection);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // False when the transaction could not begin (the connection tells why).
    bool isActive() const { return m_active; }
    bool commit();

private:
    const DbConnection &m_connection;
    bool m_active = false;
};
