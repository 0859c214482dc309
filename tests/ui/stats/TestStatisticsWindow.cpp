/*
 * Qt Test cases that drive the statistics window over a book the test fills itself, with a fixed
 * clock, scripted dialogs and web views read as FakeWebView. Each case builds a Fixture, adds
 * entries to its book, calls open() to construct, prepare and show the window, and then checks
 * named children, the text of the period view's page and the StatisticsState that the window
 * shares with the print window. Helpers in the anonymous namespace turn a period page into its day
 * labels and the period buttons into the captions that look selected. One case starts from
 * MainWindowFixture instead, to reach the window through the main window's menu and navigation
 * button after a password prompt.
 */
#include "FakeWebView.h"
#include "MainWindowFixture.h"
#include "NamedChild.h"
#include "app/WholeYuan.h"
#include "platform/GbkCodec.h"
#include "report/ReportDirectory.h"
#include "store/BookDatabase.h"
#include "store/UsageCounters.h"
#include "ui/common/SingleWindows.h"
#include "ui/main/NavigationPanel.h"
#include "ui/stats/BarChart.h"
#include "ui/stats/ClickLabel.h"
#include "ui/stats/DateRangePanel.h"
#include "ui/stats/DayChartPanel.h"
#include "ui/stats/FlatButton.h"
#include "ui/stats/MonthChartPanel.h"
#include "ui/stats/ReportPrintWindow.h"
#include "ui/stats/ShareBreakdown.h"
#include "ui/stats/SharePanel.h"
#include "ui/stats/StatisticsState.h"
#include "ui/stats/StatisticsWindow.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Wednesday.
const QDateTime May9(QDate(2012, 5, 9), QTime(10, 0, 0));

// Suffix that the window title carries after a period button or month step. The report title in
// the state never has it, and the custom date range title is compared without it.
const QString Hint = QStringLiteral(" - 点击日期可以查看当日详细记录");

// A statistics window on a book prepared by the test, with its own statistics state.
struct Fixture
{
    // Members are built in declaration order, so home exists before book reads home.dataDir(), and
    // fakeViews is installed before any window is made. Reordering the fields below would break
    // that.
    explicit Fixture(const QDateTime &now = May9) : clock(now), book(home.dataDir())
    {
    }

    // Builds the window on the book's app and book, the fixture's state and the window registry,
    // and calls prepare() before show(). Tests set state fields before this call, and a later call
    // replaces the earlier window.
    StatisticsWindow &open()
    {
        window = std::make_unique<StatisticsWindow>(book.app(), book.book(), state, windows);
        window->prepare();
        window->show();
        return *window;
    }

    // Looks up a descendant of the window by object name, so it is meaningful only after open()
    // has set window.
    template <typename T>
    T *child(const QString &name) const
    {
        return namedChild<T>(window.get(), name);
    }
    // The static_cast is unchecked; it holds only while the window's WebView children are
    // FakeWebView objects.
    FakeWebView *view(const QString &name) const { return static_cast<FakeWebView *>(child<WebView>(name)); }
    FakeWebView *periodView() const { return view(QStringLiteral("periodView")); }
    FlatButton *periodButton(const QString &name) const { return child<FlatButton>(name); }
    QTabWidget *tabs() const { return child<QTabWidget>(QStringLiteral("statisticsTabs")); }
    DateRangePanel *rangePanel() const { return child<DateRangePanel>(QStringLiteral("dateRangePanel")); }
    DayChartPanel *dayChart() const { return child<DayChartPanel>(QStringLiteral("dayChartPanel")); }
    MonthChartPanel *monthChart() const { return child<MonthChartPanel>(QStringLiteral("monthChartPanel")); }
    // The chart and the month or year selector of a chart panel.
    static BarChart *chartOf(const QWidget *panel) { return namedChild<BarChart>(panel, QStringLiteral("barChart")); }
    // Both chart panels use the same child names, so these two helpers serve the day chart and the
    // month chart alike.
    static QComboBox *selectorOf(const QWidget *panel)
    {
        return namedChild<QComboBox>(panel, QStringLiteral("chartSelector"));
    }
    ClickLabel *monthBack() const { return child<ClickLabel>(QStringLiteral("monthBack")); }
    ClickLabel *monthForward() const { return child<ClickLabel>(QStringLiteral("monthForward")); }
    // The total of one side of a share page ("personShares", "noteShares").
    QString shareTotal(const QString &page, const QString &side) const
    {
        // Walks from the ShareBreakdown page to the side widget ("expenseShares", "incomeShares")
        // and then to its total label, for example "总金额:12".
        return namedChild<QLabel>(namedChild<QWidget>(child<ShareBreakdown>(page), side), QStringLiteral("shareTotal"))
            ->text();
    }
    // The full path of a report file in the book's report directory, which is the form that
    // currentUrl() reports.
    QString page(const QString &name) { return ReportDirectory(book.app()).pathOf(name); }

    TempHome home;
    FixedClock clock;
    ScriptedDialogs dialogs;
    // Declared before book and window, so fake views are in place while the window is built and
    // stay in place until it is gone.
    FakeWebView::Installed fakeViews;
    TestBook book;
    StatisticsState state;
    SingleWindows windows;
    // Declared last, so it is destroyed first, before the state, registry and book it was built
    // on.
    std::unique_ptr<StatisticsWindow> window;
};

