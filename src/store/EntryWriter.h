#pragma once

#include "store/EntryRow.h"

#include <QDateTime>
#include <QString>

class BookDatabase;

// An entry as the user typed it, before the values of its row are derived.
struct TypedEntry
{
    EntryKind kind = EntryKind::Expense;
    double amount = 0.0;
    QDateTime when;
    QString note;
    QString person;
};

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

    // For importers that store many entries as one action: the caller holds the transaction.
    qint64 addInTransaction(const TypedEntry &entry);

private:
    bool isInRange(const TypedEntry &entry);
    bool countUses(const TypedEntry &entry);

    BookDatabase &m_book;
};
