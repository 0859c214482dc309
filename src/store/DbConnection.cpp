#include "DbConnection.h"

#include "app/ProblemReport.h"
#include "store/AmountSum.h"
#include "store/EngineMessage.h"

#include <QFile>

#include <sqlite3.h>

namespace {
int busyTimeout = 5000;
} // namespace

void DbConnection::setBusyTimeout(int milliseconds)
{
    busyTimeout = milliseconds;
}

DbConnection::~DbConnection()
{
    close();
}

bool DbConnection::open(const QString &file, Access access)
{
    close();
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(file);
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(name.constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeout);
        if (!AmountSum::installIn(db))
            rc = sqlite3_errcode(db);
    }
    if (rc == SQLITE_OK) {
        // Reading the schema is what tells a damaged or foreign file from a database.
        rc = sqlite3_exec(db,
                          "SELECT count(*) FROM sqlite_master;"
                          "PRAGMA journal_mode=DELETE;"
                          "PRAGMA synchronous=FULL;",
                          nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        m_path = file;
        reportError(text, rc & 0xff);
        m_path.clear();
        return false;
    }
    m_db = db;
    m_path = file;
    return true;
}

void DbConnection::close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

SqlStatement DbConnection::prepare(const QString &sql) const
{
    return SqlStatement(m_db, sql);
}

bool DbConnection::execute(const QString &sql, const QVariantList &values) const
{
    SqlStatement statement = prepare(sql);
    if (statement.isValid() && statement.bindAll(values) && statement.run())
        return true;
    reportError(statement);
    return false;
}

qint64 DbConnection::lastInsertId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int DbConnection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

bool DbConnection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool DbConnection::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

bool DbConnection::hasTable(const QString &table) const
{
    SqlStatement statement = prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1"));
    statement.bind(1, table);
    return statement.next();
}

void DbConnection::reportError(const QString &text, int code) const
{
    m_lastError = text;
    m_lastErrorCode = code;
    if (!m_reportErrors)
        return;
    const QString message = EngineMessage::describe(code, text, m_path);
    if (m_damageHandler && meansDamage(code))
        m_damageHandler(m_path, message);
    else
        ProblemReport::tell(message);
}

bool DbConnection::meansDamage(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}