// The day labels of a period page, top to bottom.
QStringList daysShown(const FakeWebView *view)
{
    // Captures the year, month and day of a day cell. The optional closing tags cover labels that
    // are wrapped in a link or an extra font. For example, "2012年05月03日</a></font></td>" yields
    // "2012/05/03". The expression is static, so it is compiled only once.
    static const QRegularExpression label(
        QStringLiteral("(\\d{4})年(\\d\\d)月(\\d\\d)日(?:</font>)?(?:</a>)?</font></td>"));
    QStringList days;
    auto matches = label.globalMatch(view->pageText());
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        days.append(match.captured(1) + u'/' + match.captured(2) + u'/' + match.captured(3));
    }
    return days;
}

// The captions of the period buttons that look selected, left to right.
QString selectedLooks(const StatisticsWindow &window)
{
    QStringList selected;
    // findChildren is recursive, so every FlatButton in the window counts. When none looks
    // selected, the result is an empty string, which the month step case relies on.
    for (const FlatButton *button : window.findChildren<FlatButton *>()) {
        if (button->hasSelectedLook())
            selected.append(button->text());
    }
    return selected.join(u',');
}

bool monthStepsShown(const Fixture &f)
{
    // isVisibleTo checks against the window rather than the screen. The result is true only when
    // both step labels are visible.
    return f.monthBack()->isVisibleTo(f.window.get()) && f.monthForward()->isVisibleTo(f.window.get());
}

} // namespace

// QtTest runs each private slot as a test, and periodButtons_data supplies the rows that
// periodButtons runs with.
class TestStatisticsWindow : public QObject
{
    Q_OBJECT
private slots:
    void openingWritesEveryListAndShowsThisMonth();
    void periodButtons_data();
    void periodButtons();
    void monthSteps();
    void dateRange();
    void tabCaptions();
    void dateLinkBecomesTheDayPage();
    void monthChart();
    void dayChart();
    void chartSwitchButtons();
    void emptyBook();
    void reportDirectoryThatCannotBeWritten();
    void reportPrintWindow();
    void openedFromTheMainWindowAfterTheAccessCheck();
    void hugeAmountsShowNoOverflow();
};

void TestStatisticsWindow::openingWritesEveryListAndShowsThisMonth()
{
    Fixture f;
    f.book.add(EntryKind::Expense, 12.5, QDateTime(QDate(2011, 3, 2), QTime(9, 0)), QStringLiteral("早饭"));
    f.book.add(EntryKind::Income, 3000, QDateTime(QDate(2012, 5, 7), QTime(9, 0)), QStringLiteral("工资"));
    UsageCounters(f.book.book()).countEvent(EntryKind::Expense, QStringLiteral("早饭"));
    // A stale offset left from an earlier visit. Opening the window resets it to 0 and shows the
    // current month, May 2012.
    f.state.monthOffset = -4;
    StatisticsWindow &window = f.open();

    QCOMPARE(f.tabs()->count(), 7);
    const QStringList tabs = {QStringLiteral("指定日期统计"), QStringLiteral("按日统计"),
                              QStringLiteral("按月统计"),     QStringLiteral("按年统计"),
                              QStringLiteral("按经手人统计"), QStringLiteral("按收支说明统计"),
                              QStringLiteral("按关键词统计")};
    for (int i = 0; i < tabs.size(); ++i)
        QCOMPARE(f.tabs()->tabText(i), tabs[i]);
    QCOMPARE(f.tabs()->currentIndex(), 0);

    QCOMPARE(window.windowTitle(), QStringLiteral("指定日期统计 (本月 2012/05/01 - 2012/05/31)") + Hint);
    QCOMPARE(f.state.reportTitle, QStringLiteral("指定日期统计 (本月 2012/05/01 - 2012/05/31)"));
    QCOMPARE(f.state.monthOffset, 0);
    QCOMPARE(f.periodView()->currentUrl(), f.page(QStringLiteral("tongji4A.htm")));
    QCOMPARE(f.state.backTarget, f.page(QStringLiteral("tongji4A.htm")));
    // May has 31 days, and the month page lists every day, including days with no entries.
    QCOMPARE(daysShown(f.periodView()).size(), 31);
    QCOMPARE(selectedLooks(window), QStringLiteral("本月"));
    QVERIFY(monthStepsShown(f));
    QVERIFY(!f.rangePanel()->isVisibleTo(&window));

    QCOMPARE(f.view(QStringLiteral("yearlyView"))->navigations(), QStringList{f.page(QStringLiteral("tongji.htm"))});
    QCOMPARE(f.view(QStringLiteral("monthlyView"))->navigations(), QStringList{f.page(QStringLiteral("tongji2.htm"))});
    QCOMPARE(f.view(QStringLiteral("dailyView"))->navigations(), QStringList{f.page(QStringLiteral("tongji3.htm"))});
    // The lists use CRLF line ends and are sorted ascending. Only the year list starts with the
    // "所有年" entry.
    QCOMPARE(f.state.knownYears.text(), QStringLiteral("所有年\r\n2011\r\n2012\r\n"));
    QCOMPARE(f.state.knownMonths.text(), QStringLiteral("2011/03\r\n2012/05\r\n"));
    QCOMPARE(f.state.knownDays.text(), QStringLiteral("2011/03/02\r\n2012/05/07\r\n"));

    // The range pickers start at the first of the month and end at today, 9 May.
    QCOMPARE(f.rangePanel()->startPicker()->date(), QDate(2012, 5, 1));
    QCOMPARE(f.rangePanel()->endPicker()->date(), QDate(2012, 5, 9));
    // This timer follows date links clicked on the period page; see dateLinkBecomesTheDayPage.
    QTimer *dateLinkTimer = f.child<QTimer>(QStringLiteral("dateLinkTimer"));
    QVERIFY(dateLinkTimer->isActive());
    QCOMPARE(dateLinkTimer->interval(), 1000);

    // The share pages offer every year of the book; they show all entries once looked at.
    for (const QString &page : {QStringLiteral("personShares"), QStringLiteral("noteShares")}) {
        const QComboBox *periods = namedChild<QComboBox>(f.child<ShareBreakdown>(page), QStringLiteral("sharePeriod"));
        // Three items: "所有年" followed by 2011 and 2012.
        QCOMPARE(periods->count(), 3);
        QCOMPARE(periods->currentText(), QStringLiteral("所有年"));
        QCOMPARE(periods->itemText(2), QStringLiteral("2012"));
    }
    // The share page stays at 0 until its tab is looked at. After that, the 12.5 expense shows as
    // 12.
    QCOMPARE(f.shareTotal(QStringLiteral("personShares"), QStringLiteral("expenseShares")), QStringLiteral("总金额:0"));
    f.tabs()->setCurrentIndex(StatisticsWindow::PersonTab);
    QCOMPARE(f.shareTotal(QStringLiteral("personShares"), QStringLiteral("expenseShares")),
             QStringLiteral("总金额:12"));
    f.tabs()->setCurrentIndex(StatisticsWindow::NoteTab);
    const auto *notes = f.child<ShareBreakdown>(QStringLiteral("noteShares"));
    const auto *income = namedChild<QWidget>(notes, QStringLiteral("incomeShares"));
    QCOMPARE(namedChild<QLabel>(income, QStringLiteral("shareName0"))->text(), QStringLiteral("工资"));
    QCOMPARE(f.shareTotal(QStringLiteral("noteShares"), QStringLiteral("expenseShares")), QStringLiteral("总金额:12"));
    // The keyword box starts on the note that the usage counter recorded for expenses above.
    QCOMPARE(window.findChild<QComboBox *>(QStringLiteral("keywordBox"))->currentText(), QStringLiteral("早饭"));
    f.tabs()->setCurrentIndex(StatisticsWindow::KeywordTab);
    // Tabs other than the period tab give the caption "收支统计报表 - " followed by the tab name.
    QCOMPARE(window.windowTitle(), QStringLiteral("收支统计报表 - 按关键词统计"));
}

