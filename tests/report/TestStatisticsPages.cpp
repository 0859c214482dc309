/*
 * Runs the report page writer end to end over a small test book. It covers the yearly, monthly and
 * daily list pages, a week list linking to per-day placeholder pages, and the single-day page
 * reached through such a link. Further cases are an empty book, book rows whose keys carry markup
 * or path pieces, and a report folder that cannot be created. Each test builds a Fixture whose
 * members are constructed in order, each using the ones before it. Written pages are read back as
 * GBK and compared with UTF-8 files under KELVOR_REPORT_DATA, line by line and then byte by byte.
 */
#include "FixedClock.h"
#include "TempHome.h"
#include "TestBook.h"
#include "platform/GbkCodec.h"
#include "report/PeriodDates.h"
#include "report/ReportPages.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Wednesday.
const QDateTime Today(QDate(2012, 5, 9), QTime(10, 0, 0));

// If the file cannot be read, the returned text names it, so the comparison fails with a readable
// reason.
QString expected(const QString &name)
{
    QFile file(QStringLiteral(KELVOR_REPORT_DATA) + name);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing expected page ") + name;
    return QString::fromUtf8(file.readAll());
}

// Pages are written in GBK, so they are decoded before being compared as text.
QString written(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing page ") + path;
    return GbkCodec::decode(file.readAll());
}

// An unreadable file gives empty bytes, which never equal a real page.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares line by line first, so that a difference shows where it is, then byte by byte.
void comparePages(const QString &path, const QString &wanted)
{
    // Splitting on CR LF leaves any bare LF or CR inside a line, where the line comparison shows
    // it.
    const QStringList actualLines = written(path).split(QStringLiteral("\r\n"));
    const QStringList wantedLines = wanted.split(QStringLiteral("\r\n"));
    // Matching lines are compared first so that the first differing line is reported, then the
    // counts, then the exact bytes of the GBK-encoded wanted page.
    for (int i = 0; i < std::min(actualLines.size(), wantedLines.size()); ++i)
        QCOMPARE(actualLines[i], wantedLines[i]);
    QCOMPARE(actualLines.size(), wantedLines.size());
    QCOMPARE(bytesOf(path), GbkCodec::encode(wanted));
}

// The link targets of a page, in order.
QStringList linksOf(const QString &page)
{
    // The expression is static, so it is built once. It captures each href, whether in single or
    // double quotes.
    static const QRegularExpression link(QStringLiteral("<a href=['\"]([^'\"]*)['\"]>"));
    QStringList targets;
    auto matches = link.globalMatch(page);
    while (matches.hasNext())
        targets.append(matches.next().captured(1));
    return targets;
}

// A book of four entries, with the report pages of a fresh run.
struct Fixture
{
    // The four entries give two years, two months and three days. The notes carry markup, quotes,
    // an ampersand and an apostrophe so that escaping shows on the pages, and the last entry is
    // added without an operator.
    Fixture() : clock(Today), book(home.dataDir())
    {
        book.add(EntryKind::Expense, 120, QDateTime(QDate(2011, 12, 31), QTime(20, 0)), QStringLiteral("年货"),
                 QStringLiteral("妈妈"));
        book.add(EntryKind::Expense, 40.3, QDateTime(QDate(2012, 5, 7), QTime(8, 0)), QStringLiteral("早饭<i>\"热\""),
                 QStringLiteral("妈妈"));
        book.add(EntryKind::Income, 3000, QDateTime(QDate(2012, 5, 7), QTime(18, 0)), QStringLiteral("工资 & 奖金"),
                 QStringLiteral("爸爸"));
        book.add(EntryKind::Expense, 987.6, QDateTime(QDate(2012, 5, 9), QTime(12, 0)), QStringLiteral("It's 晚饭"));
    }

    // The returned path is joined directly with file names such as "tongji.htm" below, so it must
    // end in a separator.
    QString htmlDir() const { return dir.path(); }

    // Construction follows this order: book uses home's data folder and the clock, and dir,
    // queries and pages are built on book and on each other.
    TempHome home;
    FixedClock clock;
    TestBook book;
    ReportDirectory dir{book.app()};
    StatisticsQueries queries{book.book()};
    ReportPages pages{dir, queries};
};

} // namespace

class TestStatisticsPages : public QObject
{
    Q_OBJECT
private slots:
    void listPagesAsWritten();
    void weekWithTodayEmptyDaysAndLinks();
    void singleDayPageAndItsWayBack();
    void emptyBookGivesHeadsOnly();
    void keysAndNotesFromTheBookStayText();
    void reportDirectoryThatCannotBeWritten();
};

