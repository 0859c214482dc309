#include "EntryWriter.h"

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
    if (!m_book.ensureOpen() || !EntryStore(m_book).acceptsAmount(entry.amount))
        return false;
    Transaction transaction(m_book.connection());
    return transaction.isActive()
        && EntryStore(m_book).update(number, entry.kind, entry.amount, entry.when, entry.note, entry.person)
        && countUses(entry) && transaction.commit();
}

qint64 EntryWriter::insertCounted(const TypedEntry &entry)
{
    if (!EntryStore(m_book).acceptsAmount(entry.amount))
        return 0;
    const qint64 number = EntryStore(m_book).insert(entry.kind, entry.amount, entry.when, entry.note, entry.person);
    return number > 0 && countUses(entry) ? number : 0;
}

bool EntryWriter::countUses(const TypedEntry &entry)
{
    UsageCounters counters(m_book);
    const QString note = normaliseNote(entry.note);
    return counters.countAmount(entry.kind, entry.amount) && (note.isEmpty() || counters.countEvent(entry.kind, note))
        && counters.countPerson(EntryStore::personOrUnknown(entry.person));
}
