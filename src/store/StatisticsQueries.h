#pragma once

#include "store/DateGroups.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class BookDatabase;
class SqlStatement;

// One entry of a day as the single-day page lists it.
struct DayEntry
{
    QString dayKey;
    double expense = 0.0;
    double income = 0.0;
    QString note;
};

// The sums of expense and income of one person or one note.
struct NamedSums
{
    QString name;
    double expense = 0.0;
    double income = 0.0;
};

// One entry found by a keyword: listed as the single-day page lists them.
using KeywordEntry = DayEntry;

// The statements behind the statistics: grouped sums by the year, month and day keys that the
// entries carry, and the entries of one day. They only read the book. A statement that fails
// is reported as every engine failure is, and gives no rows.
class StatisticsQueries
{
public:
    using Period = DateGroup;
    // What the shares and the keyword search look at: 我的操作员 or 我的备注.
    enum class Field { Person, Note };

    explicit StatisticsQueries(BookDatabase &book);

    // Every key of the period with its sums, in ascending key order.
    QList<GroupSum> sumsBy(Period period);
    // The days from start to end with entries, both ends included, in ascending order.
    QList<GroupSum> daySumsBetween(const QDate &start, const QDate &end);
    // The days among the given day keys that have entries, in ascending order.
    QList<GroupSum> daySumsOf(const QStringList &dayKeys);
    // The entries of one day in the order they were recorded.
    QList<DayEntry> entriesOfDay(const QString &dayKey);

    // Every person (or note) of the period key with its sums, in ascending order of the names.
    // An empty key means every entry.
    QList<NamedSums> sharesBy(Field field, Period period, const QString &periodKey);

    // The entries whose person (or note) holds the keyword, in date order. "%" and "_" in the
    // keyword are searched for as they are; an empty keyword finds every entry.
    QList<KeywordEntry> keywordEntries(Field field, const QString &keyword);
    // The same entries summed per period key, in ascending key order.
    QList<GroupSum> keywordSums(Field field, Period period, const QString &keyword);

    // The key column of a period: 我的年, 我的月 or 我的日.
    static QString fieldColumn(Field field);
    // The LIKE pattern (escape character "\") that finds the keyword anywhere in a text.
    static QString containsPattern(const QString &keyword);

private:
    using RowReader = std::function<void(const SqlStatement &)>;
    QList<GroupSum> groupSums(const QString &sql, const QVariantList &values);
    // Runs the statement through all its rows; false (and reported) on failure.
    bool run(const QString &sql, const QVariantList &values, const RowReader &read);

    BookDatabase &m_book;
};
