/*
 * Checks the entry queries against a small book of known entries: which entries a selection picks
 * and in what order, the expense and income totals, lookup of one entry by number, the newest
 * period keys and the sums of one period. It also checks that renaming the entry table makes each
 * query fail with one dialog that carries the database's error text. Straight on the connection,
 * it checks how the SQL functions sum and total behave at the edges of the double range. Each test
 * builds its own book in a temporary directory, so the tests share no state.
 */
#include "ScriptedDialogs.h"
#include "TestBook.h"
#include "db/SqlStatement.h"
#include "store/EntryQueries.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds a local date and time on the whole hour; the hour defaults to noon, so only the day
// matters unless an hour is given.
QDateTime at(int year, int month, int day, int hour = 12)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0, 0));
}

// A small book: entries over two years, two on one day, one at the very start and end of a day.
struct SmallBook
{
    QTemporaryDir dir;
    // Declared after dir, so the directory exists before the book is created in it; members are
    // destroyed in reverse order, so the directory also outlives the book.
    TestBook book{dir.path()};
    // Number of the first entry added; the tests reach the third entry as first + 2, which relies
    // on consecutive numbering.
    qint64 first = 0;

    SmallBook()
    {
        // Totals over all five entries: expense 10 + 2.5 + 7.5 = 20, income 3000 + 100 = 3100.
        first = book.add(EntryKind::Expense, 10, at(2011, 12, 31, 23));
        // Midnight on 1 January is the first instant of its day, so a range ending on that day
        // must include it.
        book.add(EntryKind::Income, 3000, at(2012, 1, 1, 0));
        book.add(EntryKind::Expense, 2.5, at(2012, 5, 6, 8), QStringLiteral("早饭"));
        book.add(EntryKind::Expense, 7.5, at(2012, 5, 6, 20), QStringLiteral("晚饭"));
        // The last second of May 2012, so a month or day selection must count up to 23:59:59
        // inclusive.
        book.add(EntryKind::Income, 100, QDateTime(QDate(2012, 5, 31), QTime(23, 59, 59)));
    }
    EntryQueries queries() { return EntryQueries(book.book().connection()); }
};

} // namespace

class TestEntryQueries : public QObject
{
    Q_OBJECT
private slots:
    void selections_data();
    void selections();
    void oneEntryByNumber();
    void latestKeysAndSums();
    void damagedTableIsReported();
    void sumsNeverOverflow_data();
    void sumsNeverOverflow();
};

void TestEntryQueries::selections_data()
{
    QTest::addColumn<EntryQueries::Selection>("selection");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("expense");
    QTest::addColumn<double>("income");
    // With only five entries, the last hundred are all of them, so both rows expect the same
    // numbers.
    QTest::newRow("all") << EntryQueries::Selection::all() << 5 << 20.0 << 3100.0;
    QTest::newRow("last 100") << EntryQueries::Selection::last100() << 5 << 20.0 << 3100.0;
    // May 2012 holds the two meals on the 6th (2.5 + 7.5 = 10 expense) and the 100 income on the
    // 31st.
    QTest::newRow("month") << EntryQueries::Selection::month(QStringLiteral("2012/05")) << 3 << 10.0 << 100.0;
    QTest::newRow("month without entries")
        << EntryQueries::Selection::month(QStringLiteral("2012/04")) << 0 << 0.0 << 0.0;
    // Both end days count whole: 23:00 on 31 December and 00:00 on 1 January give 2 entries, 10
    // expense and 3000 income.
    QTest::newRow("range of whole days") << EntryQueries::Selection::dateRange(QDate(2011, 12, 31), QDate(2012, 1, 1))
                                         << 2 << 10.0 << 3000.0;
    QTest::newRow("one day") << EntryQueries::Selection::dateRange(QDate(2012, 5, 31), QDate(2012, 5, 31)) << 1 << 0.0
                             << 100.0;
}

void TestEntryQueries::selections()
{
    QFETCH(EntryQueries::Selection, selection);
    QFETCH(int, count);
    QFETCH(double, expense);
    QFETCH(double, income);
    SmallBook f;
    EntryQueries queries = f.queries();
    std::vector<qint64> numbers;
    QVERIFY(queries.orderedNumbers(selection, &numbers));
    QCOMPARE(int(numbers.size()), count);
    QVERIFY(std::is_sorted(numbers.begin(), numbers.end()));
    // Starting at -1 makes the comparisons fail if totals leaves an output untouched.
    double totalExpense = -1;
    double totalIncome = -1;
    QVERIFY(queries.totals(selection, &totalExpense, &totalIncome));
    QCOMPARE(totalExpense, expense);
    QCOMPARE(totalIncome, income);
}

void TestEntryQueries::oneEntryByNumber()
{
    SmallBook f;
    EntryQueries queries = f.queries();
    // f.first + 2 is the third entry added, the 2.5 breakfast at 08:00 on 6 May 2012.
    const auto row = queries.entry(f.first + 2);
    QVERIFY(row);
    QCOMPARE(row->number, f.first + 2);
    // The date comes back as zero-padded year/month/day hour:minute:second text.
    QCOMPARE(row->dateText, QStringLiteral("2012/05/06 08:00:00"));
    QCOMPARE(row->expense, 2.5);
    QCOMPARE(row->note, QStringLiteral("早饭"));
    // Asked again with the statement it prepared the first time.
    QCOMPARE(queries.entry(f.first)->expense, 10.0);
    // An absent number is not an error: the optional is filled, with number 0, whereas a failed
    // query gives an empty one.
    const auto missing = queries.entry(9999);
    QVERIFY(missing);
    QCOMPARE(missing->number, 0);
}

