#include "BookPeek.h"

#include "store/PasswordHash.h"

namespace {
// The header is the first row of home_zbname.
const QString FirstRow = QStringLiteral(" where id=(select min(id) from home_zbname)");
} // namespace

BookHeader BookPeek::peekBookHeader(const QString &path)
{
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
    m_connection.close();
    return header;
}

bool BookPeek::writeBookHeader(const QString &path, const QString &name, const std::optional<QString> &password)
{
    if (!m_connection.open(path))
        return false;
    bool written = password
        ? m_connection.execute(QStringLiteral("update home_zbname set name=?1, pass=?2") + FirstRow, {name, *password})
        : m_connection.execute(QStringLiteral("update home_zbname set name=?1") + FirstRow, {name});
    if (written && m_connection.changes() == 0) {
        m_connection.reportError(QStringLiteral("账本中没有账本名称"));
        written = false;
    }
    m_connection.close();
    return written;
}

void BookPeek::upgradeClearPassword(const QString &path, const BookHeader &header, const QString &typed)
{
    if (header.password.isEmpty() || PasswordHash::isHash(header.password))
        return;
    writeBookHeader(path, header.name, PasswordHash::hash(typed));
}
