/*
 * Reads and rewrites the header row of a book file, the first row of home_zbname, over the peek's
 * own connection, which each call opens and closes before it returns. peekBookHeader chooses
 * whether read failures are reported. readHeader sends Access files to peekAccessHeader and
 * otherwise selects the row, and writeBookHeader builds one update from whichever of name and
 * password are given. passwordMatches and upgradeClearPassword work from a header read earlier:
 * the first compares a typed password with the stored one, and the second rewrites a clear-text
 * password as its hash.
 */
#include "BookPeek.h"

#include "store/AccessFormat.h"
#include "store/AccessReader.h"
#include "store/BookUpgrade.h"
#include "store/PasswordHash.h"

namespace {
// The header is the first row of home_zbname.
const QString FirstRow = QStringLiteral(" where id=(select min(id) from home_zbname)");
} // namespace

BookHeader BookPeek::peekBookHeader(const QString &path, Failures failures)
{
    // Reporting is switched off only for a quiet read and switched back on afterwards, so every
    // other call on this connection reports its failures.
    m_connection.setReportErrors(failures == Failures::Told);
    const BookHeader header = readHeader(path);
    m_connection.setReportErrors(true);
    return header;
}

BookHeader BookPeek::readHeader(const QString &path)
{
    // An Access file is never opened through the SQL connection: AccessReader reads it, and the
    // header comes back marked as an Access book.
    if (AccessFormat::isAccessFile(path))
        return peekAccessHeader(path);
    BookHeader header;
    if (m_connection.open(path)) {
        SqlStatement statement = m_connection.prepare(QStringLiteral("select name, pass from home_zbname") + FirstRow);
        if (statement.next()) {
            header.name = statement.text(0);
            header.password = statement.text(1);
        } else if (!statement.isValid() || statement.failed()) {
            m_connection.reportError(statement);
        }
    }
    // Closed on every path, also when open failed, so the file is not left in use.
    m_connection.close();
    return header;
}

BookHeader BookPeek::peekAccessHeader(const QString &path)
{
    BookHeader header;
    header.isAccessBook = true;
    AccessReader reader(path);
    if (!reader.isOpen()) {
        m_connection.reportError(QStringLiteral("旧版账本 %1 无法读取\n%2").arg(path, reader.errorText()));
        return header;
    }
    if (!reader.isBook()) {
        m_connection.reportError(QStringLiteral("文件 %1 不是账本(其中没有账本的表 home_zbname)").arg(path));
        return header;
    }
    const std::optional<AccessBookHeader> read = reader.bookHeader();
    if (!read) {
        m_connection.reportError(QStringLiteral("旧版账本 %1 的账本名称无法读取\n%2").arg(path, reader.errorText()));
        return header;
    }
    header.name = read->name;
    header.accessBookHasPassword = read->hasPassword;
    return header;
}

bool BookPeek::passwordMatches(const QString &path, const BookHeader &header, const QString &typed)
{
    if (!header.isAccessBook)
        return PasswordHash::matches(header.password, typed);
    AccessReader reader(path);
    // An Access book's password is not in the header, so the file is read again here; a password
    // that cannot be read matches nothing.
    const std::optional<QString> stored = reader.bookPassword();
    return stored && PasswordHash::matches(*stored, typed);
}

bool BookPeek::writeBookHeader(const QString &path, const std::optional<QString> &name,
                               const std::optional<QString> &password)
{
    // Placeholders are numbered by their position in values: with both given the update reads
    // "name=?1,pass=?2", and with only a password it reads "pass=?1".
    QStringList columns;
    QVariantList values;
    if (name) {
        values.append(*name);
        columns.append(QStringLiteral("name=?%1").arg(values.size()));
    }
    if (password) {
        values.append(*password);
        columns.append(QStringLiteral("pass=?%1").arg(values.size()));
    }
    // Nothing to change counts as success, and the file is not opened.
    if (columns.isEmpty())
        return true;
    if (!m_connection.open(path))
        return false;
    // A book of a newer version is refused before any write, so this program never changes it.
    if (const std::optional<BookUpgradeResult> refused = BookUpgrade::newerVersion(m_connection)) {
        m_connection.close();
        // Closed, the connection names no file: the message names it itself.
        m_connection.reportError(refused->message(path));
        return false;
    }
    bool written = m_connection.execute(
        QStringLiteral("update home_zbname set ") + columns.join(u',') + FirstRow, values);
    // Zero changed rows means the book has no row in home_zbname; this is reported and counted as
    // a failure.
    if (written && m_connection.changes() == 0) {
        m_connection.reportError(QStringLiteral("账本中没有账本名称"));
        written = false;
    }
    m_connection.close();
    return written;
}

void BookPeek::upgradeClearPassword(const QString &path, const BookHeader &header, const QString &typed)
{
    // Only a non-empty clear-text password is rewritten. A hash, or no password, is left as it is.
    if (header.password.isEmpty() || PasswordHash::isHash(header.password))
        return;
    writeBookHeader(path, std::nullopt, PasswordHash::hash(typed));
}
