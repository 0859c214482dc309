#include "Transaction.h"

#include "store/DbConnection.h"

Transaction::Transaction(DbConnection &connection) : m_connection(connection)
{
    m_active = m_connection.isOpen() && m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_connection.execute(QStringLiteral("COMMIT"))) {
        rollback();
        return false;
    }
    m_active = false;
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // After a full disk or an I/O error the engine may have rolled back already.
    if (m_connection.inTransaction())
        m_connection.execute(QStringLiteral("ROLLBACK"));
}
