#include "BookDatabase.h"

#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "app/SettingsKeys.h"
#include "store/AccessBookConverter.h"
#include "store/AccessFormat.h"
#include "store/BookSchema.h"
#include "store/BookUpgrade.h"
#include "store/PasswordHash.h"
#include "store/PasswordPrompt.h"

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

BookDatabase::BookDatabase(LedgerApp &app, QObject *parent) : QObject(parent), m_app(app)
{
    m_connection.setDamageHandler([this](const QString &path, const QString &message) { noteDamage(path, message); });
}

void BookDatabase::setFile(const QString &fileName)
{
    m_fileName = fileName;
    m_path = m_app.pathInBookDir(fileName);
}

bool BookDatabase::ensureOpen()
{
    if (m_connection.isOpen())
        return true;
    if (m_closedForExit)
        return false;
    // A book that failed to open is tried again, and the failure told again, at every action of
    // the user: saving into it must never fail without a word.
    if (!convertAccessBook() || !m_connection.open(m_path) || !bringUpToDate())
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
    m_queries.reset();
    m_connection.close();
}

void BookDatabase::closeForExit()
{
    m_closedForExit = true;
    close();
    emit bookClosed();
}

bool BookDatabase::convertAccessBook()
{
    if (!AccessFormat::isAccessFile(m_path))
        return true;
    // A conversion that failed is done again only once the file has changed; until then its
    // reason is told again at every action.
    const FileStamp stamp = FileStamp::of(m_path);
    if (!m_failedConversion || m_failedConversion->path != m_path || !(m_failedConversion->stamp == stamp)) {
        const AccessConversion conversion = AccessBookConverter().convert(m_path);
        if (conversion.ok) {
            m_failedConversion.reset();
            return true;
        }
        m_failedConversion = FailedConversion{m_path, stamp, conversion.text()};
    }
    // The reason is the whole story; the engine is not asked to open the Access file as well.
    m_connection.reportError(m_failedConversion->reason);
    return false;
}

bool BookDatabase::bringUpToDate()
{
    const BookUpgradeResult result = BookUpgrade::bringUpToDate(m_connection);
    if (result.opens())
        return true;
    // A damaged file is told as damage, so that its backup is offered.
    if (DbConnection::meansDamage(result.engineCode)) {
        m_connection.reportError(result.engineText, result.engineCode);
        close();
        return false;
    }
    close();
    // Closed, the connection names no file: the message names it itself.
    m_connection.reportError(result.message(m_path));
    return false;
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
    // The header is the first row; a book without one has an empty name and no password.
    SqlStatement header = m_connection.prepare(QStringLiteral("select name, pass from home_zbname order by id limit 1"));
    const bool found = header.next();
    if (!header.isValid() || header.failed()) {
        const int code = header.errorCode();
        m_connection.reportError(header.errorText(), isPassing(code) ? code : SQLITE_CORRUPT);
        return false;
    }
    m_name = found ? header.text(0) : QString();
    m_storedPassword = found ? header.text(1) : QString();
    return true;
}

bool BookDatabase::passwordOpensBook(const QString &typed)
{
    if (typed.isEmpty())
        return false;
    const QString stored = m_storedPassword;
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

bool BookDatabase::checkAccess(PasswordPrompt &prompt)
{
    if (!readHeader())
        return false;
    if (!hasPassword() || passwordOpensBook(m_enteredPassword))
        return true;
    const QString typed = prompt.ask(m_name);
    if (typed.isEmpty())
        return false;
    m_enteredPassword = typed;
    if (passwordOpensBook(typed))
        return true;
    prompt.refuse(m_name);
    return false;
}

void BookDatabase::upgradeClearPassword(const QString &typed)
{
    const QString hashed = PasswordHash::hash(typed);
    if (!m_connection.execute(
            QStringLiteral("update home_zbname set pass=?1 where id=(select min(id) from home_zbname)"), {hashed}))
        return;
    m_storedPassword = hashed;
    m_verifiedStored = hashed;
}

BookDatabase::Current BookDatabase::current() const
{
    return {m_fileName, m_name, m_storedPassword, m_enteredPassword};
}

void BookDatabase::makeCurrent(const Current &book)
{
    setFile(book.fileName);
    m_name = book.name;
    m_storedPassword = book.storedPassword;
    m_enteredPassword = book.enteredPassword;
}

bool BookDatabase::openAndReadHeader()
{
    return reopen() && readHeader();
}

bool BookDatabase::switchTo(const QString &path, const QString &listedName, const QString &typedPassword,
                            const std::function<bool()> &recover)
{
    const Current previous = current();
    Current next{fileNameOfPath(path), listedName, QString(), previous.enteredPassword};
    if (!typedPassword.isEmpty())
        next.enteredPassword = typedPassword;
    makeCurrent(next);
    m_switching = true;
    // A book of the Windows version is converted on the way; a damaged one may be restored.
    const bool opened = openAndReadHeader() || (recover && recover());
    m_switching = false;
    if (!opened) {
        // The engine has said why; the program stays on the book it had. Should that not open
        // either, the engine says so, and the book keeps the name it had.
        makeCurrent(previous);
        openAndReadHeader();
        return false;
    }
    m_app.settings().write(Keys::BookFileName, m_fileName);
    emit bookChanged();
    return true;
}

RestoreResult BookDatabase::restoreFrom(const QString &copyPath, const QDate &today)
{
    close();
    const RestoreResult restored = BookRestore::restore(m_path, copyPath, today);
    if (!restored.ok)
        return restored;
    m_damageDealtWith.remove(m_path);
    // The book holds other entries now; every window that shows them must know.
    // (A switch that restored its new book tells it once, when it is done.)
    if (openAndReadHeader() && !m_switching)
        emit bookChanged();
    return restored;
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
