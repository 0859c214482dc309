/*
 * Wraps one engine connection to a book: either a plain file opened directly, or an encrypted book
 * held by a MemoryBook that this connection owns. Every statement is prepared with a MemorySaver
 * attached, which settles an encrypted book's changes to its file and turns a failure there into
 * an engine code. Failures pass through reportError, which records the text and code and, unless
 * reporting is off, hands them to the damage handler for damage codes or to ProblemReport
 * otherwise. open, openEncrypted and adopt each call close first, which releases the memory book
 * or the handle and forgets the path.
 */
#include "DbConnection.h"

#include "app/ProblemReport.h"
#include "store/AmountSum.h"
#include "store/EngineMessage.h"
#include "store/encrypted/EncryptedBook.h"
#include "store/encrypted/MemoryBook.h"

#include <QFile>

#include <sqlite3.h>

#include <cerrno>

namespace {
// Shared by every connection: setBusyTimeout changes it for later calls to open, and adopted books
// never get it.
int busyTimeout = 5000;

// The engine's code for a failure to save an encrypted book, so that it is told like the
// engine's own.
int engineCodeOf(const BookFileError &error)
{
    // Maps a save failure to the nearest engine code: a write failing with ENOSPC, EDQUOT or EFBIG
    // becomes SQLITE_FULL, any other write failure SQLITE_IOERR.
    switch (error.kind) {
    case BookFileError::Kind::None:
        return SQLITE_OK;
    case BookFileError::Kind::NotEncrypted:
    case BookFileError::Kind::Damaged:
        return SQLITE_CORRUPT;
    case BookFileError::Kind::InUse:
        return SQLITE_BUSY;
    case BookFileError::Kind::NoMemory:
        return SQLITE_NOMEM;
    case BookFileError::Kind::WriteFailed:
        return error.systemError == ENOSPC || error.systemError == EDQUOT || error.systemError == EFBIG ? SQLITE_FULL
                                                                                                        : SQLITE_IOERR;
    default:
        return SQLITE_IOERR;
    }
}

} // namespace

// NeedsPassword equals SQLITE_AUTH, so it can be passed wherever an engine code is expected.
static_assert(DbConnection::NeedsPassword == SQLITE_AUTH);

// Saves what a statement on an encrypted book committed before the statement returns.
class DbConnection::MemorySaver : public StepListener
{
public:
    explicit MemorySaver(const DbConnection &connection) : m_connection(connection) { }
    bool afterStep(QString *errorText, int *errorCode) override
    {
        MemoryBook *book = m_connection.memoryBook();
        // With no memory book, as for a plain file, or after a successful settle, the step stands.
        if (!book || book->settle())
            return true;
        *errorText = book->lastError().detail;
        *errorCode = engineCodeOf(book->lastError());
        return false;
    }

private:
    const DbConnection &m_connection;
};

// The saver keeps a reference to this connection and is owned by it, so it never outlives it.
DbConnection::DbConnection() : m_saver(std::make_unique<MemorySaver>(*this))
{ }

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
    if (EncryptedBook::isEncryptedFile(file)) {
        // The path is set only while reporting, so the message names the file, and is cleared
        // again because nothing is open.
        m_path = file;
        reportError(QStringLiteral("这个账本已加密,需要密码才能打开"), NeedsPassword);
        m_path.clear();
        return false;
    }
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
        // rc & 0xff reduces an extended result code to its primary code: SQLITE_IOERR_READ (266)
        // gives SQLITE_IOERR (10).
        reportError(text, rc & 0xff);
        m_path.clear();
        return false;
    }
    m_db = db;
    m_path = file;
    return true;
}

BookFileError DbConnection::openEncrypted(const QString &file, const QString &typed)
{
    close();
    std::unique_ptr<MemoryBook> book;
    BookFileError error = MemoryBook::open(file, typed, &book);
    if (error.ok())
        adopt(std::move(book));
    return error;
}

void DbConnection::adopt(std::unique_ptr<MemoryBook> book)
{
    close();
    // m_db belongs to the memory book, so close resets the memory book and nulls m_db rather than
    // closing the handle itself.
    m_db = book->db();
    m_path = book->path();
    m_memory = std::move(book);
    AmountSum::installIn(m_db);
}

bool DbConnection::isEncrypted() const
{
    return m_memory && m_memory->isEncrypted();
}

void DbConnection::close()
{
    if (m_memory) {
        // A snapshot that cannot be written now leaves the log, which holds every change.
        m_memory->close();
        m_memory.reset();
        m_db = nullptr;
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

SqlStatement DbConnection::prepare(const QString &sql) const
{
    return SqlStatement(m_db, sql, m_saver.get());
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
    // Autocommit being off means a transaction is open; without a connection this is false.
    return m_db && !sqlite3_get_autocommit(m_db);
}

bool DbConnection::isReadOnly() const
{
    // False without a connection; the engine answers 1 only for a read-only main database.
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
    // Damage codes go to the damage handler when one is set; every other failure is told through
    // ProblemReport.
    if (m_damageHandler && meansDamage(code))
        m_damageHandler(m_path, message);
    else
        ProblemReport::tell(message);
}

bool DbConnection::meansDamage(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}