void TestStatisticsWindow::periodButtons_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("monthSteps");

    const QDateTime sunday(QDate(2012, 5, 13), QTime(10, 0));
    const QDateTime march31(QDate(2012, 3, 31), QTime(10, 0));
    // Weeks run Monday to Sunday. For Wednesday 9 May, the week is 7 to 13 May, and its days are
    // listed newest first, from 13 down to 7. The Sunday row shows that 13 May still belongs to
    // the same week.
    QTest::newRow("本周 on a Wednesday, from Sunday down to Monday")
        << May9 << QStringLiteral("periodThisWeek") << QStringLiteral("指定日期统计 (本周 2012/05/07 - 2012/05/13)")
        << QStringLiteral("2012/05/13") << QStringLiteral("2012/05/07") << 7 << false;
    QTest::newRow("本周 on a Sunday") << sunday << QStringLiteral("periodThisWeek")
                                      << QStringLiteral("指定日期统计 (本周 2012/05/07 - 2012/05/13)")
                                      << QStringLiteral("2012/05/13") << QStringLiteral("2012/05/07") << 7 << false;
    QTest::newRow("上周") << May9 << QStringLiteral("periodLastWeek")
                          << QStringLiteral("指定日期统计 (上周 2012/04/30 - 2012/05/06)")
                          << QStringLiteral("2012/05/06") << QStringLiteral("2012/04/30") << 7 << false;
    // Rolling periods end today and are listed oldest first. For the last 30 days, 10 April
    // through 9 May gives 21 days plus 9 days, which is 30.
    QTest::newRow("最近7天, from the earliest day up")
        << May9 << QStringLiteral("periodLast7Days") << QStringLiteral("指定日期统计 (最近7天 2012/05/03 - 2012/05/09)")
        << QStringLiteral("2012/05/03") << QStringLiteral("2012/05/09") << 7 << false;
    QTest::newRow("最近30天") << May9 << QStringLiteral("periodLast30Days")
                              << QStringLiteral("指定日期统计 (最近30天 2012/04/10 - 2012/05/09)")
                              << QStringLiteral("2012/04/10") << QStringLiteral("2012/05/09") << 30 << false;
    // From 31 March the previous month is February. In 2012 that month has 29 days, and the month
    // step labels show because this period is a whole month.
    QTest::newRow("上月 on 31 March of a leap year")
        << march31 << QStringLiteral("periodLastMonth") << QStringLiteral("指定日期统计 (上月 2012/02/01 - 2012/02/29)")
        << QStringLiteral("2012/02/01") << QStringLiteral("2012/02/29") << 29 << true;
    // The all-records page lists only days that have entries, here the two added in periodButtons.
    // Its title has no date range.
    QTest::newRow("所有记录: the days with entries")
        << May9 << QStringLiteral("periodAllRecords") << QStringLiteral("所有记录") << QStringLiteral("2012/02/10")
        << QStringLiteral("2012/05/08") << 2 << false;
}

