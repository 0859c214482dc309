#pragma once

#include "store/EntryRow.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class UsageCounters;
struct EntryValues;

// The uses of amounts, notes and people that entries of one action add to the usage counters,
// gathered so that each value is raised once by its number of uses. That leaves the counters as
// raising them entry by entry would (the amount as printed, a note when there is one, the
// person; texts without regard to letter case), in a fraction of the time for a large import.
class UsageTally
{
public:
    void note(const EntryValues &entry);
    // Raises the counters, amounts first, then notes, then people, each in the order first met;
    // empties the tally. False when the engine refused a write (it has said why).
    bool raise(UsageCounters &counters);

private:
    struct Uses
    {
        EntryKind kind;
        QVariant value;
        qint64 count = 0;
    };
    struct Values
    {
        QList<Uses> uses;
        QHash<QString, qsizetype> index;
        void add(EntryKind kind, const QVariant &value, const QString &key);
    };

    Values m_amounts;
    Values m_events;
    Values m_people;
};