void TestEntryQueries::latestKeysAndSums()
{
    SmallBook f;
    EntryQueries queries = f.queries();
    // With no limit given, all three months that hold entries come back, distinct and newest
    // first.
    QCOMPARE(queries.latestKeys(EntryQueries::Key::Month).value(),
             (QStringList{QStringLiteral("2012/05"), QStringLiteral("2012/01"), QStringLiteral("2011/12")}));
    // A limit of 1 keeps only the newest year.
    QCOMPARE(queries.latestKeys(EntryQueries::Key::Year, 1).value(), QStringList{QStringLiteral("2012")});
    const auto may6 = queries.sumsOf(EntryQueries::Key::Day, QStringLiteral("2012/05/06"));
    QVERIFY(may6);
    QCOMPARE(may6->expense, 10.0);
    QCOMPARE(may6->income, 0.0);
    // A key with no entries sums to 0 rather than giving no result.
    QCOMPARE(queries.sumsOf(EntryQueries::Key::Year, QStringLiteral("2010"))->expense, 0.0);
}

void TestEntryQueries::damagedTableIsReported()
{
    ScriptedDialogs dialogs;
    SmallBook f;
    // Renaming the entry table makes every later query fail with a database error.
    QVERIFY(f.book.book().connection().execute(QStringLiteral("alter table home_sz rename to home_sz_old")));
    EntryQueries queries = f.queries();
    double expense = 0;
    double income = 0;
    // One OK answer is queued before each of the three failing calls; the dialog count at the end
    // shows each failure is reported exactly once.
    dialogs.answerOk();
    QVERIFY(!queries.totals(EntryQueries::Selection::all(), &expense, &income));
    QVERIFY(dialogs.last().text.contains(QStringLiteral("no such table: home_sz")));
    QCoreApplication::processEvents();
    dialogs.answerOk();
    QVERIFY(!queries.entry(f.first));
    QCoreApplication::processEvents();
    dialogs.answerOk();
    QVERIFY(!queries.latestKeys(EntryQueries::Key::Year));
    QCOMPARE(dialogs.shown().size(), 3);
}

void TestEntryQueries::sumsNeverOverflow_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("result");
    // Wraps literal rows in a subquery whose only column is named x.
    const QString values = QStringLiteral("(select column1 as x from (values %1))");
    auto sum = [&](const char *function, const char *rows) {
        return QStringLiteral("select %1(x) from ").arg(QLatin1String(function)) + values.arg(QLatin1String(rows));
    };
    QTest::newRow("amounts") << sum("sum", "(12.5),(0.25),(null)") << QVariant(12.75);
    // Integer inputs give an integer sum: 2 + 3 comes back as qint64 5, not as a double.
    QTest::newRow("whole numbers stay whole") << sum("sum", "(2),(3)") << QVariant(qint64(5));
    // sum over nothing but nulls gives NULL, while total gives 0.0.
    QTest::newRow("no value is null") << sum("sum", "(null)") << QVariant();
    QTest::newRow("total of no value") << sum("total", "(null)") << QVariant(0.0);
    // Two 1e308 values exceed the largest double; the sum must stop at that finite maximum instead
    // of becoming infinity.
    QTest::newRow("beyond the largest double") << sum("sum", "(1e308),(1e308)") << QVariant(1.7976931348623157e308);
    // The running total is not clamped along the way: 1e308 + 1e308 - 1.5e308 = 0.5e308, whereas
    // clamping the 2e308 partial sum would leave about 0.297e308.
    QTest::newRow("back within range") << sum("total", "(1e308),(1e308),(-1.5e308)") << QVariant(0.5e308);
    // 9e999 reads as infinity; here positive and negative infinity must cancel, leaving 5.0.
    QTest::newRow("infinities") << sum("sum", "(9e999),(-9e999),(5.0)") << QVariant(5.0);
    // INT64_MAX + 1 does not fit a 64-bit integer, so the sum must switch to the double 2^63.
    QTest::newRow("whole numbers beyond 64 bits")
        << sum("sum", "(9223372036854775807),(1)") << QVariant(9223372036854775808.0);
    // Window sum over each row and the one before it, ordered by x: 1.0, then 1.0 + 1e308 shown as
    // 1.0e+308, then 1e308 + 1e308 clamped to the largest double.
    QTest::newRow("window") << QStringLiteral("select group_concat(s) from (select sum(x) over (order by x rows 1 "
                                              "preceding) as s from ")
            + values.arg(QLatin1String("(1e308),(1e308),(1.0)"))
            + u')' << QVariant(QStringLiteral("1.0,1.0e+308,1.79769313486232e+308"));
}

void TestEntryQueries::sumsNeverOverflow()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, result);
    QTemporaryDir dir;
    TestBook book(dir.path());
    SqlStatement statement = book.book().connection().prepare(sql);
    QVERIFY2(statement.next(), qPrintable(statement.errorText()));
    const QVariant value = statement.value(0);
    // Types are compared first, so an integer 5 cannot pass for a double 5.0; doubles are then
    // compared fuzzily, since sums of large values round.
    QCOMPARE(value.typeId(), result.typeId());
    if (result.typeId() == QMetaType::Double)
        QVERIFY2(qFuzzyCompare(value.toDouble(), result.toDouble()), qPrintable(value.toString()));
    else
        QCOMPARE(value, result);
}

QTEST_MAIN(TestEntryQueries)
#include "TestEntryQueries.moc"