void TestStatisticsPages::listPagesAsWritten()
{
    Fixture f;
    const ReportPages::Pass years = f.pages.yearlyPass();
    QVERIFY(years.page.written());
    QCOMPARE(years.page.path, f.htmlDir() + QStringLiteral("tongji.htm"));
    // The largest yearly sum is 3000, and BarScale's rule of largest sum plus 1000 gives 4000.
    QCOMPARE(years.scale.value(), qint64(4000));
    comparePages(years.page.path, expected(QStringLiteral("yearly.htm")));
    QCOMPARE(years.rows.size(), 2);
    QCOMPARE(years.rows[0].key, QStringLiteral("2011"));
    QCOMPARE(years.rows[1].key, QStringLiteral("2012"));

    const ReportPages::Pass months = f.pages.monthlyPass();
    QCOMPARE(months.page.path, f.htmlDir() + QStringLiteral("tongji2.htm"));
    QCOMPARE(months.rows.size(), 2);
    QCOMPARE(months.rows[1].key, QStringLiteral("2012/05"));
    // The expected value is the same double addition, so the comparison is exact.
    QCOMPARE(months.rows[1].expense, 40.3 + 987.6);
    QVERIFY(written(months.page.path).contains(QStringLiteral("2012年05月</font>")));

    const ReportPages::Pass days = f.pages.dailyPass();
    QVERIFY(days.page.written());
    QCOMPARE(days.page.path, f.htmlDir() + QStringLiteral("tongji3.htm"));
    QStringList keys;
    for (const GroupSum &row : days.rows)
        keys.append(row.key);
    QCOMPARE(keys,
             QStringList({QStringLiteral("2011/12/31"), QStringLiteral("2012/05/07"), QStringLiteral("2012/05/09")}));
    const QString daily = written(days.page.path);
    // The daily list shows plain labels: no highlight of today, no links.
    QVERIFY(daily.contains(QStringLiteral("<font face=\"Arial\">2012年05月09日</font>")));
    QVERIFY(!daily.contains(QStringLiteral("<a ")));
    // The daily pass writes a placeholder page for each day with entries, and the 2012/05/07 one
    // must match the expected file.
    comparePages(f.htmlDir() + QStringLiteral("2012年05月07日.htm"), expected(QStringLiteral("placeholder.htm")));
    const QStringList placeholders = QDir(f.htmlDir()).entryList({QStringLiteral("*日.htm")});
    // There are three days with entries, so there are three placeholders.
    QCOMPARE(placeholders.size(), 3);
}

void TestStatisticsPages::weekWithTodayEmptyDaysAndLinks()
{
    Fixture f;
    // The daily pass runs first so that the placeholders exist; only dates with a page become
    // links.
    f.pages.dailyPass();
    const WrittenPage week = f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    QVERIFY(week.written());
    QCOMPARE(week.path, f.htmlDir() + QStringLiteral("tongji4A.htm"));
    comparePages(week.path, expected(QStringLiteral("this-week.htm")));
    // Every link leads to a page that is there.
    for (const QString &link : linksOf(written(week.path)))
        QVERIFY2(QFile::exists(f.htmlDir() + link), qPrintable(link));

    // Before the daily pass has written the placeholders, no date is a link.
    Fixture fresh;
    // A fresh fixture has run no daily pass, so its week list contains no anchor at all.
    QVERIFY(!written(fresh.pages.listReport(PeriodDates::thisWeek(Today.date())).path).contains(QStringLiteral("<a ")));
}

void TestStatisticsPages::singleDayPageAndItsWayBack()
{
    Fixture f;
    f.pages.dailyPass();
    const WrittenPage week = f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    // Only a followed date link, that is a day's placeholder page, asks for the day's page.
    QCOMPARE(ReportPages::followedDayLink(week.path), std::nullopt);
    QCOMPARE(ReportPages::followedDayLink(QString()), std::nullopt);
    QCOMPARE(ReportPages::followedDayLink(f.htmlDir() + QStringLiteral("SingleDay.htm")), std::nullopt);
    QVERIFY(linksOf(written(week.path)).contains(QStringLiteral("2012年05月07日.htm")));
    // A placeholder's file name gives back its day label.
    const std::optional<QString> day = ReportPages::followedDayLink(f.htmlDir() + QStringLiteral("2012年05月07日.htm"));
    QCOMPARE(day, QStringLiteral("2012年05月07日"));

    // The second argument is the page the single-day page links back to.
    const WrittenPage page = f.pages.singleDayPage(*day, week.path);
    QVERIFY(page.written());
    QCOMPARE(page.path, f.htmlDir() + QStringLiteral("SingleDay.htm"));
    comparePages(page.path,
                 expected(QStringLiteral("single-day.htm")).replace(QStringLiteral("{HTML_DIR}"), f.htmlDir()));
    QCOMPARE(linksOf(written(page.path)), QStringList{week.path});

    // A day without entries shows the heads and the way back only.
    const QString empty = written(f.pages.singleDayPage(QStringLiteral("2012年05月08日"), week.path).path);
    // Three heading rows and the row with the back link.
    QCOMPARE(empty.count(QStringLiteral("<tr>")), 3 + 1);
}

