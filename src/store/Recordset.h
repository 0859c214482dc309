#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

class DbConnection;

// A static cursor over the rows of a statement or a table: the rows are read when it opens, the
// first one is current, and its count is known at once. Writes go to the current row (or a new
// one after addNew) and reach the book with update(). Meant for the small reads and writes of
// headers, counters and single entries; large lists read the book directly.
class Recordset
{
public:
    enum class Source { Sql = 1, Table = 2 };
    enum class DatePart { Whole = 0, DateOnly = 1, TimeOnly = 2 };

    void bind(DbConnection *connection) { m_connection = connection; }
    DbConnection *connection() const { return m_connection; }

    // Opens a statement with bound values, or a table by name. Statements without result rows
    // run here. An open cursor is closed first. An engine failure is reported and gives false.
    bool open(const QString &source, Source kind = Source::Sql, const QVariantList &values = {});
    bool isOpen() const { return m_open; }

    int recordCount() const { return int(m_rows.size()); }
    bool moveNext();
    bool atEnd() const { return m_current >= m_rows.size(); }

    QString readText(const QString &field) const;
    double readNumber(const QString &field) const;
    qint64 readInt(const QString &field) const;

    void addNew();
    void writeText(const QString &field, const QString &value);
    void writeNumber(const QString &field, double value);
    void writeInt(const QString &field, qint64 value);
    void writeDateTime(const QString &field, const QDateTime &value, DatePart part = DatePart::Whole);

    // Stores the pending writes of the current row; on failure they are dropped and the
    // engine's text is reported.
    bool update();
    void close();

    // The text form in which date values are stored: 2012-05-08 00:00:00.
    static QString storedDateTime(const QDateTime &value, DatePart part);

private:
    QVariant valueOf(const QString &field) const;
    void write(const QString &field, const QVariant &value);
    bool findUpdatableTable(const QString &table, const QStringList &origins);

    DbConnection *m_connection = nullptr;
    bool m_open = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex;
    std::vector<QVariantList> m_rows;
    size_t m_current = 0;

    // Where the rows come from, when they can be written back.
    QString m_table;
    QString m_keyColumn;
    int m_keyIndex = -1;

    bool m_adding = false;
    QStringList m_pendingFields;
    QVariantList m_pendingValues;
};
