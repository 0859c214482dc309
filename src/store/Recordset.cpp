/*
 * Loads a statement's or table's whole result into memory and keeps a cursor over it. open reads
 * the column names and the rows. When every column comes from one table whose key column is
 * selected, it also keeps that table and key, and only then can the cursor be written. Writes
 * collect as pending fields until update turns them into one INSERT or UPDATE and copies the
 * values into the cached row; moveNext, addNew and close drop them.
 */
#include "Recordset.h"

#include "app/TextHelpers.h"
#include "store/DbConnection.h"
#include "store/SqlStatement.h"

#include <QRegularExpression>

namespace {

QString quoted(const QString &identifier)
{
    QString escaped = identifier;
    // Doubling an inner quote keeps the name one identifier: my"t becomes "my""t".
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

bool isPlainIdentifier(const QString &name)
{
    // Only word characters pass, so a table name with spaces, quotes or dots is refused before it
    // reaches SQL.
    static const QRegularExpression pattern(QStringLiteral(R"(^[\w]+$)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(name).hasMatch();
}

} // namespace

bool Recordset::open(const QString &source, Source kind, const QVariantList &values)
{
    close();
    if (!m_connection || !m_connection->isOpen())
        return false;

    QString sql = source;
    if (kind == Source::Table) {
        if (!isPlainIdentifier(source)) {
            m_connection->reportError(QStringLiteral("无效的表名: ") + source);
            return false;
        }
        sql = QStringLiteral("SELECT * FROM ") + quoted(source);
    }

    SqlStatement statement = m_connection->prepare(sql);
    // A statement that fails to prepare or to take the values is reported, and nothing is read.
    if (!statement.isValid() || !statement.bindAll(values)) {
        m_connection->reportError(statement);
        return false;
    }

    const int columns = statement.columnCount();
    QStringList origins;
    QString table;
    for (int i = 0; i < columns; ++i) {
        m_columns.append(statement.columnName(i));
        // A name seen twice maps to its last column, which is the one valueOf reads.
        m_columnIndex.insert(m_columns.last(), i);
        origins.append(statement.columnOrigin(i));
        const QString columnTable = statement.columnTable(i);
        // The first column sets the table; any column naming a different table clears it, and the
        // cursor stays read-only.
        if (i == 0)
            table = columnTable;
        else if (columnTable != table)
            table.clear();
    }

    while (statement.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.append(statement.value(i));
        m_rows.push_back(std::move(row));
    }
    // A failure partway drops the rows read so far, so an open either holds the whole result or
    // fails.
    if (statement.failed()) {
        m_rows.clear();
        m_connection->reportError(statement);
        return false;
    }

    if (!table.isEmpty())
        findUpdatableTable(table, origins);
    m_open = true;
    m_current = 0;
    return true;
}

bool Recordset::findUpdatableTable(const QString &table, const QStringList &origins)
{
    SqlStatement info = m_connection->prepare(QStringLiteral("PRAGMA table_info(") + quoted(table) + u')');
    while (info.next()) {
        // Field 5 of table_info is the column's place in the primary key; 1 marks its first
        // column, whose name is field 1.
        if (info.integer(5) == 1) { // the primary key column
            const QString key = info.text(1);
            const int index = int(origins.indexOf(key));
            // The key must be among the selected columns, matched by origin name, because update
            // needs its value to find the row.
            if (index < 0)
                return false;
            m_table = table;
            m_keyColumn = key;
            m_keyIndex = index;
            return true;
        }
    }
    return false;
}

bool Recordset::moveNext()
{
    m_pendingFields.clear();
    m_pendingValues.clear();
    m_adding = false;
    // m_current stops at the row count, one past the last row, which is what atEnd tests.
    if (m_current < m_rows.size())
        ++m_current;
    return !atEnd();
}

QVariant Recordset::valueOf(const QString &field) const
{
    if (atEnd())
        return QVariant();
    const auto it = m_columnIndex.constFind(field);
    if (it == m_columnIndex.constEnd())
        return QVariant();
    return m_rows[m_current].at(*it);
}

QString Recordset::readText(const QString &field) const
{
    const QVariant value = valueOf(field);
    if (value.isNull())
        return QString();
    // A double is given as amountText formats it, not in QVariant's own text form.
    if (value.typeId() == QMetaType::Double)
        return amountText(value.toDouble());
    return value.toString();
}

double Recordset::readNumber(const QString &field) const
{
    const QVariant value = valueOf(field);
    if (value.typeId() == QMetaType::QString)
        return parseNumber(value.toString());
    return value.toDouble();
}

qint64 Recordset::readInt(const QString &field) const
{
    const QVariant value = valueOf(field);
    if (value.typeId() == QMetaType::QString)
        return qint64(parseNumber(value.toString()));
    // A double is truncated toward zero: 3.7 becomes 3 and -3.7 becomes -3.
    if (value.typeId() == QMetaType::Double)
        return qint64(value.toDouble());
    return value.toLongLong();
}

void Recordset::addNew()
{
    m_adding = true;
    m_pendingFields.clear();
    m_pendingValues.clear();
}

void Recordset::write(const QString &field, const QVariant &value)
{
    const qsizetype at = m_pendingFields.indexOf(field);
    // Writing a field twice before update keeps only the later value, in the field's first place.
    if (at >= 0) {
        m_pendingValues[at] = value;
        return;
    }
    m_pendingFields.append(field);
    m_pendingValues.append(value);
}

void Recordset::writeText(const QString &field, const QString &value)
{
    // A QVariant holding a text is never null, so an empty text is stored as an empty text.
    write(field, QVariant(value));
}

void Recordset::writeNumber(const QString &field, double value)
{
    write(field, value);
}

void Recordset::writeInt(const QString &field, qint64 value)
{
    write(field, value);
}

void Recordset::writeDateTime(const QString &field, const QDateTime &value, DatePart part)
{
    write(field, storedDateTime(value, part));
}

QString Recordset::storedDateTime(const QDateTime &value, DatePart part)
{
    switch (part) {
    case DatePart::DateOnly:
        // For 2012-05-08 14:03:07, DateOnly gives 2012-05-08 00:00:00 and TimeOnly gives
        // 1899-12-30 14:03:07.
        return value.date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    case DatePart::TimeOnly:
        return QStringLiteral("1899-12-30 ") + value.time().toString(QStringLiteral("HH:mm:ss"));
    case DatePart::Whole:
        break;
    }
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool Recordset::update()
{
    // With nothing pending, update runs no SQL and tells only whether the cursor is open.
    if (m_pendingFields.isEmpty() && !m_adding)
        return m_open;
    const bool adding = m_adding;
    // The pending writes are taken before any check, so a refused or failed update loses them.
    const QStringList fields = std::exchange(m_pendingFields, {});
    QVariantList values = std::exchange(m_pendingValues, {});
    m_adding = false;

    if (!m_open || m_table.isEmpty() || (!adding && atEnd())) {
        if (m_connection)
            m_connection->reportError(QStringLiteral("当前记录不能更新"));
        return false;
    }

    QStringList quotedFields;
    for (const QString &field : fields)
        quotedFields.append(quoted(field));

    QString sql;
    if (adding) {
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i)
            marks.append(QStringLiteral("?"));
        sql = fields.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quoted(m_table), quotedFields.join(u','), marks.join(u','));
    } else {
        // Joining with =?, gives "a"=?,"b"=? for fields a and b; the key value appended below
        // binds the last mark.
        sql = QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?")
                  .arg(quoted(m_table), quotedFields.join(QStringLiteral("=?,")), quoted(m_keyColumn));
        values.append(m_rows[m_current].at(m_keyIndex));
    }
    if (!m_connection->execute(sql, values))
        return false;

    // Keep the cursor's copy of the row in step with the book.
    if (adding) {
        QVariantList row(m_columns.size());
        // The new row's cached copy holds only the inserted row id at the key column and the
        // written fields; values the engine fills in stay null in the cache.
        row[m_keyIndex] = m_connection->lastInsertId();
        m_rows.push_back(row);
        m_current = m_rows.size() - 1;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A written field that is not among the cursor's columns reaches the book but not the
        // cached row.
        const int column = m_columnIndex.value(fields.at(i), -1);
        if (column >= 0)
            m_rows[m_current][column] = values.at(i);
    }
    return true;
}

void Recordset::close()
{
    m_open = false;
    m_columns.clear();
    m_columnIndex.clear();
    m_rows.clear();
    m_current = 0;
    m_table.clear();
    m_keyColumn.clear();
    m_keyIndex = -1;
    m_adding = false;
    m_pendingFields.clear();
    m_pendingValues.clear();
}
