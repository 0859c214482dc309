/*
 * Builds the statistics window's seven tab pages and fills them from the report pages that m_pages
 * writes from the book's queries. prepare() must run after construction: it runs the yearly,
 * monthly and daily passes, which record keys in the shared StatisticsState and feed the charts
 * and share pages, and then shows this month. The period buttons, month steps and range runs each
 * write a page and pass it to showPeriodPage, which records the title and back target in the
 * state. A one-second timer watches the period view and swaps a followed date link for that day's
 * page.
 */
#include "StatisticsWindow.h"

#include "app/Clock.h"
#include "app/LedgerApp.h"
#include "app/TextHelpers.h"
#include "report/PeriodDates.h"
#include "store/BookDatabase.h"
#include "ui/common/AnchorLayout.h"
#include "ui/common/DateRangeCheck.h"
#include "ui/common/Dialogs.h"
#include "ui/common/Pictures.h"
#include "ui/common/WebView.h"
#include "ui/stats/ClickLabel.h"
#include "ui/stats/DateRangePanel.h"
#include "ui/stats/DayChartPanel.h"
#include "ui/stats/FlatButton.h"
#include "ui/stats/KeywordForm.h"
#include "ui/stats/MonthChartPanel.h"
#include "ui/stats/ReportPrintWindow.h"
#include "ui/stats/ShareBreakdown.h"
#include "ui/stats/StatisticsState.h"

#include <QDateEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

const QString WindowTitle = QStringLiteral("收支统计报表");
const QString ClickHint = QStringLiteral(" - 点击日期可以查看当日详细记录");
const QString ToChart = QStringLiteral("切换到统计图");
const QString ToList = QStringLiteral("切换到列表");

// The design size of a tab page; its controls follow its edges from there.
constexpr int PageWidth = 908;
constexpr int PageHeight = 566;

constexpr int ButtonTop = 7;
constexpr int ButtonWidth = 84;
constexpr int ButtonHeight = 30;
constexpr int ViewTop = ButtonTop + ButtonHeight + 6;
constexpr int SwitchWidth = 120;
constexpr int SwitchHeight = 28;
constexpr int ListViewHeight = PageHeight - SwitchHeight - 12;

} // namespace

// m_pages and m_keywordReport take m_dir and m_queries, which are declared before them in the
// class and so are built first. Reordering those member declarations would hand them unbuilt
// objects.
StatisticsWindow::StatisticsWindow(LedgerApp &app, BookDatabase &book, StatisticsState &state, SingleWindows &windows)
    : QMainWindow(nullptr), m_book(book), m_windows(windows), m_state(state), m_queries(book), m_dir(app),
      m_pages(m_dir, m_queries), m_keywordReport(m_dir, m_queries)
{
    setObjectName(QStringLiteral("statisticsWindow"));
    setWindowIcon(Pictures::appIcon());
    setWindowTitle(WindowTitle);
    resize(DesignWidth, DesignHeight);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("statisticsTabs"));
    setCentralWidget(m_tabs); // it fills the window at any size
    // Pages are added in the order of the Tab enum, because createChartPages finds the daily and
    // monthly pages by those indexes. It must also run after createListPage, since it copies the
    // list views' size and position.
    createPeriodPage();
    createListPage(DailyTab, QStringLiteral("按日统计"), m_dailyView);
    m_dailyView->setObjectName(QStringLiteral("dailyView"));
    createListPage(MonthlyTab, QStringLiteral("按月统计"), m_monthlyView);
    m_monthlyView->setObjectName(QStringLiteral("monthlyView"));
    createListPage(YearlyTab, QStringLiteral("按年统计"), m_yearlyView);
    m_yearlyView->setObjectName(QStringLiteral("yearlyView"));
    createSharePages(book);
    createChartPages();
    connect(m_tabs, &QTabWidget::currentChanged, this, &StatisticsWindow::onTabChanged);
    // Its pages are of the book it was opened on.
    connect(&book, &BookDatabase::bookChanged, this, &QWidget::close);

    // The timer starts at once and keeps polling whichever tab is in front.
    m_dateLinkTimer = new QTimer(this);
    m_dateLinkTimer->setObjectName(QStringLiteral("dateLinkTimer"));
    m_dateLinkTimer->setInterval(1000);
    connect(m_dateLinkTimer, &QTimer::timeout, this, &StatisticsWindow::onDateLinkTimer);
    m_dateLinkTimer->start();
}

StatisticsWindow::~StatisticsWindow() = default;

// --- building ----------------------------------------------------------------------------

