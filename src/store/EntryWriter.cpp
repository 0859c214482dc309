/*
 * Writes entries inside transactions and keeps the usage counters in step with them. A Batch opens
 * the book and starts a transaction when made, adds rows through the writer's one prepared insert
 * statement, tallies each stored entry, and on commit() raises the counters from the tally before
 * committing. add() runs a batch of one entry, and modify() updates one row and raises the
 * counters for its new values in its own transaction. With Counting::None the counters are left
 * alone.
 */
#include "EntryWriter.h"

#include "app/AmountRange.h"
#include "store/BookDatabase.h"
#include "store/UsageCounters.h"

namespace {

const QString InsertStatement = QStringLiteral(
    "insert into home_sz (我的日期, 我的收入, 我的支出, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间) "
    "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");

// The transaction of a writer's action, on the book as opened for it.
DbConnection &openedBook(BookDatabase &book)
{
    // Called from Batch's member initialiser, so the book is opened before its transaction is made
    // on the connection.
    book.ensureOpen();
    return book.connection();
}

} // namespace

EntryWriter::EntryWriter(BookDatabase &book, Counting counting) : m_book(book), m_counting(counting)
{ }

bool EntryWriter::acceptsAmount(double amount)
{
    if (AmountRange::contains(amount))
        return true;
    m_book.connection().reportError(AmountRange::refusal(QString::number(amount, 'g', 15)));
    return false;
}

qint64 EntryWriter::insert(const EntryValues &entry)
{
    // A refused amount is stopped before any statement is prepared or run.
    if (!acceptsAmount(entry.amount()))
        return 0;
    DbConnection &book = m_book.connection();
    // Prepared once for the writer's book: a batch appends thousands of rows through it.
    if (!m_insert.isValid())
        m_insert = book.prepare(InsertStatement);
    // The one statement is reused for every row, so its last run is cleared before new values are
    // bound.
    m_insert.reset();
    // The values follow ?1 to ?9 of InsertStatement: income before expense, then day, month, year
    // and the date at midnight.
    if (!m_insert.isValid()
        || !m_insert.bindAll({entry.dateText, entry.income, entry.expense, entry.note, entry.person, entry.keys.day,
                              entry.keys.month, entry.keys.year, entry.storedDate()})
        || !m_insert.run()) {
        book.reportError(m_insert);
        return 0;
    }
    return book.lastInsertId();
}

bool EntryWriter::raiseCounters(UsageTally &tally)
{
    // With no counting the tally is ignored and the call succeeds at once.
    if (m_counting == Counting::None)
        return true;
    UsageCounters counters(m_book);
    return tally.raise(counters);
}

qint64 EntryWriter::add(const TypedEntry &entry)
{
    return add(EntryValues::of(entry));
}

qint64 EntryWriter::add(const EntryValues &entry)
{
    Batch batch(*this);
    const qint64 number = batch.add(entry);
    // The number is given only when the row was stored and the batch committed; otherwise 0, and
    // commit() is not reached after a refused row.
    return number > 0 && batch.commit() ? number : 0;
}

bool EntryWriter::modify(qint64 number, const TypedEntry &typed)
{
    const EntryValues entry = EntryValues::of(typed);
    if (!m_book.ensureOpen() || !acceptsAmount(entry.amount()))
        return false;
    DbConnection &book = m_book.connection();
    // The update and the counter raise commit together; every early return below skips commit().
    Transaction transaction(book);
    if (!transaction.isActive())
        return false;
    if (!book.execute(QStringLiteral("update home_sz set 我的日期=?,我的收入=?,我的支出=?,我的备注=?,我的操作员=?,"
                                     "我的年=?,我的月=?,我的日=?,我的时间=? where 我的编号=?"),
                      {entry.dateText, entry.income, entry.expense, entry.note, entry.person, entry.keys.year,
                       entry.keys.month, entry.keys.day, entry.storedDate(), number})) {
        return false;
    }
    // An entry deleted meanwhile must not pass for saved.
    if (book.changes() == 0) {
        book.reportError(QStringLiteral("要修改的记录已不存在"));
        return false;
    }
    // A tally of this one entry, raised by 1 for its amount, note and person.
    UsageTally uses;
    uses.note(entry);
    return raiseCounters(uses) && transaction.commit();
}

bool EntryWriter::remove(qint64 number)
{
    return m_book.ensureOpen()
        && m_book.connection().execute(QStringLiteral("delete from home_sz where 我的编号=?1"), {number});
}

EntryWriter::Batch::Batch(EntryWriter &writer) : m_writer(writer), m_transaction(openedBook(writer.m_book))
{ }

qint64 EntryWriter::Batch::add(const EntryValues &entry)
{
    // When the transaction did not start, every entry is refused with 0.
    if (!isActive())
        return 0;
    const qint64 number = m_writer.insert(entry);
    // Only entries that were stored are tallied.
    if (number > 0)
        m_uses.note(entry);
    return number;
}

bool EntryWriter::Batch::commit()
{
    // The counters are raised inside the batch's transaction, before it commits.
    return isActive() && m_writer.raiseCounters(m_uses) && m_transaction.commit();
}
