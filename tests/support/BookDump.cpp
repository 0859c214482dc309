/*
 * Reads a book file, which is an SQLite database, back as text lines, and writes one entry into it
 * through a separate connection. rowsOf runs one query and turns each result row into its cells
 * joined by '|'. bookDump uses rowsOf twice: once to list the user tables by name, then once per
 * table for its rows in rowid order, each block headed by "[table]". addEntryFromOutside inserts a
 * row with fixed date fields and only the expense and note bound.
 */
#include "BookDump.h"

#include <QFile>

#include <sqlite3.h>

namespace {

QStringList rowsOf(sqlite3 *db, const QByteArray &sql)
{
    QStringList rows;
    sqlite3_stmt *statement = nullptr;
    // A query that fails to prepare yields no rows, so a table that cannot be read shows as empty.
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        return rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList cells;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
            // sqlite3_column_text returns a null pointer for SQL NULL, so NULL prints as "<null>"
            // and stays distinct from an empty text.
            cells.append(text ? QString::fromUtf8(text) : QStringLiteral("<null>"));
        }
        rows.append(cells.join(u'|'));
    }
    sqlite3_finalize(statement);
    return rows;
}

} // namespace

QStringList bookDump(const QString &path)
{
    sqlite3 *db = nullptr;
    QStringList dump;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QStringList tables = rowsOf(
            db, "select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name");
        for (const QString &table : tables) {
            dump.append(QStringLiteral("[") + table + u']');
            dump += rowsOf(db, "select * from \"" + table.toUtf8() + "\" order by rowid");
        }
    }
    // Called even when the open failed, because sqlite3_open_v2 can still return a handle that
    // must be released.
    sqlite3_close_v2(db);
    return dump;
}

bool addEntryFromOutside(const QString &path, double expense, const QString &note)
{
    sqlite3 *db = nullptr;
    bool done = false;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // Waits up to 10000 ms for a lock held by another connection instead of failing at once
        // with SQLITE_BUSY.
        sqlite3_busy_timeout(db, 10000);
        sqlite3_stmt *statement = nullptr;
        const char *sql =
            "insert into home_sz (我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间)"
            " values ('2012/05/06 10:00:00', ?1, 0, ?2, '自己', '2012/05/06', '2012/05', '2012', '2012-05-06 "
            "00:00:00')";
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
            sqlite3_bind_double(statement, 1, expense);
            const QByteArray text = note.toUtf8();
            sqlite3_bind_text(statement, 2, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            // Succeeds only when the insert runs to completion; a busy timeout or a constraint
            // error leaves it false.
            done = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return done;
}
