/*
 * Builds benchmark books of a requested number of entries, caches them, and supplies the timing
 * helpers the benches share. bookOfSize asks rowsIn how many entries the cached file holds and
 * calls generate only on a mismatch. generate writes the template, drops the home_sz indexes,
 * bulk-inserts seeded random entries in one transaction, then recreates the indexes from
 * BookSchema and runs ANALYZE. timeIt warms up once and returns the median of the timed runs.
 * SqliteAlone keeps one read-write connection whose time method hands a prepare, bind and step
 * loop to timeIt.
 */
#include "BenchBooks.h"

#include "store/BookSchema.h"
#include "store/BookTemplate.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace BenchBooks {

namespace {

// Folder the book sits under inside a root, giving root/<Title>/Data/home.mdb.
const QString Title = QStringLiteral("棠溪舟家庭记账软件");

// Returns -1 when the file cannot be opened, home_sz is missing or the count fails, so a missing
// or broken book never matches a non-negative size.
qint64 rowsIn(const QString &path)
{
    sqlite3 *db = nullptr;
    qint64 rows = -1;
    // Without SQLITE_OPEN_CREATE a missing file fails to open rather than being created empty at
    // the path.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from home_sz", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            rows = sqlite3_column_int64(statement, 0);
        // sqlite3_finalize accepts a null statement, so this also runs when prepare failed.
        sqlite3_finalize(statement);
    }
    // Runs even when the open failed, since sqlite3 may still hand back a handle that must be
    // released; closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
}