QWidget *StatisticsWindow::createPage(const QString &title)
{
    auto *page = new QWidget;
    // Controls are placed for the design size and follow the page's edges from there.
    page->resize(PageWidth, PageHeight);
    // addTab reparents the page to the tab widget, which then owns it.
    m_tabs->addTab(page, title);
    return page;
}

void StatisticsWindow::createPeriodPage()
{
    QWidget *page = createPage(QStringLiteral("指定日期统计"));
    // Both lists follow the PeriodButton enum order, one entry per slot of m_buttons.
    const QStringList names = {QStringLiteral("periodThisMonth"),  QStringLiteral("periodLastMonth"),
                               QStringLiteral("periodThisWeek"),   QStringLiteral("periodLastWeek"),
                               QStringLiteral("periodLast7Days"),  QStringLiteral("periodLast30Days"),
                               QStringLiteral("periodAllRecords"), QStringLiteral("periodDateRange")};
    const QStringList captions = {QStringLiteral("本月"),     QStringLiteral("上月"),      QStringLiteral("本周"),
                                  QStringLiteral("上周"),     QStringLiteral("最近7天"),   QStringLiteral("最近30天"),
                                  QStringLiteral("所有记录"), QStringLiteral("指定时间段")};
    for (int i = 0; i < int(m_buttons.size()); ++i) {
        m_buttons[i] = new FlatButton(captions[i], page);
        m_buttons[i]->setObjectName(names[i]);
        // The buttons sit side by side 88 pixels apart, so ThisWeek (i = 2) starts at x = 8 + 2 ×
        // 88 = 184.
        m_buttons[i]->setGeometry(8 + i * (ButtonWidth + 4), ButtonTop, ButtonWidth, ButtonHeight);
    }
    connect(m_buttons[ThisMonth], &QToolButton::clicked, this, &StatisticsWindow::onThisMonth);
    connect(m_buttons[LastMonth], &QToolButton::clicked, this, &StatisticsWindow::onLastMonth);
    connect(m_buttons[ThisWeek], &QToolButton::clicked, this, &StatisticsWindow::onThisWeek);
    connect(m_buttons[LastWeek], &QToolButton::clicked, this, &StatisticsWindow::onLastWeek);
    connect(m_buttons[Last7Days], &QToolButton::clicked, this, &StatisticsWindow::onLast7Days);
    connect(m_buttons[Last30Days], &QToolButton::clicked, this, &StatisticsWindow::onLast30Days);
    connect(m_buttons[AllRecords], &QToolButton::clicked, this, &StatisticsWindow::onAllRecords);
    connect(m_buttons[DateRange], &QToolButton::clicked, this, &StatisticsWindow::onDateRangeButton);

    m_monthBack = new ClickLabel(QStringLiteral("月份减一↑"), page);
    m_monthBack->setObjectName(QStringLiteral("monthBack"));
    m_monthBack->setGeometry(PageWidth - 100, 2, 92, 18);
    m_monthForward = new ClickLabel(QStringLiteral("月份加一↓"), page);
    m_monthForward->setObjectName(QStringLiteral("monthForward"));
    m_monthForward->setGeometry(PageWidth - 100, 21, 92, 18);
    // Each press moves the shown month by one from the offset kept in the shared state.
    connect(m_monthBack, &ClickLabel::pressed, this, [this] { onMonthStep(-1); });
    connect(m_monthForward, &ClickLabel::pressed, this, [this] { onMonthStep(1); });

    m_periodView = WebView::create(page);
    m_periodView->setObjectName(QStringLiteral("periodView"));
    // The view starts below the buttons at ViewTop 43 and takes the remaining 523 pixels of
    // height.
    m_periodView->setGeometry(0, ViewTop, PageWidth, PageHeight - ViewTop);

    // The range panel lies over the top of the period view and stays hidden until
    // onDateRangeButton shows it.
    m_rangePanel = new DateRangePanel(page);
    m_rangePanel->adjustSize();
    m_rangePanel->move(8, ViewTop);
    m_rangePanel->hide();
    connect(m_rangePanel, &DateRangePanel::runRequested, this, &StatisticsWindow::onRangeRun);

    AnchorLayout::attach(m_periodView, AnchorLayout::AllSides);
    AnchorLayout::attach(m_monthBack, false, true, true, false);
    AnchorLayout::attach(m_monthForward, false, true, true, false);
}

