/*
 * Keeps a use count per amount, note and person in pick tables. Each table is described by a
 * Counter naming its key, value and count columns, and whether the count is stored as text.
 * count() looks a value up without regard to letter case, then either adds the uses to the row it
 * found or inserts a new row. byUse() reads values back, most used first. Each public method first
 * has the book opened through ensureOpen(), and engine failures are reported through the
 * connection.
 */
#include "UsageCounters.h"

#include "app/TextHelpers.h"
#include "store/BookDatabase.h"

#include <limits>

UsageCounters::UsageCounters(BookDatabase &book) : m_book(book)
{ }

// Expense and income amounts live in separate tables with the same column names. Only the income
// table takes its count as text.
UsageCounters::Counter UsageCounters::amountCounter(EntryKind kind)
{
    if (kind == EntryKind::Expense)
        return {QStringLiteral("home_cyjezc"), QStringLiteral("我的编号"), QStringLiteral("常用金额"),
                QStringLiteral("金额点击数"), false};
    // Income amounts keep their count as text.
    return {QStringLiteral("home_cyjesr"), QStringLiteral("我的编号"), QStringLiteral("常用金额"),
            QStringLiteral("金额点击数"), true};
}

UsageCounters::Counter UsageCounters::eventCounter(EntryKind kind)
{
    if (kind == EntryKind::Expense)
        return {QStringLiteral("home_cyzc"), QStringLiteral("我的编号"), QStringLiteral("常用支出事件"),
                QStringLiteral("支出事件点击数"), false};
    return {QStringLiteral("home_cysr"), QStringLiteral("我的编号"), QStringLiteral("常用收入事件"),
            QStringLiteral("收入事件点击数"), false};
}

UsageCounters::Counter UsageCounters::personCounter()
{
    return {QStringLiteral("home_names"), QStringLiteral("id"), QStringLiteral("操作员名字"),
            QStringLiteral("操作员点击数"), false};
}

bool UsageCounters::countAmount(EntryKind kind, double amount, qint64 uses)
{
    // Amounts are matched as they are printed, so 0.1 + 0.2 finds the row of 0.3.
    return count(amountCounter(kind), amountText(amount).toDouble(), uses);
}

bool UsageCounters::countEvent(EntryKind kind, const QString &text, qint64 uses)
{
    return count(eventCounter(kind), text, uses);
}

bool UsageCounters::countPerson(const QString &name, qint64 uses)
{
    return count(personCounter(), name, uses);
}

// "order by 1 limit 1" picks the row with the lowest key when several rows match
// case-insensitively, so the same row is raised every time.
bool UsageCounters::count(const Counter &counter, const QVariant &value, qint64 uses)
{
    if (!m_book.ensureOpen())
        return false;
    DbConnection &book = m_book.connection();
    // Texts match without regard to letter case, as the books have always compared them.
    SqlStatement find = book.prepare(
        QStringLiteral("select %1, %2 from %3 where %4=?1 collate nocase order by 1 limit 1")
            .arg(counter.keyColumn, counter.countColumn, counter.table, counter.valueColumn));
    find.bind(1, value);
    if (find.next()) {
        const QVariant stored = find.value(1);
        // A count may come back as text or as a number. For example, a stored "3" raised by 2
        // reads as 3, and countValue() writes 5 back in the form that table keeps.
        const qint64 before = stored.typeId() == QMetaType::QString ? qint64(parseNumber(stored.toString()))
                                                                    : stored.toLongLong();
        return book.execute(QStringLiteral("update %1 set %2=?1 where %3=?2")
                                .arg(counter.table, counter.countColumn, counter.keyColumn),
                            {countValue(counter, before + uses), find.integer(0)});
    }
    // next() also returns false when the statement failed, so "no row found" is only trusted when
    // the statement is valid and did not fail.
    if (!find.isValid() || find.failed()) {
        book.reportError(find);
        return false;
    }
    // A value seen for the first time starts at uses, not at one.
    return book.execute(QStringLiteral("insert into %1 (%2, %3) values (?1, ?2)")
                            .arg(counter.table, counter.valueColumn, counter.countColumn),
                        {value, countValue(counter, uses)});
}

QVariant UsageCounters::countValue(const Counter &counter, qint64 uses)
{
    // Matches the stored type of the count column, so a text-count table keeps getting text.
    return counter.countIsText ? QVariant(QString::number(uses)) : QVariant(uses);
}

QStringList UsageCounters::byUse(const Counter &counter, int limit)
{
    QStringList values;
    if (!m_book.ensureOpen())
        return values;
    // Equal counts keep the order in which the values were first used.
    SqlStatement statement = m_book.connection().prepare(
        QStringLiteral("select %1 from %2 order by %3 desc, %4 asc limit ?1")
            .arg(counter.valueColumn, counter.table, counter.countColumn, counter.keyColumn));
    // A limit bound as a parameter; peopleByUse() passes the largest int so every row is returned.
    statement.bind(1, limit);
    while (statement.next())
        values.append(statement.value(0).typeId() == QMetaType::Double ? amountText(statement.number(0))
                                                                       : statement.text(0));
    if (!statement.isValid() || statement.failed())
        m_book.connection().reportError(statement);
    return values;
}

QStringList UsageCounters::peopleByUse()
{
    QStringList people = byUse(personCounter(), std::numeric_limits<int>::max());
    // The fallback name is only returned, never stored in the table.
    if (people.isEmpty())
        people.append(QStringLiteral("自己"));
    return people;
}

QStringList UsageCounters::eventsByUse(EntryKind kind, int limit)
{
    return byUse(eventCounter(kind), limit);
}

bool UsageCounters::removePerson(const QString &name)
{
    // Removes every row whose name matches without regard to letter case, so "Tom" also removes
    // "tom".
    return m_book.ensureOpen()
        && m_book.connection().execute(QStringLiteral("delete from home_names where 操作员名字=?1 collate nocase"),
                                       {name});
}
