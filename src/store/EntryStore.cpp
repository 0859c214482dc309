/*
 * Writes and reads single entries of home_sz on the book's connection, each method first making
 * sure the book is open. prepare() derives every stored column from what the editor gives: the
 * date text, the day, month and year keys, the amount put into expense or income by kind, the note
 * normalised and an empty person replaced. The insert statement and insertValues() are public so
 * writers of many rows bind the same columns in the same order.
 */
#include "EntryStore.h"

#include "app/AmountRange.h"
#include "app/DateTexts.h"
#include "store/BookDatabase.h"
#include "store/Recordset.h"

namespace {

// The values the editor stores for an entry.
EntryValues prepare(EntryKind kind, double amount, const QDateTime &when, const QString &note, const QString &person)
{
    EntryValues entry;
    entry.dateText = entryDateText(when);
    entry.keys = dateKeysOf(when);
    // Exactly one amount carries the value: an expense of 12.5 gives expense 12.5 and income 0.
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
    // The pair "\r\n" is replaced first so one Windows line break becomes one blank, not two:
    // "a\r\nb" gives "a b".
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // Line breaks typed on this desktop are single characters.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    // "a/b" gives "a b", so a note never splits into two events.
    text.replace(u'/', u' ');
    return text;
}

EntryStore::EntryStore(BookDatabase &book) : m_book(book)
{ }

bool EntryStore::acceptsAmount(double amount)
{
    if (AmountRange::contains(amount))
        return true;
    // The refused amount is printed with up to 15 significant digits.
    m_book.connection().reportError(AmountRange::refusal(QString::number(amount, 'g', 15)));
    return false;
}

QString EntryStore::personOrUnknown(const QString &person)
{
    // Only an empty name is replaced; a name of blanks is kept.
    return person.isEmpty() ? QStringLiteral("未知") : person;
}

qint64 EntryStore::insert(EntryKind kind, double amount, const QDateTime &when, const QString &note,
                          const QString &person)
{
    return insert(prepare(kind, amount, when, note, person));
}

const QString EntryStore::InsertStatement = QStringLiteral(
    "insert into home_sz (我的日期, 我的收入, 我的支出, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间) "
    "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");

QVariantList EntryStore::insertValues(const EntryValues &entry)
{
    // The order follows ?1 to ?9 of InsertStatement: date text, income, expense, note, person,
    // day, month, year, and 我的时间 at midnight of the date.
    return {entry.dateText,
            entry.income,
            entry.expense,
            entry.note,
            entry.person,
            entry.keys.day,
            entry.keys.month,
            entry.keys.year,
            Recordset::storedDateTime(QDateTime(entry.date, QTime(0, 0)), Recordset::DatePart::DateOnly)};
}

EntryValues EntryStore::valuesOf(EntryKind kind, double amount, const QDateTime &when, const QString &note,
                                 const QString &person)
{
    return prepare(kind, amount, when, note, person);
}

qint64 EntryStore::insert(const EntryValues &entry)
{
    if (!m_book.ensureOpen())
        return 0;
    DbConnection &book = m_book.connection();
    // 0 is the failure value; lastInsertId() is read only after the insert ran.
    return book.execute(InsertStatement, insertValues(entry)) ? book.lastInsertId() : 0;
}

bool EntryStore::update(qint64 number, EntryKind kind, double amount, const QDateTime &when, const QString &note,
                        const QString &person)
{
    if (!m_book.ensureOpen())
        return false;
    const EntryValues entry = prepare(kind, amount, when, note, person);
    const QString storedDate = Recordset::storedDateTime(when, Recordset::DatePart::DateOnly);
    DbConnection &book = m_book.connection();
    // The placeholders are plain ? taken in order, so the values list here gives year, month, day
    // in that order, unlike the insert.
    if (!book.execute(QStringLiteral("update home_sz set 我的日期=?,我的收入=?,我的支出=?,我的备注=?,我的操作员=?,"
                                     "我的年=?,我的月=?,我的日=?,我的时间=? where 我的编号=?"),
                      {entry.dateText, entry.income, entry.expense, entry.note, entry.person, entry.keys.year,
                       entry.keys.month, entry.keys.day, storedDate, number})) {
        return false;
    }
    // An entry deleted meanwhile must not pass for saved.
    if (book.changes() == 0) {
        book.reportError(QStringLiteral("要修改的记录已不存在"));
        return false;
    }
    return true;
}

std::optional<EntryRow> EntryStore::load(qint64 number)
{
    if (!m_book.ensureOpen())
        return std::nullopt;
    DbConnection &book = m_book.connection();
    SqlStatement statement = book.prepare(
        QStringLiteral("select 我的日期, 我的收入, 我的支出, 我的备注, 我的操作员 from home_sz where 我的编号=?1"));
    statement.bind(1, number);
    // With no row, only an invalid statement or a failed step is reported; a number that is not
    // there gives nothing silently.
    if (!statement.next()) {
        if (!statement.isValid() || statement.failed())
            book.reportError(statement);
        return std::nullopt;
    }
    EntryRow row;
    row.number = number;
    row.dateText = statement.text(0);
    row.income = statement.number(1);
    row.expense = statement.number(2);
    row.note = statement.text(3);
    row.person = statement.text(4);
    return row;
}

bool EntryStore::remove(qint64 number)
{
    // Deleting a number that is not there still gives true, since only a failing statement counts.
    return m_book.ensureOpen()
        && m_book.connection().execute(QStringLiteral("delete from home_sz where 我的编号=?1"), {number});
}