void TestStatisticsWindow::periodButtons()
{
    QFETCH(QDateTime, now);
    QFETCH(QString, button);
    QFETCH(QString, title);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, days);
    QFETCH(bool, monthSteps);
    Fixture f(now);
    // These two entries mark the first and last days of the all-records row.
    f.book.add(EntryKind::Expense, 5, QDateTime(QDate(2012, 2, 10), QTime(9, 0)));
    f.book.add(EntryKind::Expense, 7, QDateTime(QDate(2012, 5, 8), QTime(9, 0)));
    StatisticsWindow &window = f.open();
    f.periodButton(button)->click();

    QCOMPARE(window.windowTitle(), title + Hint);
    QCOMPARE(f.state.reportTitle, title);
    QCOMPARE(f.periodView()->currentUrl(), f.page(QStringLiteral("tongji4A.htm")));
    const QStringList shown = daysShown(f.periodView());
    QCOMPARE(shown.size(), days);
    QCOMPARE(shown.first(), first);
    QCOMPARE(shown.last(), last);
    QCOMPARE(selectedLooks(window), f.periodButton(button)->text());
    QCOMPARE(monthStepsShown(f), monthSteps);
}

void TestStatisticsWindow::monthSteps()
{
    // The 31st of a month is chosen so that stepping into shorter months tests clamping of the
    // day.
    Fixture f(QDateTime(QDate(2012, 1, 31), QTime(10, 0)));
    StatisticsWindow &window = f.open();
    QTest::mouseClick(f.monthBack(), Qt::LeftButton);
    QCOMPARE(f.state.monthOffset, -1);
    QCOMPARE(window.windowTitle(), QStringLiteral("指定日期统计 (2011/12)") + Hint);
    QCOMPARE(daysShown(f.periodView()).first(), QStringLiteral("2011/12/01"));
    QCOMPARE(daysShown(f.periodView()).size(), 31);
    // A month reached by stepping leaves every period button unselected.
    QCOMPARE(selectedLooks(window), QString());
    QVERIFY(monthStepsShown(f));

    QTest::mouseClick(f.monthBack(), Qt::LeftButton);
    QCOMPARE(window.windowTitle(), QStringLiteral("指定日期统计 (2011/11)") + Hint);
    // A right click is no step.
    QTest::mouseClick(f.monthForward(), Qt::RightButton);
    QCOMPARE(f.state.monthOffset, -2);
    // Three steps from offset -2 reach +1, February 2012. The month number in this title is not
    // zero-padded.
    QTest::mouseClick(f.monthForward(), Qt::LeftButton);
    QTest::mouseClick(f.monthForward(), Qt::LeftButton);
    QTest::mouseClick(f.monthForward(), Qt::LeftButton);
    // 31 January plus one month ends on the last day of February.
    QCOMPARE(window.windowTitle(), QStringLiteral("指定日期统计 (2012/2)") + Hint);
    // February 2012 has 29 days.
    QCOMPARE(daysShown(f.periodView()).size(), 29);

    // "上月" sets the offset the steps go on from.
    f.periodButton(QStringLiteral("periodLastMonth"))->click();
    // "上月" from January sets the offset to -1 (December 2011), so one step back reaches November.
    QTest::mouseClick(f.monthBack(), Qt::LeftButton);
    QCOMPARE(window.windowTitle(), QStringLiteral("指定日期统计 (2011/11)") + Hint);
}