void TestStatisticsPages::emptyBookGivesHeadsOnly()
{
    // Built by hand instead of with Fixture, so the book has no entries.
    TempHome home;
    FixedClock clock(Today);
    TestBook book(home.dataDir());
    const ReportDirectory dir(book.app());
    StatisticsQueries queries(book.book());
    ReportPages pages(dir, queries);
    const ReportPages::Pass years = pages.yearlyPass();
    // With no rows, the scale falls back to BarScale's empty value of 5000.
    QCOMPARE(years.scale.value(), qint64(5000));
    comparePages(years.page.path, expected(QStringLiteral("empty-yearly.htm")));
    QCOMPARE(pages.dailyPass().rows.size(), 0);

    // A period without entries still lists its days, with nothing in them.
    const QString week = written(pages.listReport(PeriodDates::recentDays(Today.date(), 7)).path);
    // Seven days with two bars each gives 14 zero-width bars, and one zero sum is shown per day.
    QCOMPARE(week.count(QStringLiteral("width=\"0%\"")), 14);
    QCOMPARE(week.count(QStringLiteral("<font color=\"#666633\" face=\"Arial\">0</font>")), 7);
}

void TestStatisticsPages::keysAndNotesFromTheBookStayText()
{
    Fixture f;
    // Rows that no window writes: keys with markup and with path pieces.
    const QString insert = QStringLiteral(
        "insert into home_sz (我的日期, 我的支出, 我的收入, 我的备注, 我的操作员, 我的日, 我的月, 我的年, 我的时间) "
        "values ('2012/05/08 10:00:00', 5, 0, ?1, '自己', ?2, '2012/05', ?3, '2012-05-08 00:00:00')");
    f.book.book().connection().execute(
        insert,
        {QStringLiteral("</td></tr><script>x</script>"), QStringLiteral("../../escape"), QStringLiteral("<b>'")});
    f.book.book().connection().execute(insert,
                                       {QStringLiteral("a"), QStringLiteral("2012/05/08"), QStringLiteral("2012")});

    const ReportPages::Pass years = f.pages.yearlyPass();
    const QString yearly = written(years.page.path);
    // The odd year key is escaped within its label.
    QVERIFY(yearly.contains(QStringLiteral("<font face=\"Arial\">&lt;b&gt;&#39;年</font>")));
    // Three heading rows plus rows for 2011, 2012 and the odd year.
    QCOMPARE(yearly.count(QStringLiteral("<tr>")), 3 + 3);

    f.pages.dailyPass();
    // No page was written outside the report directory.
    QVERIFY(!QFile::exists(f.home.dataDir() + QStringLiteral("/escape日.htm")));
    QVERIFY(!QFile::exists(f.htmlDir() + QStringLiteral("../../escape日.htm")));

    const WrittenPage week = f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    QVERIFY(linksOf(written(week.path)).contains(QStringLiteral("2012年05月08日.htm")));
    // Only one of the two rows dated 2012/05/08 appears here: the one whose day key is 2012/05/08.
    const QString day = written(f.pages.singleDayPage(QStringLiteral("2012年05月08日"), week.path).path);
    QVERIFY(day.contains(QStringLiteral("<td>a</td>")));
    QCOMPARE(day.count(QStringLiteral("<tr>")), 3 + 1 + 1); // heads, one entry, the back link
    QVERIFY(!day.contains(QStringLiteral("<script>")));
}

void TestStatisticsPages::reportDirectoryThatCannotBeWritten()
{
    Fixture f;
    // A file where the directory should be: nothing can be written there.
    QDir().mkpath(f.home.dataDir());
    QFile blocker(f.home.dataDir() + QStringLiteral("/Html"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Every writer says why, naming the folder, so that one report's pages are told once; the
    // sums are there for the charts all the same.
    const QString reason = QStringLiteral("报表页面无法写入: ") + f.home.dataDir() + QStringLiteral("/Html\n\n");
    const ReportPages::Pass years = f.pages.yearlyPass();
    // The sums are returned even though the page could not be written.
    QCOMPARE(years.rows.size(), 2);
    const ReportPages::Pass days = f.pages.dailyPass();
    QCOMPARE(days.rows.size(), 3);
    // One call per page writer, including the single-day page with no back link.
    const QList<WrittenPage> pages = {years.page,
                                      days.page,
                                      f.pages.listReport(PeriodDates::thisWeek(Today.date())),
                                      f.pages.rangeReport(QDate(2012, 5, 1), QDate(2012, 5, 9)),
                                      f.pages.allRecordsReport(),
                                      f.pages.singleDayPage(QStringLiteral("2012年05月07日"), QString())};
    for (const WrittenPage &page : pages) {
        QVERIFY2(!page.written(), qPrintable(page.path));
        QVERIFY2(page.error.startsWith(reason), qPrintable(page.error));
        // Every writer gives exactly the same message, so a caller that collects them can report
        // the folder once.
        QCOMPARE(page.error, years.page.error);
        QVERIFY(!QFile::exists(page.path));
    }
}

QTEST_GUILESS_MAIN(TestStatisticsPages)
#include "TestStatisticsPages.moc"