void StatisticsWindow::createSharePages(BookDatabase &book)
{
    // Both share pages work on the book and the shared state, not on this window's queries.
    m_personShares = new ShareBreakdown(ShareBreakdown::Field::Person, book, m_state);
    m_personShares->setObjectName(QStringLiteral("personShares"));
    m_tabs->addTab(m_personShares, QStringLiteral("按经手人统计"));
    m_noteShares = new ShareBreakdown(ShareBreakdown::Field::Note, book, m_state);
    m_noteShares->setObjectName(QStringLiteral("noteShares"));
    m_tabs->addTab(m_noteShares, QStringLiteral("按收支说明统计"));
    m_keywordForm = new KeywordForm(book);
    m_keywordForm->setObjectName(QStringLiteral("keywordForm"));
    m_tabs->addTab(m_keywordForm, QStringLiteral("按关键词统计"));
    connect(m_keywordForm, &KeywordForm::runRequested, this, &StatisticsWindow::onKeywordRun);
}

void StatisticsWindow::createListPage(Tab tab, const QString &title, WebView *&view)
{
    QWidget *page = createPage(title);
    view = WebView::create(page);
    // The yearly page has no chart and so no switch button under its list.
    view->setGeometry(0, 0, PageWidth, tab == YearlyTab ? PageHeight : ListViewHeight);
    // The daily and monthly lists are 526 pixels high (566 − 28 − 12), so they end above the
    // switch button at y 532.
    AnchorLayout::attach(view, AnchorLayout::AllSides);
}

void StatisticsWindow::createChartPages()
{
    QWidget *dayPage = m_tabs->widget(DailyTab);
    // The chart panel copies the list view's size and position, so it covers the list exactly when
    // it is shown.
    m_dayChart = new DayChartPanel(m_dailyView->size(), dayPage);
    m_dayChart->move(m_dailyView->pos());
    m_dayChart->hide();
    AnchorLayout::attach(m_dayChart, AnchorLayout::AllSides);
    m_daySwitch = createSwitchButton(dayPage, m_dayChart, QStringLiteral("daySwitch"));
    connect(m_dayChart, &DayChartPanel::choiceChanged, this, &StatisticsWindow::onDayChartChoice);

    QWidget *monthPage = m_tabs->widget(MonthlyTab);
    m_monthChart = new MonthChartPanel(m_monthlyView->size(), monthPage);
    m_monthChart->move(m_monthlyView->pos());
    m_monthChart->hide();
    AnchorLayout::attach(m_monthChart, AnchorLayout::AllSides);
    m_monthSwitch = createSwitchButton(monthPage, m_monthChart, QStringLiteral("monthSwitch"));
    // Choosing a year runs the monthly pass again, which clears and refills the day chart's months
    // and refills the month chart.
    connect(m_monthChart, &MonthChartPanel::yearChosen, this, [this] {
        runMonthlyPass();
        // The monthly pass chooses the latest month again; the day chart follows it.
        if (m_dayChart->month() != m_dayChart->drawnMonth())
            runDailyPass();
    });
}

QPushButton *StatisticsWindow::createSwitchButton(QWidget *page, QWidget *panel, const QString &name)
{
    auto *button = new QPushButton(ToChart, page);
    button->setObjectName(name);
    // The button's corner is at x 780 (908 − 8 − 120) and y 532 (566 − 6 − 28).
    button->setGeometry(PageWidth - 8 - SwitchWidth, PageHeight - 6 - SwitchHeight, SwitchWidth, SwitchHeight);
    AnchorLayout::attach(button, AnchorLayout::RightBottom);
    connect(button, &QPushButton::clicked, this, [this, button, panel] { toggleChart(button, panel); });
    return button;
}

void StatisticsWindow::toggleChart(QPushButton *button, QWidget *panel)
{
    // The caption is the only record of which view is in front: ToChart means the list is showing.
    if (button->text() != ToChart) {
        button->setText(ToChart);
        panel->hide();
        return;
    }
    panel->show();
    panel->raise();
    button->setText(ToList);
}

// --- opening -----------------------------------------------------------------------------

void StatisticsWindow::prepare()
{
    const QDate now = today();
    // The range panel starts at the first of the current month and ends today.
    m_rangePanel->setRange(QDate(now.year(), now.month(), 1), now);
    // "所有年" is added before the yearly pass, so it leads each period list ahead of the years the
    // pass adds.
    m_personShares->addPeriod(ShareBreakdown::AllYears);
    m_noteShares->addPeriod(ShareBreakdown::AllYears);
    m_state.knownYears.add(ShareBreakdown::AllYears);
    // The yearly pass fills the month chart's years and selects the latest. The monthly pass then
    // fills the day chart's months and selects the latest, before the daily pass fills the day
    // chart.
    runYearlyPass();
    runMonthlyPass();
    runDailyPass();
    m_keywordForm->fillKeywords(false);
    // By person, then by note; each page reads its sums once for both sides, when it is first
    // shown, so that the opening waits only for the pages in front.
    m_personShares->computeWhenShown();
    m_noteShares->computeWhenShown();
    onThisMonth();
}