void TestStatisticsWindow::dateRange()
{
    Fixture f;
    // Entries at the last second of 7 May and the first second of 8 May test the edges of each day
    // in the range.
    f.book.add(EntryKind::Expense, 5, QDateTime(QDate(2012, 5, 7), QTime(23, 59, 59)));
    f.book.add(EntryKind::Expense, 7, QDateTime(QDate(2012, 5, 8), QTime(0, 0)));
    StatisticsWindow &window = f.open();
    DateRangePanel *panel = f.rangePanel();
    QPushButton *run = namedChild<QPushButton>(panel, QStringLiteral("rangeRun"));
    // An active window is needed before the focus check on the end picker can pass.
    QApplication::setActiveWindow(&window);

    f.periodButton(QStringLiteral("periodDateRange"))->click();
    QVERIFY(panel->isVisibleTo(&window));
    QCOMPARE(selectedLooks(window), QStringLiteral("指定时间段"));
    QVERIFY(!monthStepsShown(f));
    // A second click on the range button hides the panel again, and the next click reopens it for
    // the checks below.
    f.periodButton(QStringLiteral("periodDateRange"))->click();
    QVERIFY(!panel->isVisibleTo(&window));
    f.periodButton(QStringLiteral("periodDateRange"))->click();

    // The end one day before the start is refused; the period view keeps its page.
    panel->startPicker()->setDate(QDate(2012, 5, 8));
    panel->endPicker()->setDate(QDate(2012, 5, 7));
    const QString before = window.windowTitle();
    f.dialogs.answerOk();
    run->click();
    // The run is refused with one information dialog. The navigation count stays at 1, the page
    // loaded at opening.
    QCOMPARE(f.dialogs.shown().size(), 1);
    QCOMPARE(f.dialogs.last().title, QStringLiteral("提示"));
    QCOMPARE(f.dialogs.last().text, QStringLiteral("结束日期不能早于开始日期,请重新选择日期范围"));
    QCOMPARE(f.dialogs.last().icon, Dialogs::Icon::Information);
    QCOMPARE(f.periodView()->navigations().size(), 1);
    QCOMPARE(window.windowTitle(), before);
    QVERIFY(panel->isVisibleTo(&window));
    // QTRY_VERIFY waits for the focus to move to the end picker after the dialog, since the move
    // may not happen at once.
    QTRY_VERIFY(panel->endPicker()->hasFocus());

    // One day: both whole days' ends count.
    panel->endPicker()->setDate(QDate(2012, 5, 8));
    run->click();
    QVERIFY(!panel->isVisibleTo(&window));
    // A custom range title has no Hint suffix, and its page is tongji4.htm rather than
    // tongji4A.htm.
    QCOMPARE(window.windowTitle(), QStringLiteral("指定日期统计 (时间段 2012/05/08 - 2012/05/08)"));
    QCOMPARE(f.state.reportTitle, window.windowTitle());
    QCOMPARE(f.periodView()->currentUrl(), f.page(QStringLiteral("tongji4.htm")));
    QCOMPARE(f.state.backTarget, f.page(QStringLiteral("tongji4.htm")));
    QCOMPARE(daysShown(f.periodView()), QStringList{QStringLiteral("2012/05/08")});
    panel->startPicker()->setDate(QDate(2012, 5, 7));
    run->click();
    // Widening the start by one day picks up the 23:59:59 entry of 7 May.
    QCOMPARE(daysShown(f.periodView()), QStringList({QStringLiteral("2012/05/07"), QStringLiteral("2012/05/08")}));
}

void TestStatisticsWindow::tabCaptions()
{
    Fixture f;
    StatisticsWindow &window = f.open();
    f.tabs()->setCurrentIndex(StatisticsWindow::DailyTab);
    QCOMPARE(window.windowTitle(), QStringLiteral("收支统计报表 - 按日统计"));
    // Coming back to the period tab gives the tab caption, not the period title.
    f.tabs()->setCurrentIndex(StatisticsWindow::PeriodTab);
    QCOMPARE(window.windowTitle(), QStringLiteral("收支统计报表 - 指定日期统计"));
}

void TestStatisticsWindow::dateLinkBecomesTheDayPage()
{
    Fixture f;
    f.book.add(EntryKind::Expense, 12.9, QDateTime(QDate(2012, 5, 3), QTime(9, 0)), QStringLiteral("午饭"));
    f.open();
    // A period page shown: the timer leaves it.
    QTest::qWait(1100);
    QCOMPARE(f.periodView()->navigations().size(), 1);

    // The period page shows 12.9 as 12; the day page below shows the exact 12.9.
    QVERIFY(f.periodView()->pageText().contains(QStringLiteral(">12</font>")));
    QVERIFY(f.periodView()->clickLink(QStringLiteral("2012年05月03日")));
    // Clicking a date first shows a waiting placeholder in place of the day's page.
    QVERIFY(f.periodView()->pageText().contains(QStringLiteral("2012年05月03日的记录,查询中请稍等...")));
    // The window's own timer turns the placeholder into the day's page within a second or so.
    QTRY_COMPARE_WITH_TIMEOUT(f.periodView()->currentUrl(), f.page(QStringLiteral("SingleDay.htm")), 2500);
    QVERIFY(f.periodView()->pageText().contains(QStringLiteral(">12.9</font>")));
    QVERIFY(f.periodView()->pageText().contains(QStringLiteral("<td>午饭</td>")));
    QVERIFY(f.periodView()->clickLink(QStringLiteral("返回上一页")));
    // The back link returns to the page held in the state's backTarget.
    QCOMPARE(f.periodView()->currentUrl(), f.page(QStringLiteral("tongji4A.htm")));
    QTest::qWait(1100);
    // After returning to the period page, a later tick of the timer leaves it there.
    QCOMPARE(f.periodView()->currentUrl(), f.page(QStringLiteral("tongji4A.htm")));
}

