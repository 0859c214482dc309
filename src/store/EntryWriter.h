#pragma once

#include "store/TypedEntry.h"

class BookDatabase;

// Saves entries the way the program saves what a user typed: the row of home_sz and the usage
// counters of its amount, note and person, stored together or not at all. An amount outside
// AmountRange is refused (and said); the ways in check it first with a message of their own.
class EntryWriter
{
public:
    explicit EntryWriter(BookDatabase &book);

    // One user action in a transaction of its own. The new entry number, or 0 when nothing was
    // stored (the engine has said why).
    qint64 add(const TypedEntry &entry);
    bool modify(qint64 number, const TypedEntry &entry);

    // Importers that store many entries as one action use EntryBatch, which counts the same.

private:
    qint64 insertCounted(const TypedEntry &entry);
    bool countUses(const TypedEntry &entry);

    BookDatabase &m_book;
};
