/*
 * Wraps one prepared statement from preparing to finalizing and keeps its last failure as text,
 * primary code and a failed flag. A statement that could not be prepared has no handle, so bind(),
 * next() and run() return false while the construction error stays readable. reset() clears both
 * the engine's state and the recorded failure, so the statement can be reused.
 */
#include "SqlStatement.h"

#include <sqlite3.h>

SqlStatement::SqlStatement(sqlite3 *db, const QString &sql, StepListener *listener) : m_listener(listener)
{
    if (!db) {
        // With no connection there is no engine message, so the statement makes its own and uses
        // SQLITE_MISUSE.
        m_error = QStringLiteral("数据库没有打开");
        m_errorCode = SQLITE_MISUSE;
        m_failed = true;
        return;
    }
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
        fail(db);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

// The source loses its handle, so its destructor does not finalize the statement a second time.
SqlStatement::SqlStatement(SqlStatement &&other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr)), m_listener(other.m_listener), m_error(std::move(other.m_error)),
      m_errorCode(other.m_errorCode), m_failed(other.m_failed)
{ }

SqlStatement &SqlStatement::operator=(SqlStatement &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_listener = other.m_listener;
        m_error = std::move(other.m_error);
        m_errorCode = other.m_errorCode;
        m_failed = other.m_failed;
    }
    return *this;
}

void SqlStatement::fail(sqlite3 *db)
{
    m_failed = true;
    m_error = QString::fromUtf8(sqlite3_errmsg(db));
    m_errorCode = sqlite3_errcode(db) & 0xff;
}

bool SqlStatement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        // Parameters count from 1: values {a, b} go to ?1 and ?2. The first failure stops the loop
        // and leaves the earlier values bound.
        if (!bind(i + 1, values.at(i)))
            return false;
    }
    return true;
}

bool SqlStatement::bind(int index, const QVariant &value)
{
    if (!m_stmt)
        return false;
    int rc = SQLITE_OK;
    // A null variant binds NULL whatever type it carries.
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            // Anything else, such as a QDate or a QByteArray, binds as its text form.
            // SQLITE_TRANSIENT makes the engine copy the bytes, because utf8 is destroyed at the
            // end of this block.
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) {
        fail(sqlite3_db_handle(m_stmt));
        return false;
    }
    return true;
}

bool SqlStatement::next()
{
    if (!m_stmt)
        return false;
    const int rc = sqlite3_step(m_stmt);
    // The listener runs after every step, finished or not, and before the result is looked at. Its
    // refusal wins even over an available row, and it has already written its own text and code
    // into the statement.
    if (m_listener && !m_listener->afterStep(&m_error, &m_errorCode)) {
        m_failed = true;
        return false;
    }
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail(sqlite3_db_handle(m_stmt));
    return false;
}

bool SqlStatement::run()
{
    while (next()) { }
    // Rows are discarded; a statement that never prepared also returns false.
    return !m_failed && m_stmt;
}

void SqlStatement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_failed = false;
    m_error.clear();
    m_errorCode = 0;
}

int SqlStatement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

QVariant SqlStatement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(column));
    }
}

QString SqlStatement::text(int column) const
{
    // sqlite3_column_text must come before sqlite3_column_bytes so that the byte count is that of
    // the UTF-8 text. A NULL column gives a null QString.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return QString();
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

double SqlStatement::number(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

qint64 SqlStatement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}