void TestStatisticsWindow::monthChart()
{
    Fixture f;
    f.book.add(EntryKind::Expense, 300.7, QDateTime(QDate(2011, 3, 2), QTime(9, 0)));
    f.book.add(EntryKind::Income, 1500, QDateTime(QDate(2011, 5, 2), QTime(9, 0)));
    // The 2010 entry of 20000000 is over the chart limit. It drives both the axis cap and the
    // clamped value checked below.
    f.book.add(EntryKind::Expense, 40000, QDateTime(QDate(2012, 5, 2), QTime(9, 0)));
    f.book.add(EntryKind::Expense, 20000000, QDateTime(QDate(2010, 1, 2), QTime(9, 0)));
    f.open();
    MonthChartPanel *panel = f.monthChart();
    BarChart *chart = Fixture::chartOf(panel);
    QComboBox *years = Fixture::selectorOf(panel);

    // Three years (2010, 2011, 2012), with the latest one selected.
    QCOMPARE(years->count(), 3);
    QCOMPARE(years->currentText(), QStringLiteral("2012"));
    QCOMPARE(chart->categories().size(), 12);
    QCOMPARE(chart->categories().first(), QStringLiteral("1月"));
    QCOMPARE(chart->categories().last(), QStringLiteral("12月"));
    QCOMPARE(chart->seriesName(0), QStringLiteral("支出"));
    QCOMPARE(chart->seriesColour(0), QColor(116, 202, 0));
    QCOMPARE(chart->seriesName(1), QStringLiteral("收入"));
    QCOMPARE(chart->seriesColour(1), QColor(255, 0, 0));
    QCOMPARE(chart->title(), QStringLiteral("2012年的每月统计信息"));
    // Series 0 is expense and category 4 is May.
    QCOMPARE(chart->value(0, 4), 40000.0);
    // The axis goes up to the scale of the whole page (the largest month + 1000), within the limit.
    QCOMPARE(chart->maximum(), 10000000.0);

    // A year with entries in March and May only.
    QTest::keyClick(years, Qt::Key_Up);
    QCOMPARE(years->currentText(), QStringLiteral("2011"));
    QCOMPARE(chart->title(), QStringLiteral("2011年的每月统计信息"));
    for (int month = 0; month < 12; ++month) {
        // The 300.7 March expense plots as 300.0.
        QCOMPARE(chart->value(0, month), month == 2 ? 300.0 : 0.0);
        QCOMPARE(chart->value(1, month), month == 4 ? 1500.0 : 0.0);
    }
    // A value beyond the limit shows at the limit.
    QTest::keyClick(years, Qt::Key_Home);
    QCOMPARE(years->currentText(), QStringLiteral("2010"));
    QCOMPARE(chart->value(0, 0), 10000000.0);
    // Choosing a year on the month chart leaves the day chart's month at 2012/05.
    QCOMPARE(Fixture::selectorOf(f.dayChart())->currentText(), QStringLiteral("2012/05"));
}

void TestStatisticsWindow::dayChart()
{
    Fixture f;
    f.book.add(EntryKind::Expense, 30.5, QDateTime(QDate(2012, 4, 30), QTime(9, 0)));
    f.book.add(EntryKind::Income, 800, QDateTime(QDate(2012, 4, 2), QTime(9, 0)));
    f.book.add(EntryKind::Expense, 1234, QDateTime(QDate(2012, 5, 2), QTime(9, 0)));
    f.open();
    DayChartPanel *panel = f.dayChart();
    BarChart *chart = Fixture::chartOf(panel);
    QComboBox *months = Fixture::selectorOf(panel);
    // Only months that have entries are offered, here 2012/04 and 2012/05.
    QCOMPARE(months->count(), 2);
    QCOMPARE(months->currentText(), QStringLiteral("2012/05"));
    QCOMPARE(chart->title(), QStringLiteral("2012年05月的每日支出统计图"));
    QCOMPARE(chart->categories().size(), 31);
    QCOMPARE(chart->categories().at(30), QStringLiteral("31"));
    // Category 1 is the 2nd of the month.
    QCOMPARE(chart->value(0, 1), 1234.0);
    // The largest day, 1234, plus 1000 gives 2234.
    QCOMPARE(chart->maximum(), 2234.0);

    // A month of 30 days: the 31st stays at 0.
    QTest::keyClick(months, Qt::Key_Up);
    QCOMPARE(chart->title(), QStringLiteral("2012年04月的每日支出统计图"));
    // Category 29 is 30 April; the 30.5 expense plots as 30.
    QCOMPARE(chart->value(0, 29), 30.0);
    QCOMPARE(chart->value(0, 30), 0.0);
    QCOMPARE(chart->value(0, 1), 0.0);
    QCOMPARE(chart->seriesName(0), QStringLiteral("支出"));
    // The day chart's expense green differs from the month chart's (116, 202, 0).
    QCOMPARE(chart->seriesColour(0), QColor(128, 224, 0));

    // The income button switches the series, the title and the colour, and keeps the same month.
    namedChild<QRadioButton>(panel, QStringLiteral("dayChartIncome"))->click();
    QCOMPARE(chart->title(), QStringLiteral("2012年04月的每日收入统计图"));
    QCOMPARE(chart->seriesName(0), QStringLiteral("收入"));
    QCOMPARE(chart->seriesColour(0), QColor(255, 0, 0));
    QCOMPARE(chart->value(0, 1), 800.0);
    QCOMPARE(chart->value(0, 29), 0.0);
}

void TestStatisticsWindow::chartSwitchButtons()
{
    Fixture f;
    StatisticsWindow &window = f.open();
    f.tabs()->setCurrentIndex(StatisticsWindow::DailyTab);
    QPushButton *button = f.child<QPushButton>(QStringLiteral("daySwitch"));
    QCOMPARE(button->text(), QStringLiteral("切换到统计图"));
    // The chart stays hidden until the switch button is pressed; each press toggles it and swaps
    // the caption.
    QVERIFY(!f.dayChart()->isVisible());
    button->click();
    QVERIFY(f.dayChart()->isVisible());
    QCOMPARE(button->text(), QStringLiteral("切换到列表"));
    button->click();
    QVERIFY(!f.dayChart()->isVisible());
    QCOMPARE(button->text(), QStringLiteral("切换到统计图"));

    f.tabs()->setCurrentIndex(StatisticsWindow::MonthlyTab);
    QPushButton *monthSwitch = f.child<QPushButton>(QStringLiteral("monthSwitch"));
    monthSwitch->click();
    QVERIFY(f.monthChart()->isVisible());
    QCOMPARE(monthSwitch->text(), QStringLiteral("切换到列表"));
    // The panels cover their lists and follow the window's size.
    QCOMPARE(f.monthChart()->geometry(), f.view(QStringLiteral("monthlyView"))->geometry());
    window.resize(1200, 800);
    // Processing events lets the resize reach the panels before the geometries are compared.
    QCoreApplication::processEvents();
    QCOMPARE(f.monthChart()->geometry(), f.view(QStringLiteral("monthlyView"))->geometry());
    // The switch button sits 8 pixels inside the right edge of the chart panel.
    QCOMPARE(monthSwitch->geometry().right(), f.monthChart()->geometry().right() - 8);
}

