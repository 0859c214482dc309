#include "UsageCounters.h"

#include "app/TextHelpers.h"
#include "store/BookDatabase.h"

#include <limits>

UsageCounters::UsageCounters(BookDatabase &book)
    : m_book(book)
{
}

UsageCounters::Counter UsageCounters::amountCounter(EntryKind kind)
{
    if (kind == EntryKind::Expense)
        return {QStringLiteral("home_cyjezc"), QStringLiteral("常用金额"), QStringLiteral("金额点击数"), false};
    // Income amounts keep their count as text.
    return {QStringLiteral("home_cyjesr"), QStringLiteral("常用金额"), QStringLiteral("金额点击数"), true};
}

UsageCounters::Counter UsageCounters::eventCounter(EntryKind kind)
{
    if (kind == EntryKind::Expense)
        return {QStringLiteral("home_cyzc"), QStringLiteral("常用支出事件"), QStringLiteral("支出事件点击数"), false};
    return {QStringLiteral("home_cysr"), QStringLiteral("常用收入事件"), QStringLiteral("收入事件点击数"), false};
}

UsageCounters::Counter UsageCounters::personCounter()
{
    return {QStringLiteral("home_names"), QStringLiteral("操作员名字"), QStringLiteral("操作员点击数"), false};
}

bool UsageCounters::countAmount(EntryKind kind, double amount)
{
    // Amounts are matched as they are printed, so 0.1 + 0.2 finds the row of 0.3.
    return count(amountCounter(kind), amountText(amount).toDouble());
}

bool UsageCounters::countEvent(EntryKind kind, const QString &text)
{
    return count(eventCounter(kind), text);
}

bool UsageCounters::countPerson(const QString &name)
{
    return count(personCounter(), name);
}

bool UsageCounters::count(const Counter &counter, const QVariant &value)
{
    Recordset &cursor = m_book.pickCursor();
    m_book.bindCursor(cursor);
    // Texts match without regard to letter case, as the books have always compared them.
    const QString lookup = QStringLiteral("select * from %1 where %2=? collate nocase order by 1")
                               .arg(counter.table, counter.valueColumn);
    if (!cursor.open(lookup, Recordset::Source::Sql, {value}))
        return false;
    if (cursor.recordCount() > 0) {
        const qint64 uses = cursor.readInt(counter.countColumn) + 1;
        if (counter.countIsText)
            cursor.writeText(counter.countColumn, QString::number(uses));
        else
            cursor.writeInt(counter.countColumn, uses);
    } else {
        cursor.addNew();
        if (value.typeId() == QMetaType::Double)
            cursor.writeNumber(counter.valueColumn, value.toDouble());
        else
            cursor.writeText(counter.valueColumn, value.toString());
        if (counter.countIsText)
            cursor.writeText(counter.countColumn, QStringLiteral("1"));
        else
            cursor.writeInt(counter.countColumn, 1);
    }
    const bool stored = cursor.update();
    cursor.close();
    return stored;
}

QStringList UsageCounters::byUse(const Counter &counter, int limit)
{
    QStringList values;
    Recordset &cursor = m_book.pickCursor();
    m_book.bindCursor(cursor);
    // Equal counts keep the order in which the values were first used.
    const QString sql = QStringLiteral("select * from %1 order by %2 desc, 1 asc limit ?")
                            .arg(counter.table, counter.countColumn);
    if (!cursor.open(sql, Recordset::Source::Sql, {limit}))
        return values;
    const int rows = cursor.recordCount();
    for (int i = 0; i < rows && values.size() < limit; ++i) {
        values.append(cursor.readText(counter.valueColumn));
        cursor.moveNext();
    }
    cursor.close();
    return values;
}

QStringList UsageCounters::peopleByUse()
{
    QStringList people = byUse(personCounter(), std::numeric_limits<int>::max());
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
    Recordset &cursor = m_book.pickCursor();
    m_book.bindCursor(cursor);
    const bool done = cursor.open(QStringLiteral("delete from home_names where 操作员名字=? collate nocase"),
                                  Recordset::Source::Sql, {name});
    cursor.close();
    return done;
}