// Entries spread over ten years up to 12 December 2026, as a household would record them.
void generate(const Book &book, int entries)
{
    // Creates root/<Title>/Data and deletes any stale book, so the template is written to a fresh
    // file.
    QDir().mkpath(QFileInfo(book.path).path());
    QFile::remove(book.path);
    BookTemplate::writeTo(book.path);
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(book.path).constData(), &db);
    // The book is a disposable cache, so durability is traded for load speed; BEGIN puts every
    // insert in one transaction.
    sqlite3_exec(db, "PRAGMA synchronous=OFF; PRAGMA journal_mode=MEMORY; BEGIN;", nullptr, nullptr, nullptr);
    // Rows go in faster without the indexes; they are made again at the end.
    QList<QByteArray> indexes;
    sqlite3_stmt *names = nullptr;
    // Automatic indexes have a null sql and cannot be dropped, so only declared ones are listed.
    sqlite3_prepare_v2(db,
                       "select name from sqlite_master where type='index' and tbl_name='home_sz' and sql is not null",
                       -1, &names, nullptr);
    while (sqlite3_step(names) == SQLITE_ROW)
        indexes.append(reinterpret_cast<const char *>(sqlite3_column_text(names, 0)));
    // The names are all read and the statement finalized before any DROP runs, so sqlite_master is
    // not changed while it is still being stepped.
    sqlite3_finalize(names);
    for (const QByteArray &index : std::as_const(indexes))
        sqlite3_exec(db, QByteArray("DROP INDEX \"").append(index).append('"').constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(
        db,
        "insert into home_sz (我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间)"
        " values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)",
        -1, &insert, nullptr);
    // The empty note gives some entries no note at all.
    const QStringList notes = {QStringLiteral("早饭"), QStringLiteral("午饭"), QStringLiteral("晚饭"),
                               QStringLiteral("超市"), QStringLiteral("电费"), QStringLiteral("工资"),
                               QStringLiteral("交通"), QStringLiteral("")};
    const QStringList people = {QStringLiteral("妈妈"), QStringLiteral("爸爸"), QStringLiteral("自己")};
    const QDateTime first(QDate(2017, 1, 1), QTime(0, 0));
    const qint64 span = first.secsTo(QDateTime(QDate(2026, 12, 12), QTime(23, 0)));
    // A fixed seed makes every generation of a given size yield the same rows, so figures stay
    // comparable between runs.
    QRandomGenerator random(20261213);
    for (int i = 0; i < entries; ++i) {
        // bounded(double) returns values in [0, span), so every entry falls before the last
        // instant.
        const QDateTime when = first.addSecs(qint64(random.bounded(double(span))));
        // About one entry in ten is income.
        const bool income = random.bounded(10) == 0;
        // Whole cents from 0 to 99999, giving amounts from 0.00 to 999.99.
        const double amount = random.bounded(100000) / 100.0;
        // Parameters 6, 7 and 8 take the first 10, 7 and 4 bytes of this text: for "2021/03/07
        // 14:05:09" they are "2021/03/07", "2021/03" and "2021". Byte counts equal character
        // counts because the text is ASCII digits and separators.
        const QByteArray date = when.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8();
        const QByteArray note = notes.at(random.bounded(int(notes.size()))).toUtf8();
        const QByteArray person = people.at(random.bounded(int(people.size()))).toUtf8();
        // The same day at midnight with dashes, for example "2021-03-07 00:00:00".
        const QByteArray stored = when.toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
        // SQLITE_TRANSIENT makes sqlite3 copy the bytes, because these QByteArrays are destroyed
        // at the end of each iteration.
        sqlite3_bind_text(insert, 1, date.constData(), -1, SQLITE_TRANSIENT);
        // Exactly one of parameters 2 and 3 carries the amount, and the other gets 0.
        sqlite3_bind_double(insert, 2, income ? 0 : amount);
        sqlite3_bind_double(insert, 3, income ? amount : 0);
        sqlite3_bind_text(insert, 4, note.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 5, person.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 6, date.constData(), 10, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 7, date.constData(), 7, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 8, date.constData(), 4, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 9, stored.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(insert);
        // Reset lets the single prepared insert run again; the next iteration's binds replace
        // every parameter.
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // The commit comes before the indexes are recreated, so each index is built once over all rows
    // rather than updated per insert.
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    for (const QString &statement : BookSchema::indexStatements())
        sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
    // Gathers statistics so later benchmarks plan their queries against a populated book.
    sqlite3_exec(db, "ANALYZE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Takes a copy so the caller's order is untouched. For an even count it picks the upper middle:
// {1,2,3,4} gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

Book bookOfSize(int entries)
{
    // For 1000 entries the root is <temp>/kelvor-bench/1000/, so each size keeps its own cached
    // book.
    const QString root = QDir::tempPath() + QStringLiteral("/kelvor-bench/%1/").arg(entries);
    const Book book{root, root + Title + QStringLiteral("/Data/home.mdb")};
    if (rowsIn(book.path) != entries) {
        std::printf("generating a book of %d entries...\n", entries);
        // Flushes so the message shows before the long generation even when stdout is piped.
        std::fflush(stdout);
        generate(book, entries);
    }
    return book;
}

// Milliseconds, the median of a few warm runs.
double timeIt(const std::function<void()> &work, int runs)
{
    work(); // warm the page cache
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        // Nanoseconds divided by 1e6 keep fractions of a millisecond.
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

SqliteAlone::SqliteAlone(const QString &path)
{
    // READWRITE without CREATE makes a missing book fatal (exit code 2) instead of silently
    // creating an empty file.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite3 cannot open %s\n", qPrintable(path));
        std::exit(2);
    }
    // Waits up to five seconds on a locked book instead of failing at once.
    sqlite3_busy_timeout(m_db, 5000);
    sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
}

SqliteAlone::~SqliteAlone()
{
    // close_v2 defers the actual close if any statement is still unfinalized.
    sqlite3_close_v2(m_db);
}

// Each run prepares every statement anew and binds values[i] as text to parameter i+1 of each
// statement; for values {5, "x"} that is "5" to ?1 and "x" to ?2. Every row is then stepped
// through, reading column 0, and the statement is finalized.
double SqliteAlone::time(const QStringList &statements, const QVariantList &values, int runs)
{
    return timeIt(
        [&] {
            for (const QString &sql : statements) {
                sqlite3_stmt *statement = nullptr;
                sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr);
                for (int i = 0; i < values.size(); ++i) {
                    const QByteArray text = values.at(i).toString().toUtf8();
                    sqlite3_bind_text(statement, i + 1, text.constData(), -1, SQLITE_TRANSIENT);
                }
                while (sqlite3_step(statement) == SQLITE_ROW)
                    sqlite3_column_int64(statement, 0);
                sqlite3_finalize(statement);
            }
        },
        runs);
}

} // namespace BenchBooks
