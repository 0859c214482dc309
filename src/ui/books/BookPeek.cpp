/*
 * Reads and writes the name and password stored in a book's header table through its own
 * connection and cursor. Each public call opens the file, works on the current record of that
 * table and closes both again.
 */
#include "BookPeek.h"

#include "store/PasswordHash.h"

namespace {
const QString HeaderTable = QStringLiteral("home_zbname");
const QString NameColumn = QStringLiteral("name");
const QString PassColumn = QStringLiteral("pass");
} // namespace

bool BookPeek::openHeader(const QString &path)
{
    // Closing first means a cursor or connection left open by an earlier call never carries over
    // to the new path.
    finish();
    if (!m_connection.open(path))
        return false;
    m_cursor.bind(&m_connection);
    if (!m_cursor.open(HeaderTable, Recordset::Source::Table)) {
        // If the table cannot be opened, the connection opened just above is closed again before
        // failing.
        finish();
        return false;
    }
    return true;
}

void BookPeek::finish()
{
    m_cursor.close();
    m_connection.close();
}

BookHeader BookPeek::peekBookHeader(const QString &path)
{
    // When the file cannot be opened, the header keeps its default values and no error is reported
    // here.
    BookHeader header;
    if (openHeader(path)) {
        header.name = m_cursor.readText(NameColumn);
        header.password = m_cursor.readText(PassColumn);
    }
    finish();
    return header;
}

bool BookPeek::writeBookHeader(const QString &path, const QString &name, const std::optional<QString> &password)
{
    if (!openHeader(path))
        return false;
    m_cursor.writeText(NameColumn, name);
    // A password of nullopt leaves the stored password column as it is, and only the name is
    // rewritten.
    if (password)
        m_cursor.writeText(PassColumn, *password);
    const bool written = m_cursor.update();
    finish();
    return written;
}

void BookPeek::upgradeClearPassword(const QString &path, const BookHeader &header, const QString &typed)
{
    // A header with no password, or one already holding a hash, is left alone. Otherwise the plain
    // stored text is replaced by the hash of typed, and the write's result is not checked.
    if (header.password.isEmpty() || PasswordHash::isHash(header.password))
        return;
    writeBookHeader(path, header.name, PasswordHash::hash(typed));
}