void StatisticsWindow::tellIfFailed(const WrittenPage &page)
{
    // This only reports the error; the callers still go on to navigate to the page's path.
    if (!page.written())
        Dialogs::engineError(page.error);
}

void StatisticsWindow::runYearlyPass()
{
    const ReportPages::Pass pass = m_pages.yearlyPass();
    tellIfFailed(pass.page);
    // Each year key goes to the shared state, both share pages and the month chart.
    for (const GroupSum &row : pass.rows) {
        m_state.knownYears.add(row.key);
        m_personShares->addPeriod(row.key);
        m_noteShares->addPeriod(row.key);
        m_monthChart->addYear(row.key);
    }
    // The list page is loaded only once. A later pass, such as after a year is chosen, leaves the
    // shown page as it is, and a view still waiting to load counts as having an address.
    if (m_yearlyView->currentUrl().isEmpty())
        m_yearlyView->navigate(pass.page.path);
    // The first period is selected after every period has been added.
    m_personShares->selectFirstPeriod();
    m_noteShares->selectFirstPeriod();
    m_monthChart->selectLatestYear();
}

void StatisticsWindow::runMonthlyPass()
{
    // Clearing first keeps the months from piling up when the pass runs again after a year is
    // chosen.
    m_dayChart->clearMonths();
    const ReportPages::Pass pass = m_pages.monthlyPass();
    tellIfFailed(pass.page);
    for (const GroupSum &row : pass.rows) {
        m_state.knownMonths.add(row.key);
        m_dayChart->addMonth(row.key);
    }
    m_monthChart->fill(pass.rows, pass.scale);
    if (m_monthlyView->currentUrl().isEmpty())
        m_monthlyView->navigate(pass.page.path);
    m_dayChart->selectLatestMonth();
}

void StatisticsWindow::runDailyPass()
{
    const ReportPages::Pass pass = m_pages.dailyPass();
    tellIfFailed(pass.page);
    for (const GroupSum &row : pass.rows)
        m_state.knownDays.add(row.key);
    m_dayChart->fill(pass.rows, pass.scale);
    if (m_dailyView->currentUrl().isEmpty())
        m_dailyView->navigate(pass.page.path);
}

void StatisticsWindow::onDayChartChoice()
{
    // A new month chosen on the day chart rebuilds the day chart through a fresh daily pass.
    runDailyPass();
}

// --- period page -------------------------------------------------------------------------

QDate StatisticsWindow::today() const
{
    // Every period derives its dates from this one clock.
    return Clock::current().date();
}

void StatisticsWindow::onThisMonth()
{
    // Resetting the offset makes the month steps count from the current month. After LastMonth
    // (−1), one forward step returns to this month.
    m_state.monthOffset = 0;
    showDates(ThisMonth, PeriodDates::wholeMonth(today()), QStringLiteral("指定日期统计 (本月 "));
}

void StatisticsWindow::onLastMonth()
{
    m_state.monthOffset = -1;
    showDates(LastMonth, PeriodDates::wholeMonth(today().addMonths(-1)), QStringLiteral("指定日期统计 (上月 "));
}

void StatisticsWindow::onThisWeek()
{
    showDates(ThisWeek, PeriodDates::thisWeek(today()), QStringLiteral("指定日期统计 (本周 "));
}

void StatisticsWindow::onLastWeek()
{
    showDates(LastWeek, PeriodDates::lastWeek(today()), QStringLiteral("指定日期统计 (上周 "));
}

void StatisticsWindow::onLast7Days()
{
    showDates(Last7Days, PeriodDates::recentDays(today(), 7), QStringLiteral("指定日期统计 (最近7天 "));
}

void StatisticsWindow::onLast30Days()
{
    showDates(Last30Days, PeriodDates::recentDays(today(), 30), QStringLiteral("指定日期统计 (最近30天 "));
}

void StatisticsWindow::showDates(PeriodButton button, const QList<QDate> &dates, const QString &titlePrefix)
{
    // The title reads as the prefix, the dates' description and a closing bracket. The click hint
    // is added after it.
    showPeriodPage(m_pages.listReport(dates), titlePrefix + PeriodDates::description(dates) + u')', true);
    // The month steps appear only after the two whole-month buttons.
    setMonthStepsVisible(button == ThisMonth || button == LastMonth);
    selectLook(button);
}

