#pragma once

#include "db/SqlStatement.h"
#include "db/Transaction.h"
#include "store/EntryValues.h"
#include "store/TypedEntry.h"
#include "store/UsageTally.h"

class BookDatabase;

// The one way entries are written into the current book. Every write is one user action: the rows
// and, as the counting says, the usage counters of their amounts, notes and people are stored
// together or not at all. An amount outside AmountRange is refused (and said); the ways in check
// it first with a message of their own. Engine failures are told by the book's connection.
// A writer is made for one action or batch: it does not outlive a switch of the book.
//
//     EntryWriter(book).add(typed);                       // the entry editor
//     EntryWriter::Batch batch(writer);                   // an import: many entries, one action
//     for (...) batch.add(values);
//     batch.commit();
class EntryWriter
{
public:
    enum class Counting {
        Uses, // raise the counters of each entry's amount, note and person, as the editor does
        None, // leave them: the entries were not typed here (the mobile import)
    };
    class Batch;

    explicit EntryWriter(BookDatabase &book, Counting counting = Counting::Uses);

    // One entry as an action of its own (or as part of a transaction the caller holds). The new
    // entry number, or 0 when nothing was stored.
    qint64 add(const TypedEntry &entry);
    qint64 add(const EntryValues &entry);
    // Rewrites an entry with new values (counted again, as the editor always has). False when
    // nothing was stored, also when the entry is gone.
    bool modify(qint64 number, const TypedEntry &entry);
    bool remove(qint64 number);

private:
    bool acceptsAmount(double amount);
    qint64 insert(const EntryValues &entry);
    bool raiseCounters(UsageTally &tally);

    BookDatabase &m_book;
    Counting m_counting;
    SqlStatement m_insert;
};

// Many entries as one user action (an import): one transaction from the batch's making to its
// commit. Writes of the caller's own on the book's connection in between (where imported rows
// came from) belong to the same action. A batch that is not committed stores nothing.
class EntryWriter::Batch
{
public:
    explicit Batch(EntryWriter &writer);

    // False when the transaction could not begin (the engine has said why).
    bool isActive() const { return m_transaction.isActive(); }
    // The new entry number, or 0 when the row was refused: the batch then stores nothing.
    qint64 add(const TypedEntry &entry) { return add(EntryValues::of(entry)); }
    qint64 add(const EntryValues &entry);
    // Raises the counters of every entry added and stores the whole batch.
    bool commit();

private:
    EntryWriter &m_writer;
    Transaction m_transaction;
    UsageTally m_uses;
};
