#include "BookDatabase.h"

#include "app/LedgerApp.h"
#include "store/BookSchema.h"
#include "store/PasswordHash.h"

BookDatabase::BookDatabase(LedgerApp &app)
    : m_app(app)
{
    m_main.bind(&m_connection);
    m_pick.bind(&m_connection);
}

bool BookDatabase::ensureOpen()
{
    if (m_connection.isOpen())
        return true;
    if (m_closedForExit)
        return false;
    // A book that failed to open is tried again, and the failure told again, at every action of
    // the user: saving into it must never fail without a word.
    if (!m_connection.open(m_app.bookPath))
        return false;
    ensureIndexes();
    return true;
}

bool BookDatabase::reopen()
{
    close();
    return ensureOpen();
}

void BookDatabase::close()
{
    m_main.close();
    m_pick.close();
    m_connection.close();
}

void BookDatabase::closeForExit()
{
    m_closedForExit = true;
    close();
}

void BookDatabase::ensureIndexes()
{
    if (!m_connection.hasTable(QStringLiteral("home_sz")))
        return;
    // A read-only book still opens; its indexes simply stay missing.
    m_connection.setReportErrors(false);
    for (const QString &statement : BookSchema::indexStatements())
        m_connection.execute(statement);
    m_connection.setReportErrors(true);
}

bool BookDatabase::readHeader()
{
    if (!ensureOpen())
        return false;
    m_main.bind(&m_connection);
    if (!m_main.open(QStringLiteral("home_zbname"), Recordset::Source::Table))
        return false;
    m_app.bookName = m_main.readText(QStringLiteral("name"));
    m_app.bookPassword = m_main.readText(QStringLiteral("pass"));
    m_main.close();
    return true;
}

bool BookDatabase::passwordOpensBook(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    const QString stored = m_app.bookPassword;
    if (stored == m_verifiedStored && typed == m_verifiedEntered)
        return true;
    if (!PasswordHash::matches(stored, typed))
        return false;
    m_verifiedStored = stored;
    m_verifiedEntered = typed;
    if (!PasswordHash::isHash(stored))
        upgradeClearPassword(typed);
    return true;
}

void BookDatabase::upgradeClearPassword(const QString &typed)
{
    const QString hashed = PasswordHash::hash(typed);
    if (!m_pick.open(QStringLiteral("home_zbname"), Recordset::Source::Table))
        return;
    m_pick.writeText(QStringLiteral("pass"), hashed);
    if (m_pick.update()) {
        m_app.bookPassword = hashed;
        m_verifiedStored = hashed;
    }
    m_pick.close();
}

void BookDatabase::bindCursor(Recordset &cursor)
{
    ensureOpen();
    cursor.bind(&m_connection);
}