void TestStatisticsWindow::emptyBook()
{
    Fixture f;
    f.open();
    QCOMPARE(Fixture::selectorOf(f.monthChart())->count(), 0);
    QCOMPARE(Fixture::chartOf(f.monthChart())->value(0, 4), 0.0);
    QCOMPARE(Fixture::chartOf(f.dayChart())->value(0, 4), 0.0);
    // With no entries the month axis still spans 5000, and the year selector is empty.
    QCOMPARE(Fixture::chartOf(f.monthChart())->maximum(), 5000.0);
    // The current month's page still lists all 31 days of May.
    QCOMPARE(daysShown(f.periodView()).size(), 31);
    QCOMPARE(f.state.knownYears.text(), QStringLiteral("所有年\r\n"));
    f.periodButton(QStringLiteral("periodAllRecords"))->click();
    QCOMPARE(daysShown(f.periodView()).size(), 0);
    // Showing no records raises no dialog.
    QCOMPARE(f.dialogs.shown().size(), 0);
}

void TestStatisticsWindow::reportDirectoryThatCannotBeWritten()
{
    Fixture f;
    f.book.add(EntryKind::Expense, 5, QDateTime(QDate(2012, 5, 7), QTime(9, 0)));
    QDir().mkpath(f.home.dataDir());
    // A plain file takes the path that a directory named Html would need, so report pages there
    // cannot be written.
    QFile blocker(f.home.dataDir() + QStringLiteral("/Html"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // One OK answer is queued for the single dialog the test expects from opening the window and
    // running all records.
    f.dialogs.answerOk();
    f.open();
    QCOMPARE(f.periodView()->currentUrl(), f.page(QStringLiteral("tongji4A.htm")));
    // The chart is still filled from the book: category 6 is 7 May, which holds the 5 expense.
    QCOMPARE(Fixture::chartOf(f.dayChart())->value(0, 6), 5.0);
    f.periodButton(QStringLiteral("periodAllRecords"))->click();
    QCOMPARE(f.dialogs.shown().size(), 1);
    // The window's timer follows the link; the day's page that could not be written is told too.
    f.dialogs.answerOk();
    // Navigating to a date page stands in for a click on a date link.
    f.periodView()->navigate(f.page(QStringLiteral("2012年05月07日.htm")));
    QTRY_COMPARE_WITH_TIMEOUT(f.periodView()->currentUrl(), f.page(QStringLiteral("SingleDay.htm")), 2500);
    QCOMPARE(f.dialogs.shown().size(), 2);
    // No dialog appeared without a queued answer.
    QCOMPARE(f.dialogs.unexpected(), 0);
    QVERIFY(f.dialogs.last().text.startsWith(QStringLiteral("报表页面无法写入: ")));
}

void TestStatisticsWindow::reportPrintWindow()
{
    Fixture f;
    // The apostrophe in "Tom's" is there to check that the print window strips it from its title.
    f.state.reportTitle = QStringLiteral("指定关键词统计 （备注：Tom's） 支出总计:12.5");
    f.state.printPagePath = f.home.path() + QStringLiteral("/tongji5.htm");
    QPointer<ReportPrintWindow> window = ReportPrintWindow::open(f.windows, f.book.book(), f.state);
    QCOMPARE(window->windowTitle(), QStringLiteral("指定关键词统计 （备注：Toms） 支出总计:12.5"));
    // Either maximized or visible is accepted, since a platform may not honour the maximized
    // state.
    QVERIFY(window->isMaximized() || window->isVisible());
    auto *view = static_cast<FakeWebView *>(namedChild<WebView>(window, QStringLiteral("reportView")));
    QCOMPARE(view->currentUrl(), f.state.printPagePath);
    QPushButton *print = namedChild<QPushButton>(window, QStringLiteral("reportPrint"));
    QPushButton *close = namedChild<QPushButton>(window, QStringLiteral("reportClose"));
    QCOMPARE(print->text(), QStringLiteral("打印(&P)"));
    QCOMPARE(close->text(), QStringLiteral("关闭(&E)"));
    print->click();
    QCOMPARE(view->prints(), 1);

    // A second report reuses the open window.
    f.state.reportTitle = QStringLiteral("second");
    // The registry returns the open window again. It takes the new title and loads the page a
    // second time.
    QCOMPARE(ReportPrintWindow::open(f.windows, f.book.book(), f.state), window.data());
    QCOMPARE(window->windowTitle(), QStringLiteral("second"));
    QCOMPARE(view->navigations().size(), 2);

    close->click();
    // Closing deletes the window, which the QPointer sees as null.
    QTRY_VERIFY(window.isNull());
}

void TestStatisticsWindow::openedFromTheMainWindowAfterTheAccessCheck()
{
    FakeWebView::Installed fakeViews;
    MainWindowFixture fixture(May9);
    fixture.book().add(EntryKind::Expense, 5, QDateTime(QDate(2012, 5, 7), QTime(9, 0)));
    // Stores the password "abc" directly in the book's table, so the statistics item has to ask
    // for it.
    fixture.book().book().connection().execute(QStringLiteral("update home_zbname set pass = 'abc'"));
    // Queues a cancel for the password question asked at start-up.
    fixture.dialogs.cancelText(); // the password question at start
    MainWindow &window = fixture.start();
    auto openWindows = [] {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<StatisticsWindow *>(widget) && widget->isVisible() ? 1 : 0;
        return count;
    };
    QAction *item = nullptr;
    for (QAction *action : window.findChild<QMenu *>(QStringLiteral("systemMenu"))->actions()) {
        if (action->text() == QStringLiteral("统计报表"))
            item = action;
    }
    QVERIFY(item && item->isEnabled());

    // A wrong password opens nothing.
    fixture.dialogs.answerText(QStringLiteral("xyz"));
    fixture.dialogs.answerOk();
    // The wrong password "xyz" gets the error message, and no statistics window appears.
    item->trigger();
    QCOMPARE(openWindows(), 0);
    QCOMPARE(fixture.dialogs.last().text, QStringLiteral("授权密码错误"));

    // "ABC" opens the window although the stored password is "abc", so the comparison ignores
    // letter case here.
    fixture.dialogs.answerText(QStringLiteral("ABC"));
    window.findChild<QToolButton *>(QStringLiteral("nav-stats"))->click();
    QCOMPARE(openWindows(), 1);
    // Asked once per run: the menu item now brings the same window to the front.
    item->trigger();
    QCOMPARE(openWindows(), 1);
    // No queued answer is left over, which shows that the second open did not ask for the password
    // again.
    QCOMPARE(fixture.dialogs.pendingAnswers(), 0);
    QCOMPARE(fixture.dialogs.unexpected(), 0);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *statistics = qobject_cast<StatisticsWindow *>(widget)) {
            QVERIFY(statistics->isMaximized() || statistics->isVisible());
            statistics->close();
        }
    }
    // QTRY_COMPARE waits until the closed windows are no longer visible.
    QTRY_COMPARE(openWindows(), 0);
}

