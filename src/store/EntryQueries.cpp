/*
 * Builds the reads of home_sz entries on one connection. A Selection gives a where condition and
 * its values, which prepared() puts into the statement's %1 slot and binds in order. Row walks
 * call next() until it stops and then check the statement, so an empty result and a failure are
 * told apart. entry() keeps its statement prepared between calls until reset() drops it, and
 * latestKeys walks distinct date keys from the latest down.
 */
#include "EntryQueries.h"

#include "db/DbConnection.h"

namespace {

QString whereClause(const EntryQueries::Selection &selection)
{
    // The condition carries its own leading " where ", so for all entries the %1 slot takes
    // nothing.
    return selection.where.isEmpty() ? QString() : QStringLiteral(" where ") + selection.where;
}

QString storedDay(const QDate &day, const char *time)
{
    // 2012-05-08 with "23:59:59" gives "2012-05-08 23:59:59".
    return day.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// Walks the distinct keys of an indexed column from the latest down, one index seek each, so
// that a large book does not have to be read in full.
QString latestKeysStatement(const QString &column)
{
    // Each step takes the largest value below the previous one; after the smallest value the step
    // yields null, which stops the recursion and is filtered out. Keys 2012/05 and 2012/04 give
    // those two rows, then null.
    return QStringLiteral("with recursive k(v) as (select max(%1) from home_sz "
                          "union all select (select max(%1) from home_sz where %1 < k.v) from k where k.v is not null) "
                          "select v from k where v is not null")
        .arg(column);
}

} // namespace

EntryQueries::Selection EntryQueries::Selection::last100()
{
    // The subquery reads the date of the 100th latest entry; with fewer than 100 entries it finds
    // no row, coalesce gives '', and every text date is at least '', so all entries are chosen.
    return {QStringLiteral(
                "我的日期 >= coalesce((select 我的日期 from home_sz order by 我的日期 desc limit 1 offset 99), '')"),
            {}};
}

EntryQueries::Selection EntryQueries::Selection::month(const QString &monthKey)
{
    // The month key is bound as ?1, not written into the text.
    return {QStringLiteral("我的月 = ?1"), {monthKey}};
}

EntryQueries::Selection EntryQueries::Selection::dateRange(const QDate &start, const QDate &end)
{
    // 我的时间 holds the day at midnight.
    return {QStringLiteral("我的时间 between ?1 and ?2"), {storedDay(start, "00:00:00"), storedDay(end, "23:59:59")}};
}

EntryQueries::EntryQueries(DbConnection &connection) : m_connection(connection)
{ }

SqlStatement EntryQueries::prepared(const QString &sql, const Selection &selection)
{
    // A statement that failed to prepare is returned unbound; the callers find it invalid and
    // report it.
    SqlStatement statement = m_connection.prepare(sql.arg(whereClause(selection)));
    if (statement.isValid())
        statement.bindAll(selection.values);
    return statement;
}

bool EntryQueries::orderedNumbers(const Selection &selection, std::vector<qint64> *numbers)
{
    numbers->clear();
    SqlStatement statement = prepared(QStringLiteral("select 我的编号 from home_sz%1 order by 我的日期, 我的编号"),
                                      selection);
    while (statement.next())
        numbers->push_back(statement.integer(0));
    // The list is emptied on failure, so a caller never keeps a partial list.
    if (!statement.isValid() || statement.failed()) {
        m_connection.reportError(statement);
        numbers->clear();
        return false;
    }
    return true;
}

bool EntryQueries::totals(const Selection &selection, double *expense, double *income)
{
    SqlStatement statement = prepared(QStringLiteral("select total(我的支出), total(我的收入) from home_sz%1"),
                                      selection);
    // total() yields one row even when nothing matches (0.0), so no row here means the statement
    // failed.
    if (!statement.next()) {
        m_connection.reportError(statement);
        return false;
    }
    *expense = statement.number(0);
    *income = statement.number(1);
    return true;
}

std::optional<EntryRow> EntryQueries::entry(qint64 number)
{
    // Prepared on first use and kept; after a failed prepare it is set back to empty so the next
    // call tries again.
    if (!m_oneEntry.isValid()) {
        m_oneEntry = m_connection.prepare(
            QStringLiteral("select 我的日期, 我的支出, 我的收入, 我的备注, 我的操作员 from home_sz where 我的编号=?1"));
        if (!m_oneEntry.isValid()) {
            m_connection.reportError(m_oneEntry);
            m_oneEntry = SqlStatement();
            return std::nullopt;
        }
    }
    m_oneEntry.reset();
    m_oneEntry.bind(1, number);
    EntryRow row;
    // No row and no failure means the entry is gone: the default row with number 0 is returned.
    if (m_oneEntry.next()) {
        row.number = number;
        row.dateText = m_oneEntry.text(0);
        row.expense = m_oneEntry.number(1);
        row.income = m_oneEntry.number(2);
        row.note = m_oneEntry.text(3);
        row.person = m_oneEntry.text(4);
    } else if (m_oneEntry.failed()) {
        m_connection.reportError(m_oneEntry);
        return std::nullopt;
    }
    // Reset after reading so the kept statement does not stay in the middle of a read between
    // calls.
    m_oneEntry.reset();
    return row;
}

std::optional<QStringList> EntryQueries::latestKeys(Key key, int limit)
{
    QString sql = latestKeysStatement(dateGroupColumn(key));
    // A limit of 0 or less adds no limit clause.
    if (limit > 0)
        sql += QStringLiteral(" limit %1").arg(limit);
    SqlStatement statement = m_connection.prepare(sql);
    QStringList keys;
    while (statement.next())
        keys.append(statement.text(0));
    if (!statement.isValid() || statement.failed()) {
        m_connection.reportError(statement);
        return std::nullopt;
    }
    return keys;
}

std::optional<EntryQueries::Sums> EntryQueries::sumsOf(Key key, const QString &value)
{
    // The grouping column is written into the text, and the key value is bound as ?1.
    SqlStatement statement = m_connection.prepare(
        QStringLiteral("select total(我的支出), total(我的收入) from home_sz where %1 = ?1").arg(dateGroupColumn(key)));
    statement.bind(1, value);
    if (!statement.next()) {
        m_connection.reportError(statement);
        return std::nullopt;
    }
    return Sums{value, statement.number(0), statement.number(1)};
}

void EntryQueries::reset()
{
    // The next entry() call prepares its statement anew.
    m_oneEntry = SqlStatement();
}
