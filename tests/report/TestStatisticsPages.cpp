#include "FakeWebView.h"
#include "FixedClock.h"
#include "ScriptedDialogs.h"
#include "TempHome.h"
#include "TestBook.h"
#include "platform/GbkCodec.h"
#include "ui/stats/PeriodDates.h"
#include "ui/stats/ReportPages.h"
#include "ui/stats/StatisticsState.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Wednesday.
const QDateTime Today(QDate(2012, 5, 9), QTime(10, 0, 0));

QString expected(const QString &name)
{
    QFile file(QStringLiteral(KELVOR_REPORT_DATA) + name);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing expected page ") + name;
    return QString::fromUtf8(file.readAll());
}

QString written(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("missing page ") + path;
    return GbkCodec::decode(file.readAll());
}

// Compares line by line first, so that a difference shows where it is.
void comparePages(const QString &actual, const QString &wanted)
{
    const QStringList actualLines = actual.split(QStringLiteral("\r\n"));
    const QStringList wantedLines = wanted.split(QStringLiteral("\r\n"));
    for (int i = 0; i < std::min(actualLines.size(), wantedLines.size()); ++i)
        QCOMPARE(actualLines[i], wantedLines[i]);
    QCOMPARE(actual, wanted);
}

// A book of four entries, opened with the report pages of a fresh run.
struct Fixture
{
    Fixture() : clock(Today), book(home.dataDir())
    {
        book.app().htmlDir = book.app().reportDir();
        book.add(EntryKind::Expense, 120, QDateTime(QDate(2011, 12, 31), QTime(20, 0)), QStringLiteral("年货"),
                 QStringLiteral("妈妈"));
        book.add(EntryKind::Expense, 40.3, QDateTime(QDate(2012, 5, 7), QTime(8, 0)), QStringLiteral("早饭<i>\"热\""),
                 QStringLiteral("妈妈"));
        book.add(EntryKind::Income, 3000, QDateTime(QDate(2012, 5, 7), QTime(18, 0)), QStringLiteral("工资 & 奖金"),
                 QStringLiteral("爸爸"));
        book.add(EntryKind::Expense, 987.6, QDateTime(QDate(2012, 5, 9), QTime(12, 0)), QStringLiteral("It's 晚饭"));
    }

    QString htmlDir() const { return pages.htmlDir(); }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    TestBook book;
    StatisticsState state;
    ReportPages pages{book.app(), book.book(), state};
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
    void missingReportDirectoryIsNoFailure();
};

void TestStatisticsPages::listPagesAsWritten()
{
    Fixture f;
    const ReportPages::Pass years = f.pages.yearlyPass();
    QCOMPARE(years.path, f.htmlDir() + QStringLiteral("tongji.htm"));
    QCOMPARE(years.scale.value(), qint64(4000));
    comparePages(written(years.path), expected(QStringLiteral("yearly.htm")));
    QCOMPARE(f.state.knownYears.text(), QStringLiteral("2011\r\n2012\r\n"));

    f.pages.monthlyPass();
    QCOMPARE(f.state.knownMonths.keys(), QStringList({QStringLiteral("2011/12"), QStringLiteral("2012/05")}));
    QVERIFY(written(f.htmlDir() + QStringLiteral("tongji2.htm")).contains(QStringLiteral("2012年05月</font>")));

    f.pages.dailyPass();
    QCOMPARE(f.state.knownDays.keys(),
             QStringList({QStringLiteral("2011/12/31"), QStringLiteral("2012/05/07"), QStringLiteral("2012/05/09")}));
    const QString daily = written(f.htmlDir() + QStringLiteral("tongji3.htm"));
    // The daily list shows plain labels: no highlight of today, no links.
    QVERIFY(daily.contains(QStringLiteral("<font face=\"Arial\">2012年05月09日</font>")));
    QVERIFY(!daily.contains(QStringLiteral("<a ")));
    comparePages(written(f.htmlDir() + QStringLiteral("2012年05月07日.htm")),
                 expected(QStringLiteral("placeholder.htm")));
    const QStringList placeholders = QDir(f.htmlDir()).entryList({QStringLiteral("*日.htm")});
    QCOMPARE(placeholders.size(), 3);
}

void TestStatisticsPages::weekWithTodayEmptyDaysAndLinks()
{
    Fixture f;
    f.pages.dailyPass();
    f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    const QString page = f.htmlDir() + QStringLiteral("tongji4A.htm");
    comparePages(written(page), expected(QStringLiteral("this-week.htm")));
    QCOMPARE(f.state.backTarget, page);

    // Before the daily pass has written the placeholders, no date is a link.
    Fixture fresh;
    fresh.pages.listReport(PeriodDates::thisWeek(Today.date()));
    QVERIFY(!written(fresh.htmlDir() + QStringLiteral("tongji4A.htm")).contains(QStringLiteral("<a ")));
}