void TestStatisticsWindow::hugeAmountsShowNoOverflow()
{
    // Amounts that no way in accepts any more, as an older version or a hand let them in.
    Fixture f;
    const QDateTime may6(QDate(2012, 5, 6), QTime(9, 0));
    // Two 1e308 expenses on the same day overflow a double when they are summed, and the -1e308
    // income gives a negative extreme on the same day.
    QVERIFY(f.book.addOutOfRange(EntryKind::Expense, 1e308, may6) > 0);
    QVERIFY(f.book.addOutOfRange(EntryKind::Expense, 1e308, may6) > 0);
    QVERIFY(f.book.addOutOfRange(EntryKind::Income, -1e308, may6) > 0);
    f.book.add(EntryKind::Expense, 12.5, QDateTime(QDate(2012, 5, 7), QTime(9, 0)));
    const qint64 infinite = f.book.add(EntryKind::Income, 1, QDateTime(QDate(2012, 5, 8), QTime(9, 0)));
    // Writes a literal too large for a double straight into the income column of the 8 May entry.
    QVERIFY(f.book.book().connection().execute(
        QStringLiteral("update home_sz set 我的收入 = 9e999 where 我的编号 = ?1"), {infinite}));
    f.open();

    const QString limit = QString::number(WholeYuan::Limit);
    // The yearly, monthly, daily and period pages, as the views loaded them when the window
    // opened.
    for (const char *name : {"tongji.htm", "tongji2.htm", "tongji3.htm", "tongji4A.htm"}) {
        QFile file(f.page(QLatin1String(name)));
        QVERIFY2(file.open(QIODevice::ReadOnly), name);
        // The report files are stored in GBK and are decoded before searching.
        const QString page = GbkCodec::decode(file.readAll());
        QVERIFY2(!page.contains(QStringLiteral("inf"), Qt::CaseInsensitive), name);
        QVERIFY2(!page.contains(QStringLiteral("nan"), Qt::CaseInsensitive), name);
        // A leading minus in a width attribute would mean a bar width derived from an overflowed
        // or negative sum.
        QVERIFY2(!page.contains(QStringLiteral("width=\"-")), name);
        // The sums of the first day saturate instead of overflowing.
        QVERIFY2(page.contains(QStringLiteral(">") + limit + u'<'), name);
        // The daily and period pages must also show the negative limit from the -1e308 income; the
        // yearly and monthly pages are not checked for it.
        if (QLatin1String(name) != QLatin1String("tongji.htm") && QLatin1String(name) != QLatin1String("tongji2.htm"))
            QVERIFY2(page.contains(QStringLiteral(">-") + limit + u'<'), name);
    }
}

// Creates the application object and runs every private slot of the class. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestStatisticsWindow)
#include "TestStatisticsWindow.moc"
