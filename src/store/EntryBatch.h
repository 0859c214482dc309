#pragma once

#include "store/EntryRow.h"
#include "store/SqlStatement.h"
#include "store/TypedEntry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class BookDatabase;

// Many typed entries stored as one action (an import), inside a transaction the caller holds.
// Rows go in through one prepared statement; the usage counters are raised when the batch is
// finished, each value once by the number of its uses, which leaves them as raising them entry
// by entry would, in a fraction of the time on a large book.
class EntryBatch
{
public:
    explicit EntryBatch(BookDatabase &book);

    // The new entry number, or 0 when the engine refused the row (it has said why).
    qint64 add(const TypedEntry &entry);
    // Raises the counters of every entry added. False when the engine refused (it has said why).
    bool finish();

private:
    // The uses of one counted value, kept in the order values were first met.
    struct Uses
    {
        EntryKind kind;
        QVariant value;
        qint64 count = 0;
    };
    void note(QList<Uses> &uses, QHash<QString, int> &index, EntryKind kind, const QVariant &value, const QString &key);

    BookDatabase &m_book;
    SqlStatement m_insert;
    QList<Uses> m_amounts;
    QList<Uses> m_events;
    QList<Uses> m_people;
    QHash<QString, int> m_amountIndex;
    QHash<QString, int> m_eventIndex;
    QHash<QString, int> m_personIndex;
};
