/*
 * Opens a transaction, or a savepoint inside one already running, and undoes it unless commit()
 * succeeds. rollback() clears m_active first, so the destructor does nothing after a commit or a
 * failed commit.
 */
#include "Transaction.h"

#include "db/DbConnection.h"

namespace {
// One name serves every level; ROLLBACK TO and RELEASE act on the most recent savepoint of that
// name.
const QString Savepoint = QStringLiteral("action");
} // namespace

Transaction::Transaction(DbConnection &connection) : m_connection(connection)
{
    if (!m_connection.isOpen())
        return;
    m_nested = m_connection.inTransaction();
    m_active = m_connection.execute(m_nested ? QStringLiteral("SAVEPOINT ") + Savepoint
                                             : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (!m_connection.execute(m_nested ? QStringLiteral("RELEASE ") + Savepoint : QStringLiteral("COMMIT"))) {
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
    if (!m_connection.inTransaction())
        return;
    if (m_nested) {
        // ROLLBACK TO keeps the savepoint open, so it is released too.
        m_connection.execute(QStringLiteral("ROLLBACK TO ") + Savepoint);
        m_connection.execute(QStringLiteral("RELEASE ") + Savepoint);
    } else {
        m_connection.execute(QStringLiteral("ROLLBACK"));
    }
}
