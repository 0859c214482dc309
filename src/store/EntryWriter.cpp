#include "EntryWriter.h"

#include "app/DateTexts.h"
#include "app/TextHelpers.h"
#include "store/BookDatabase.h"
#include "store/EntryStore.h"
#include "store/Recordset.h"
#include "store/Transaction.h"

// One usage counter table, as UsageCounters knows them.
struct EntryWriter::Counter
{
    QString table;
    QString keyColumn;
    QString valueColumn;
    QString countColumn;
    bool countIsText = false;
};

EntryWriter::EntryWriter(BookDatabase &book) : m_book(book)
{ }

EntryWriter::~EntryWriter() = default;

SqlStatement &EntryWriter::statement(const QString &sql)
{
    std::shared_ptr<SqlStatement> &prepared = m_statements[sql];
    if (!prepared)
        prepared = std::make_shared<SqlStatement>(m_book.connection().prepare(sql));
    prepared->reset();
    return *prepared;
}

qint64 EntryWriter::add(const TypedEntry &entry)
{
    if (!m_book.ensureOpen())
        return 0;
    Transaction transaction(m_book.connection());
    if (!transaction.isActive())
        return 0;
    const qint64 number = addInTransaction(entry);
    return number > 0 && transaction.commit() ? number : 0;
}

bool EntryWriter::modify(qint64 number, const TypedEntry &entry)
{
    if (!m_book.ensureOpen())
        return false;
    Transaction transaction(m_book.connection());
    return transaction.isActive()
        && EntryStore(m_book).update(number, entry.kind, entry.amount, entry.when, entry.note, entry.person)
        && countUses(entry) && transaction.commit();
}

qint64 EntryWriter::addInTransaction(const TypedEntry &entry)
{
    if (!m_book.ensureOpen())
        return 0;
    const DateKeys keys = dateKeysOf(entry.when);
    const bool expense = entry.kind == EntryKind::Expense;
    SqlStatement &insert = statement(QStringLiteral(
        "insert into home_sz (我的日期, 我的收入, 我的支出, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间)"
        " values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    insert.bindAll({entryDateText(entry.when), expense ? 0.0 : entry.amount, expense ? entry.amount : 0.0,
                    normaliseNote(entry.note), EntryStore::personOrUnknown(entry.person), keys.day, keys.month,
                    keys.year, Recordset::storedDateTime(entry.when, Recordset::DatePart::DateOnly)});
    if (!insert.run()) {
        m_book.connection().reportError(insert);
        return 0;
    }
    const qint64 number = m_book.connection().lastInsertId();
    return countUses(entry) ? number : 0;
}

bool EntryWriter::countUses(const TypedEntry &entry)
{
    const bool expense = entry.kind == EntryKind::Expense;
    const Counter amounts = expense
        ? Counter{QStringLiteral("home_cyjezc"), QStringLiteral("我的编号"), QStringLiteral("常用金额"),
                  QStringLiteral("金额点击数"), false} // Income amounts keep their count as text.
        : Counter{QStringLiteral("home_cyjesr"), QStringLiteral("我的编号"), QStringLiteral("常用金额"),
                  QStringLiteral("金额点击数"), true};
    const Counter events = expense ? Counter{QStringLiteral("home_cyzc"), QStringLiteral("我的编号"),
                                             QStringLiteral("常用支出事件"), QStringLiteral("支出事件点击数")}
                                   : Counter{QStringLiteral("home_cysr"), QStringLiteral("我的编号"),
                                             QStringLiteral("常用收入事件"), QStringLiteral("收入事件点击数")};
    const Counter people{QStringLiteral("home_names"), QStringLiteral("id"), QStringLiteral("操作员名字"),
                         QStringLiteral("操作员点击数")};
    const QString note = normaliseNote(entry.note);
    // Amounts are matched as they are printed, so 0.1 + 0.2 finds the row of 0.3.
    return count(amounts, amountText(entry.amount).toDouble()) && (note.isEmpty() || count(events, note))
        && count(people, EntryStore::personOrUnknown(entry.person));
}

bool EntryWriter::count(const Counter &counter, const QVariant &value)
{
    DbConnection &book = m_book.connection();
    // Texts match without regard to letter case, as the books have always compared them.
    SqlStatement &find = statement(
        QStringLiteral("select %1, %2 from %3 where %4=?1 collate nocase order by 1 limit 1")
            .arg(counter.keyColumn, counter.countColumn, counter.table, counter.valueColumn));
    find.bind(1, value);
    const auto countValue = [&](qint64 uses) {
        return counter.countIsText ? QVariant(QString::number(uses)) : QVariant(uses);
    };
    SqlStatement *write = nullptr;
    if (find.next()) {
        const QVariant stored = find.value(1);
        const qint64 uses =
            (stored.typeId() == QMetaType::QString ? qint64(parseNumber(stored.toString())) : stored.toLongLong()) + 1;
        const qint64 key = find.integer(0);
        find.reset();
        write = &statement(QStringLiteral("update %1 set %2=?1 where %3=?2")
                               .arg(counter.table, counter.countColumn, counter.keyColumn));
        write->bindAll({countValue(uses), key});
    } else if (!find.isValid() || find.failed()) {
        book.reportError(find);
        return false;
    } else {
        write = &statement(QStringLiteral("insert into %1 (%2, %3) values (?1, ?2)")
                               .arg(counter.table, counter.valueColumn, counter.countColumn));
        write->bindAll({value, countValue(1)});
    }
    if (write->run())
        return true;
    book.reportError(*write);
    return false;
}
