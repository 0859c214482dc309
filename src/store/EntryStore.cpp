#include "EntryStore.h"

#include "app/DateTexts.h"
#include "store/BookDatabase.h"

namespace {

// The values the editor stores for an entry.
EntryValues prepare(EntryKind kind, double amount, const QDateTime &when, const QString &note, const QString &person)
{
    EntryValues entry;
    entry.dateText = entryDateText(when);
    entry.keys = dateKeysOf(when);
    entry.expense = kind == EntryKind::Expense ? amount : 0.0;
    entry.income = kind == EntryKind::Income ? amount : 0.0;
    entry.note = normaliseNote(note);
    entry.person = EntryStore::personOrUnknown(person);
    entry.date = when.date();
    return entry;
}

} // namespace

QString normaliseNote(const QString &note)
{
    QString text = note;
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Line breaks typed on this desktop are single characters.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    text.replace(u'/', u' ');
    return text;
}

EntryStore::EntryStore(BookDatabase &book) : m_book(book)
{ }

QString EntryStore::personOrUnknown(const QString &person)
{
    return person.isEmpty() ? QStringLiteral("未知") : person;
}

qint64 EntryStore::insert(EntryKind kind, double amount, const QDateTime &when, const QString &note,
                          const QString &person)
{
    return insert(prepare(kind, amount, when, note, person));
}

qint64 EntryStore::insert(const EntryValues &entry)
{
    Recordset &cursor = m_book.mainCursor();
    m_book.bindCursor(cursor);
    // No rows are needed to append one: the cursor learns the columns from the statement.
    if (!cursor.open(QStringLiteral("select * from home_sz where 0")))
        return 0;
    cursor.addNew();
    cursor.writeText(QStringLiteral("我的日期"), entry.dateText);
    cursor.writeNumber(QStringLiteral("我的收入"), entry.income);
    cursor.writeNumber(QStringLiteral("我的支出"), entry.expense);
    cursor.writeText(QStringLiteral("我的备注"), entry.note);
    cursor.writeText(QStringLiteral("我的操作员"), entry.person);
    cursor.writeText(QStringLiteral("我的日"), entry.keys.day);
    cursor.writeText(QStringLiteral("我的月"), entry.keys.month);
    cursor.writeText(QStringLiteral("我的年"), entry.keys.year);
    cursor.writeDateTime(QStringLiteral("我的时间"), QDateTime(entry.date, QTime(0, 0)), Recordset::DatePart::DateOnly);
    const bool stored = cursor.update();
    const qint64 number = stored ? cursor.readInt(QStringLiteral("我的编号")) : 0;
    cursor.close();
    return number;
}

bool EntryStore::update(qint64 number, EntryKind kind, double amount, const QDateTime &when, const QString &note,
                        const QString &person)
{
    const EntryValues entry = prepare(kind, amount, when, note, person);
    const QString storedDate = Recordset::storedDateTime(when, Recordset::DatePart::DateOnly);
    Recordset &cursor = m_book.mainCursor();
    m_book.bindCursor(cursor);
    bool done = cursor.open(
        QStringLiteral("update home_sz set 我的日期=?,我的收入=?,我的支出=?,我的备注=?,我的操作员=?,"
                       "我的年=?,我的月=?,我的日=?,我的时间=? where 我的编号=?"),
        Recordset::Source::Sql,
        {entry.dateText, entry.income, entry.expense, entry.note, entry.person, entry.keys.year, entry.keys.month,
         entry.keys.day, storedDate, number});
    cursor.close();
    // An entry deleted meanwhile must not pass for saved.
    if (done && m_book.connection().changes() == 0) {
        m_book.connection().reportError(QStringLiteral("要修改的记录已不存在"));
        done = false;
    }
    return done;
}

std::optional<EntryRow> EntryStore::load(qint64 number)
{
    Recordset &cursor = m_book.mainCursor();
    m_book.bindCursor(cursor);
    if (!cursor.open(QStringLiteral("select * from home_sz where 我的编号=?"), Recordset::Source::Sql, {number}))
        return std::nullopt;
    std::optional<EntryRow> row;
    if (cursor.recordCount() > 0) {
        row = EntryRow{};
        row->number = number;
        row->dateText = cursor.readText(QStringLiteral("我的日期"));
        row->income = cursor.readNumber(QStringLiteral("我的收入"));
        row->expense = cursor.readNumber(QStringLiteral("我的支出"));
        row->note = cursor.readText(QStringLiteral("我的备注"));
        row->person = cursor.readText(QStringLiteral("我的操作员"));
    }
    cursor.close();
    return row;
}

bool EntryStore::remove(qint64 number)
{
    Recordset &cursor = m_book.mainCursor();
    m_book.bindCursor(cursor);
    const bool done = cursor.open(QStringLiteral("delete from home_sz where 我的编号=?"), Recordset::Source::Sql,
                                  {number});
    cursor.close();
    return done;
}
