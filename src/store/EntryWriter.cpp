#include "EntryWriter.h"

#include "app/AmountRange.h"
#include "store/BookDatabase.h"
#include "store/EntryStore.h"
#include "store/Transaction.h"
#include "store/UsageCounters.h"

EntryWriter::EntryWriter(BookDatabase &book) : m_book(book)
{ }

qint64 EntryWriter::add(const TypedEntry &entry)
{
    if (!m_book.ensureOpen())
        return 0;
    Transaction transaction(m_book.connection());
    if (!transaction.isActive())
        return 0;
    const qint64 number = insertCounted(entry);
    return number > 0 && transaction.commit() ? number : 0;
}

bool EntryWriter::modify(qint64 number, const TypedEntry &entry)
{
    if (!m_book.ensureOpen() || !isInRange(entry))
        return false;
    Transaction transaction(m_book.connection());
    return transaction.isActive()
        && EntryStore(m_book).update(number, entry.kind, entry.amount, entry.when, entry.note, entry.person)
        && countUses(entry) && transaction.commit();
}

qint64 EntryWriter::insertCounted(const TypedEntry &entry)
{
    if (!isInRange(entry))
        return 0;
    const qint64 number = EntryStore(m_book).insert(entry.kind, entry.amount, entry.when, entry.note, entry.person);
    return number > 0 && countUses(entry) ? number : 0;
}

bool EntryWriter::isInRange(const TypedEntry &entry)
{
    if (AmountRange::contains(entry.amount))
        return true;
    // Every way in refuses such an amount with its own message first; this is the last guard.
    m_book.connection().reportError(AmountRange::refusal(QString::number(entry.amount, 'g', 15)));
    return false;
}

bool EntryWriter::countUses(const TypedEntry &entry)
{
    UsageCounters counters(m_book);
    const QString note = normaliseNote(entry.note);
    return counters.countAmount(entry.kind, entry.amount) && (note.isEmpty() || counters.countEvent(entry.kind, note))
        && counters.countPerson(EntryStore::personOrUnknown(entry.person));
}