void TestStatisticsPages::singleDayPageAndItsWayBack()
{
    Fixture f;
    f.pages.dailyPass();
    f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    FakeWebView view;
    view.navigate(f.htmlDir() + QStringLiteral("tongji4A.htm"));
    f.pages.onTimer(view); // nothing to do while a period page is shown
    QCOMPARE(view.navigations().size(), 1);

    QVERIFY(view.clickLink(QStringLiteral("2012年05月07日")));
    QCOMPARE(view.currentUrl(), f.htmlDir() + QStringLiteral("2012年05月07日.htm"));
    f.pages.onTimer(view);
    QCOMPARE(view.currentUrl(), f.htmlDir() + QStringLiteral("SingleDay.htm"));
    comparePages(written(view.currentUrl()),
                 expected(QStringLiteral("single-day.htm")).replace(QStringLiteral("{HTML_DIR}"), f.htmlDir()));

    QVERIFY(view.clickLink(QStringLiteral("返回上一页")));
    QCOMPARE(view.currentUrl(), f.htmlDir() + QStringLiteral("tongji4A.htm"));

    // After a range report and "所有记录", the way back leads to the page of all records.
    f.pages.rangeReport(QDate(2012, 5, 1), QDate(2012, 5, 9));
    QCOMPARE(f.state.backTarget, f.htmlDir() + QStringLiteral("tongji4.htm"));
    f.pages.allRecordsReport();
    view.navigate(f.htmlDir() + QStringLiteral("tongji4A.htm"));
    QVERIFY(view.clickLink(QStringLiteral("2011年12月31日")));
    f.pages.onTimer(view);
    QVERIFY(view.pageText().contains(QStringLiteral("<td>年货</td>")));
    QVERIFY(view.clickLink(QStringLiteral("返回上一页")));
    QCOMPARE(view.currentUrl(), f.htmlDir() + QStringLiteral("tongji4A.htm"));
}

void TestStatisticsPages::emptyBookGivesHeadsOnly()
{
    TempHome home;
    FixedClock clock(Today);
    TestBook book(home.dataDir());
    StatisticsState state;
    ReportPages pages(book.app(), book.book(), state);
    const ReportPages::Pass years = pages.yearlyPass();
    QCOMPARE(years.scale.value(), qint64(5000));
    comparePages(written(years.path), expected(QStringLiteral("empty-yearly.htm")));
    QCOMPARE(pages.dailyPass().rows.size(), 0);

    // A period without entries still lists its days, with nothing in them.
    pages.listReport(PeriodDates::recentDays(Today.date(), 7));
    const QString week = written(pages.pathOf(QStringLiteral("tongji4A.htm")));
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
    const QString yearly = written(years.path);
    QVERIFY(yearly.contains(QStringLiteral("<font face=\"Arial\">&lt;b&gt;&#39;年</font>")));
    QCOMPARE(yearly.count(QStringLiteral("<tr>")), 3 + 3);

    f.pages.dailyPass();
    // No page was written outside the report directory.
    QVERIFY(!QFile::exists(f.home.dataDir() + QStringLiteral("/escape日.htm")));
    QVERIFY(!QFile::exists(f.htmlDir() + QStringLiteral("../../escape日.htm")));

    FakeWebView view;
    f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    view.navigate(f.pages.pathOf(QStringLiteral("tongji4A.htm")));
    QVERIFY(view.clickLink(QStringLiteral("2012年05月08日")));
    f.pages.onTimer(view);
    const QString day = view.pageText();
    QVERIFY(day.contains(QStringLiteral("<td>a</td>")));
    QCOMPARE(day.count(QStringLiteral("<tr>")), 3 + 1 + 1); // heads, one entry, the back link
    QVERIFY(!day.contains(QStringLiteral("<script>")));
}

void TestStatisticsPages::missingReportDirectoryIsNoFailure()
{
    Fixture f;
    // A file where the directory should be: nothing can be written there.
    QDir().mkpath(f.home.dataDir());
    QFile blocker(f.home.dataDir() + QStringLiteral("/Html"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Said once for the whole report, naming the folder; no older page is shown as the new one.
    f.dialogs.answerOk();
    const ReportPages::Pass years = f.pages.yearlyPass();
    QCOMPARE(years.rows.size(), 2); // the sums are there for the charts all the same
    f.pages.dailyPass();
    f.pages.listReport(PeriodDates::thisWeek(Today.date()));
    FakeWebView view;
    view.navigate(f.pages.pathOf(QStringLiteral("2012年05月07日.htm")));
    f.pages.onTimer(view);
    QCOMPARE(view.currentUrl(), f.pages.pathOf(QStringLiteral("SingleDay.htm")));
    QVERIFY(!QFile::exists(view.currentUrl()));
    QCOMPARE(f.dialogs.shown().size(), 1);
    QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("报表页面无法写入: ") + f.home.dataDir()
                                             + QStringLiteral("/Html")));
}

QTEST_MAIN(TestStatisticsPages)
#include "TestStatisticsPages.moc"
