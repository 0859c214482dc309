#include "StatisticsQueries.h"

#include "app/DateTexts.h"
#include "db/SqlStatement.h"
#include "store/BookDatabase.h"

namespace {

// The sums come from the covering indexes on (key, 我的支出, 我的收入) without touching the
// table (see BookSchema::indexStatements).
const QString SumsByKey = QStringLiteral(
    "select %1, sum(我的支出), sum(我的收入) from home_sz group by %1 order by %1 asc");
// A range of days by their day keys: for the entries the program writes, 我的日 is the date of
// 我的时间, so both select the same rows, but only the day keys have a covering index (ten
// years of a large book: 0.2 s against 5 s through 我的时间).
const QString SumsBetween = QStringLiteral(
    "select 我的日, sum(我的支出), sum(我的收入) from home_sz where 我的日 between ?1 and ?2 "
    "group by 我的日 order by 我的日 asc");
const QString SumsOfDays = QStringLiteral("select 我的日, sum(我的支出), sum(我的收入) from home_sz where 我的日 in "
                                          "(%1) group by 我的日 order by 我的日 asc");
const QString EntriesOfDay = QStringLiteral(
    "select 我的日, 我的支出, 我的收入, 我的备注 from home_sz where 我的日 = ?1 order by 我的编号 asc");

// Shares of every entry group through the covering index of the person or the note. Within a
// period the period's index finds the rows; "+" keeps the engine from walking the whole note
// index in name order instead (4 s against 0.4 s for a year of a large book).
const QString SharesOfAll = QStringLiteral(
    "select %1, sum(我的支出), sum(我的收入) from home_sz group by %1 order by %1 asc");
const QString SharesOfPeriod = QStringLiteral(
    "select %1, sum(我的支出), sum(我的收入) from home_sz where %2 = ?1 group by +%1 order by +%1 asc");
// A keyword is looked for in every entry: one pass over the table, then the matches are sorted
// ("+" keeps the engine from walking a date or key index and reading the table in its order,
// 4 s against 0.3 s on a large book).
const QString KeywordEntries = QStringLiteral(
    "select 我的日, 我的支出, 我的收入, 我的备注 from home_sz where %1 like ?1 escape '\\' "
    "order by +我的日期 asc, 我的编号 asc");
const QString KeywordSums = QStringLiteral(
    "select %2, sum(我的支出), sum(我的收入) from home_sz where %1 like ?1 escape '\\' group by +%2 order by +%2 asc");

QString dayKey(const QDate &day)
{
    return dateKeysOf(QDateTime(day, QTime(0, 0))).day;
}

} // namespace

StatisticsQueries::StatisticsQueries(BookDatabase &book) : m_book(book)
{ }

QString StatisticsQueries::fieldColumn(Field field)
{
    return field == Field::Person ? QStringLiteral("我的操作员") : QStringLiteral("我的备注");
}

QString StatisticsQueries::containsPattern(const QString &keyword)
{
    QString pattern = keyword;
    pattern.replace(u'\\', QStringLiteral("\\\\"));
    pattern.replace(u'%', QStringLiteral("\\%"));
    pattern.replace(u'_', QStringLiteral("\\_"));
    return u'%' + pattern + u'%';
}

QList<NamedSums> StatisticsQueries::sharesBy(Field field, Period period, const QString &periodKey)
{
    QList<NamedSums> shares;
    const QString column = fieldColumn(field);
    const QString sql = periodKey.isEmpty() ? SharesOfAll.arg(column)
                                            : SharesOfPeriod.arg(column, dateGroupColumn(period));
    const QVariantList values = periodKey.isEmpty() ? QVariantList() : QVariantList{periodKey};
    const bool ok = run(sql, values, [&shares](const SqlStatement &row) {
        shares.append({row.text(0), row.number(1), row.number(2)});
    });
    if (!ok)
        shares.clear();
    return shares;
}

QList<KeywordEntry> StatisticsQueries::keywordEntries(Field field, const QString &keyword)
{
    QList<KeywordEntry> entries;
    const bool ok = run(KeywordEntries.arg(fieldColumn(field)), {containsPattern(keyword)},
                        [&entries](const SqlStatement &row) {
                            entries.append({row.text(0), row.number(1), row.number(2), row.text(3)});
                        });
    if (!ok)
        entries.clear();
    return entries;
}

QList<GroupSum> StatisticsQueries::keywordSums(Field field, Period period, const QString &keyword)
{
    return groupSums(KeywordSums.arg(fieldColumn(field), dateGroupColumn(period)), {containsPattern(keyword)});
}

QList<GroupSum> StatisticsQueries::sumsBy(Period period)
{
    return groupSums(SumsByKey.arg(dateGroupColumn(period)), {});
}

QList<GroupSum> StatisticsQueries::daySumsBetween(const QDate &start, const QDate &end)
{
    return groupSums(SumsBetween, {dayKey(start), dayKey(end)});
}

QList<GroupSum> StatisticsQueries::daySumsOf(const QStringList &dayKeys)
{
    if (dayKeys.isEmpty())
        return {};
    QStringList parameters;
    QVariantList values;
    for (const QString &key : dayKeys) {
        parameters.append(QStringLiteral("?%1").arg(parameters.size() + 1));
        values.append(key);
    }
    return groupSums(SumsOfDays.arg(parameters.join(u',')), values);
}

QList<DayEntry> StatisticsQueries::entriesOfDay(const QString &dayKey)
{
    QList<DayEntry> entries;
    const bool ok = run(EntriesOfDay, {dayKey}, [&entries](const SqlStatement &row) {
        entries.append({row.text(0), row.number(1), row.number(2), row.text(3)});
    });
    if (!ok)
        entries.clear();
    return entries;
}

QList<GroupSum> StatisticsQueries::groupSums(const QString &sql, const QVariantList &values)
{
    QList<GroupSum> sums;
    const bool ok = run(sql, values, [&sums](const SqlStatement &row) {
        sums.append({row.text(0), row.number(1), row.number(2)});
    });
    if (!ok)
        sums.clear();
    return sums;
}

bool StatisticsQueries::run(const QString &sql, const QVariantList &values, const RowReader &read)
{
    if (!m_book.ensureOpen())
        return false;
    SqlStatement statement = m_book.connection().prepare(sql);
    if (statement.isValid() && statement.bindAll(values)) {
        while (statement.next())
            read(statement);
        if (!statement.failed())
            return true;
    }
    m_book.connection().reportError(statement);
    return false;
}
