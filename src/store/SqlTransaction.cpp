/*
 * Guards one write transaction: it runs BEGIN IMMEDIATE on construction, and the destructor rolls
 * back unless commit() succeeded first.
 */
#include "SqlTransaction.h"

#include "store/DbConnection.h"

#include <sqlite3.h>

SqlTransaction::SqlTransaction(const DbConnection &connection)
    : m_connection(connection)
{
    m_active = m_connection.execute(QStringLiteral("BEGIN IMMEDIATE"));
}

SqlTransaction::~SqlTransaction()
{
    // The engine may have ended the transaction itself after an I/O failure.
    if (m_active && m_connection.handle() && !sqlite3_get_autocommit(m_connection.handle()))
        m_connection.execute(QStringLiteral("ROLLBACK"));
}

bool SqlTransaction::commit()
{
    if (!m_active)
        return false;
    if (m_connection.execute(QStringLiteral("COMMIT"))) {
        m_active = false;
        return true;
    }
    // A failed COMMIT leaves m_active set, so the destructor still rolls back whatever the engine
    // kept open.
    return false;
}
