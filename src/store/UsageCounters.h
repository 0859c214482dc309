#pragma once

#include "store/EntryRow.h"

#include <QStringList>
#include <QVariant>

class BookDatabase;

// How often each amount, note and person was used; the pick lists offer the most used first.
// Works on the pick cursor of the current book.
class UsageCounters
{
public:
    explicit UsageCounters(BookDatabase &book);

    // Raises the count by uses (a value met for the first time starts at uses). False when the
    // engine refused the write (it has said why).
    bool countAmount(EntryKind kind, double amount, qint64 uses = 1);
    bool countEvent(EntryKind kind, const QString &text, qint64 uses = 1);
    bool countPerson(const QString &name, qint64 uses = 1);

    // The people, most used first; "自己" when the book has none.
    QStringList peopleByUse();
    // The notes of the kind, most used first, at most limit of them.
    QStringList eventsByUse(EntryKind kind, int limit = 20);

    bool removePerson(const QString &name);

private:
    struct Counter
    {
        QString table;
        QString keyColumn;
        QString valueColumn;
        QString countColumn;
        bool countIsText = false;
    };
    static Counter amountCounter(EntryKind kind);
    static Counter eventCounter(EntryKind kind);
    static Counter personCounter();

    bool count(const Counter &counter, const QVariant &value, qint64 uses);
    static QVariant countValue(const Counter &counter, qint64 uses);
    QStringList byUse(const Counter &counter, int limit);

    BookDatabase &m_book;
};
