#pragma once

#include "db/SqlStatement.h"
#include "store/DateGroups.h"
#include "store/EntryRow.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

class DbConnection;

// The reads of entries that the list, the overview and the statistics run, on one connection.
// Statements that run for every row shown are prepared once; walks over many rows go row by row.
// A failure is reported by the connection and gives false or nothing.
class EntryQueries
{
public:
    // Which entries a list shows: a condition on home_sz with its bound values.
    struct Selection
    {
        QString where; // empty for all entries
        QVariantList values;

        // The last 100 entries by date, with every entry that shares the 100th date.
        static Selection last100();
        // The month key is always written as yyyy/MM, so equality finds what a pattern would.
        static Selection month(const QString &monthKey);
        // Both whole days belong to the range.
        static Selection dateRange(const QDate &start, const QDate &end);
        static Selection all() { return {}; }
    };

    using Key = DateGroup;
    using Sums = GroupSum;

    explicit EntryQueries(DbConnection &connection);

    // The entry numbers of the selection in the list's order (by date, then number).
    bool orderedNumbers(const Selection &selection, std::vector<qint64> *numbers);
    bool totals(const Selection &selection, double *expense, double *income);
    // One entry by its number; an entry that is not there gives an empty row with number 0.
    std::optional<EntryRow> entry(qint64 number);

    // The distinct keys of entries from the latest down; limit 0 for all of them.
    std::optional<QStringList> latestKeys(Key key, int limit = 0);
    std::optional<Sums> sumsOf(Key key, const QString &value);

    // Statements prepared for this connection are given back before it closes.
    void reset();

private:
    SqlStatement prepared(const QString &sql, const Selection &selection);

    DbConnection &m_connection;
    SqlStatement m_oneEntry;
};