void StatisticsWindow::onAllRecords()
{
    showPeriodPage(m_pages.allRecordsReport(), QStringLiteral("所有记录"), true);
    setMonthStepsVisible(false);
    selectLook(AllRecords);
}

void StatisticsWindow::onMonthStep(int delta)
{
    // The offset accumulates in the shared state. From LastMonth (−1), one back step makes −2 and
    // lists the month two before the current one.
    m_state.monthOffset += delta;
    const QDate month = today().addMonths(m_state.monthOffset);
    showPeriodPage(m_pages.listReport(PeriodDates::wholeMonth(month)),
                   QStringLiteral("指定日期统计 (%1/%2)").arg(month.year()).arg(month.month()), true);
    // No button has index −1, so every button loses its selected look.
    selectLook(-1);
    setMonthStepsVisible(true);
}

void StatisticsWindow::onDateRangeButton()
{
    // The button toggles the panel and runs no report. Raising it puts it above the period view,
    // which was created after it on the same page.
    m_rangePanel->setVisible(!m_rangePanel->isVisible());
    if (m_rangePanel->isVisible())
        m_rangePanel->raise();
    selectLook(DateRange);
    setMonthStepsVisible(false);
}

void StatisticsWindow::onRangeRun()
{
    const QDate start = m_rangePanel->startPicker()->date();
    const QDate end = m_rangePanel->endPicker()->date();
    // A refused range leaves the panel open, so that the end date can be corrected at once.
    if (!DateRangeCheck::accepts(start, end, m_rangePanel->endPicker()))
        return;
    // The range page's title carries no click hint (withHint is false).
    m_rangePanel->hide();
    showPeriodPage(m_pages.rangeReport(start, end),
                   QStringLiteral("指定日期统计 (时间段 ") + PeriodDates::dayKey(start) + QStringLiteral(" - ")
                       + PeriodDates::dayKey(end) + u')',
                   false);
}

void StatisticsWindow::showPeriodPage(const WrittenPage &page, const QString &title, bool withHint)
{
    tellIfFailed(page);
    // The single-day page leads back to the period page written last.
    m_state.backTarget = page.path;
    // The report title lives in the shared state, which outlives this window.
    m_state.reportTitle = title;
    setWindowTitle(withHint ? title + ClickHint : title);
    m_periodView->navigate(page.path);
}

void StatisticsWindow::selectLook(int button)
{
    for (int i = 0; i < int(m_buttons.size()); ++i)
        m_buttons[i]->setSelectedLook(i == button);
}

void StatisticsWindow::setMonthStepsVisible(bool visible)
{
    m_monthBack->setVisible(visible);
    m_monthForward->setVisible(visible);
}

void StatisticsWindow::onTabChanged(int index)
{
    // Switching tabs replaces the period caption in the window title with the tab's name, for
    // example "收支统计报表 - 按年统计".
    setWindowTitle(WindowTitle + QStringLiteral(" - ") + m_tabs->tabText(index));
}

void StatisticsWindow::onDateLinkTimer()
{
    // This polls rather than reacting to clicks. When the period view's address is not a followed
    // day link, the tick does nothing.
    const std::optional<QString> day = ReportPages::followedDayLink(m_periodView->currentUrl());
    if (!day)
        return;
    // The day page links back to the period page that showPeriodPage recorded last.
    const WrittenPage page = m_pages.singleDayPage(*day, m_state.backTarget);
    tellIfFailed(page);
    m_periodView->navigate(page.path);
}

void StatisticsWindow::onKeywordRun()
{
    const KeywordReport::Request request = m_keywordForm->request();
    const KeywordReport::Result result = m_keywordReport.write(request);
    // No window shows an older page as this report.
    if (!result.page.written()) {
        Dialogs::engineError(result.page.error);
        return;
    }
    // The title joins the region, the keyword, "收入" or "支出", and the total.
    m_state.reportTitle = QStringLiteral("指定关键词统计 （") + m_keywordForm->regionText() + QStringLiteral("：")
        + request.keyword + QStringLiteral("） ") + (request.income ? QStringLiteral("收入") : QStringLiteral("支出"))
        + QStringLiteral("总计:") + amountText(result.total);
    // The print window reads the page and caption from the shared state, so both are set before it
    // opens.
    m_state.printPagePath = result.page.path;
    ReportPrintWindow::open(m_windows, m_book, m_state);
}
