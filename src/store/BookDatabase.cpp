#include "BookDatabase.h"

#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "store/AccessBookConverter.h"
#include "store/AccessFormat.h"
#include "store/BookSchema.h"
#include "store/PasswordHash.h"

#include <sqlite3.h>

#include <utility>

namespace {

// Failures that say nothing about the file itself: it is busy, out of reach, or the machine is
// short of something. Any other failure to read the header means the file is no whole book.
bool isPassing(int code)
{
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

} // namespace

BookDatabase::BookDatabase(LedgerApp &app) : m_app(app)
{
    m_main.bind(&m_connection);
    m_pick.bind(&m_connection);
    m_connection.setDamageHandler([this](const QString &path, const QString &message) { noteDamage(path, message); });
}

bool BookDatabase::ensureOpen()
{
    if (m_connection.isOpen())
        return true;
    if (m_closedForExit)
        return false;
    // A book that failed to open is tried again, and the failure told again, at every action of
    // the user: saving into it must never fail without a word.
    if (!convertAccessBook() || !m_connection.open(m_app.bookPath))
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
    m_queries.reset();
    m_connection.close();
}

void BookDatabase::closeForExit()
{
    m_closedForExit = true;
    close();
}

bool BookDatabase::convertAccessBook()
{
    if (!AccessFormat::isAccessFile(m_app.bookPath))
        return true;
    // A conversion that failed is done again only once the file has changed; until then its
    // reason is told again at every action.
    const FileStamp stamp = FileStamp::of(m_app.bookPath);
    if (!m_failedConversion || m_failedConversion->path != m_app.bookPath || !(m_failedConversion->stamp == stamp)) {
        const AccessConversion conversion = AccessBookConverter().convert(m_app.bookPath);
        if (conversion.ok) {
            m_failedConversion.reset();
            return true;
        }
        m_failedConversion = FailedConversion{m_app.bookPath, stamp, conversion.text()};
    }
    // The reason is the whole story; the engine is not asked to open the Access file as well.
    m_connection.reportError(m_failedConversion->reason);
    return false;
}

void BookDatabase::ensureIndexes()
{
    if (!m_connection.hasTable(QStringLiteral("home_sz")))
        return;
    // A read-only book still opens; its indexes simply stay missing.
    m_connection.setReportErrors(false);
    for (const QString &statement : BookSchema::indexStatements() + BookSchema::addedTableStatements())
        m_connection.execute(statement);
    m_connection.setReportErrors(true);
}

bool BookDatabase::readHeader()
{
    if (!ensureOpen())
        return false;
    m_main.bind(&m_connection);
    m_connection.setReportErrors(false);
    const bool opened = m_main.open(QStringLiteral("home_zbname"), Recordset::Source::Table);
    m_connection.setReportErrors(true);
    if (!opened) {
        const int code = m_connection.lastErrorCode();
        m_connection.reportError(m_connection.lastError(), isPassing(code) ? code : SQLITE_CORRUPT);
        return false;
    }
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

std::optional<BookDamage> BookDatabase::takeDamage()
{
    std::optional<BookDamage> damage = std::exchange(m_damage, std::nullopt);
    if (damage)
        m_damageDealtWith.insert(damage->path);
    return damage;
}

void BookDatabase::noteDamage(const QString &path, const QString &message)
{
    if (!m_damageListener || m_damageDealtWith.contains(path)) {
        ProblemReport::tell(message);
        return;
    }
    // The same trouble met again before anyone could look at it waits with the first report.
    if (m_damage && m_damage->path == path)
        return;
    m_damage = BookDamage{path, message};
    m_damageListener();
}

void BookDatabase::bindCursor(Recordset &cursor)
{
    ensureOpen();
    cursor.bind(&m_connection);
}
