#pragma once

#include "store/EntryRow.h"
#include "store/SqlStatement.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

class BookDatabase;

// An entry as a window or an importer has it in hand.
struct TypedEntry
{
    EntryKind kind = EntryKind::Expense;
    double amount = 0.0;
    QDateTime when;
    QString note;
    QString person;
};

// Saves an entry together with the usage counters of its amount, note and person, as one
// operation of the book. Its statements are prepared once per writer, so that an importer
// storing thousands of entries pays for each only once.
class EntryWriter
{
public:
    explicit EntryWriter(BookDatabase &book);
    ~EntryWriter();

    // The entry and its counters in a transaction of their own; the new entry number, or 0.
    qint64 add(const TypedEntry &entry);
    bool modify(qint64 number, const TypedEntry &entry);
    // For importers, whose caller holds a Transaction around many entries; the new number or 0.
    qint64 addInTransaction(const TypedEntry &entry);

private:
    struct Counter;
    bool countUses(const TypedEntry &entry);
    bool count(const Counter &counter, const QVariant &value);
    SqlStatement &statement(const QString &sql);

    BookDatabase &m_book;
    QHash<QString, std::shared_ptr<SqlStatement>> m_statements;
};
