/*
 * Opens or adopts one SQLite handle and sends every failure on it through reportError(), which
 * keeps the text and code and, unless reporting is off, calls the handler. open() and attach()
 * both run the set-up callback first. open() then reads the schema and sets the journal and sync
 * mode, closing the new handle on any failure. m_owned decides whether close() closes the handle
 * or only forgets it.
 */
#include "DbConnection.h"

#include <QFile>

#include <sqlite3.h>

#include <atomic>

namespace {

// Shared by every connection and read only when a file is opened, so a change applies to later
// openings; the value is in milliseconds.
std::atomic<int> busyTimeout = 5000;

int openFlags(DbConnection::Access access)
{
    switch (access) {
    case DbConnection::Access::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case DbConnection::Access::Create:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case DbConnection::Access::ReadWrite:
        break;
    }
    // ReadWrite asks for writing only; SQLite itself falls back to read-only when the file cannot
    // be written.
    return SQLITE_OPEN_READWRITE;
}

const char *settings(DbConnection::Journal journal)
{
    return journal == DbConnection::Journal::Wal ? "SELECT count(*) FROM sqlite_master;"
                                                   "PRAGMA journal_mode=WAL;"
                                                   "PRAGMA synchronous=FULL;"
                                                 : "SELECT count(*) FROM sqlite_master;"
                                                   "PRAGMA journal_mode=DELETE;"
                                                   "PRAGMA synchronous=FULL;";
}

} // namespace

void DbConnection::setBusyTimeout(int milliseconds)
{
    busyTimeout = milliseconds;
}

DbConnection::~DbConnection()
{
    DbConnection::close();
}

bool DbConnection::open(const QString &file, Access access, Journal journal)
{
    close();
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(file);
    // The handle may be set even when opening fails, so it is closed below in either case.
    int rc = sqlite3_open_v2(name.constData(), &db, openFlags(access), nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeout);
        if (m_setup && !m_setup(db))
            rc = sqlite3_errcode(db);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, settings(journal), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // Without a handle only the generic text for the code is available. The mask keeps the
        // primary code, so an extended code such as SQLITE_IOERR_READ becomes SQLITE_IOERR.
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        reportOpeningError(file, text, rc & 0xff);
        return false;
    }
    m_db = db;
    m_owned = true;
    m_path = file;
    return true;
}

bool DbConnection::attach(sqlite3 *db, const QString &path)
{
    // Lets go of what this connection holds itself, not of what a derived one keeps.
    DbConnection::close();
    if (m_setup && !m_setup(db)) {
        reportOpeningError(path, QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_errcode(db) & 0xff);
        return false;
    }
    m_db = db;
    m_owned = false;
    m_path = path;
    return true;
}

void DbConnection::reportOpeningError(const QString &file, const QString &text, int code)
{
    // The handler reads the connection's path, so the path is set just for the report and the
    // connection stays closed.
    m_path = file;
    reportError(text, code);
    m_path.clear();
}

void DbConnection::close()
{
    // An attached handle belongs to the caller and is only forgotten.
    if (m_db && m_owned)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_owned = false;
    m_path.clear();
}

SqlStatement DbConnection::prepare(const QString &sql) const
{
    return SqlStatement(m_db, sql, m_stepListener);
}

bool DbConnection::execute(const QString &sql, const QVariantList &values) const
{
    SqlStatement statement = prepare(sql);
    if (statement.isValid() && statement.bindAll(values) && statement.run())
        return true;
    // Whichever of preparing, binding or stepping failed, the statement holds that step's text and
    // code; binding more values than the SQL has parameters fails here.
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
    // Reports nothing: a closed connection or a failed prepare just yields false.
    return statement.next();
}

void DbConnection::reportError(const QString &text, int code) const
{
    m_lastError = text;
    m_lastErrorCode = code;
    if (m_reportErrors && m_failureHandler)
        m_failureHandler(DbFailure{text, code, m_path});
}

bool DbConnection::meansDamage(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}
