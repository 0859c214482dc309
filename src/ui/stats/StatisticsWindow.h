#pragma once

#include "report/KeywordReport.h"
#include "report/ReportDirectory.h"
#include "report/ReportPages.h"
#include "store/StatisticsQueries.h"

#include <QDate>
#include <QMainWindow>

#include <array>

class BookDatabase;
class SingleWindows;
class ClickLabel;
class DateRangePanel;
class DayChartPanel;
class FlatButton;
class KeywordForm;
class MonthChartPanel;
class QPushButton;
class QTabWidget;
class QTimer;
class ShareBreakdown;
class WebView;
struct LedgerApp;
struct StatisticsState;

// "收支统计报表": the statistics of the current book on seven pages. The first shows the
// sums of a period day by day, chosen with the period buttons, the month steps or a range of
// dates; the next three list the sums by day, month and year, with bar charts of a month's days
// and a year's months; then the shares by person and by note, and the keyword query.
class StatisticsWindow : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 916;
    static constexpr int DesignHeight = 600;

    enum Tab { PeriodTab, DailyTab, MonthlyTab, YearlyTab, PersonTab, NoteTab, KeywordTab };
    enum PeriodButton { ThisMonth, LastMonth, ThisWeek, LastWeek, Last7Days, Last30Days, AllRecords, DateRange };

    // The window on the current book; it closes when another book becomes current.
    // Report windows it opens go on the program's shelf of single windows.
    StatisticsWindow(LedgerApp &app, BookDatabase &book, StatisticsState &state, SingleWindows &windows);
    ~StatisticsWindow() override;

    // Everything the opening does before the window is shown.
    void prepare();

private:
    // The period buttons and labels.
    void onThisMonth();
    void onLastMonth();
    void onThisWeek();
    void onLastWeek();
    void onLast7Days();
    void onLast30Days();
    void onAllRecords();
    void onDateRangeButton();
    void onRangeRun();
    void onMonthStep(int delta);
    void onTabChanged(int index);
    // The 1000 ms timer: a followed date link becomes the day's page.
    void onDateLinkTimer();

    void runYearlyPass();
    void runMonthlyPass();
    void runDailyPass();

    QWidget *createPage(const QString &title);
    void createPeriodPage();
    void createListPage(Tab tab, const QString &title, WebView *&view);
    void createChartPages();
    void createSharePages(BookDatabase &book);
    QPushButton *createSwitchButton(QWidget *page, QWidget *panel, const QString &name);
    void toggleChart(QPushButton *button, QWidget *panel);

    // A period button's list report: "tongji4A.htm" in the period view, captioned.
    void showDates(PeriodButton button, const QList<QDate> &dates, const QString &titlePrefix);
    void showPeriodPage(const WrittenPage &page, const QString &title, bool withHint);
    void selectLook(int button);
    void setMonthStepsVisible(bool visible);
    void onDayChartChoice();
    // "统计" of the keyword page: its page in the report print window.
    void onKeywordRun();
    // A page that could not be written is told; the user sees no older page as the new one.
    void tellIfFailed(const WrittenPage &page);
    QDate today() const;

    BookDatabase &m_book;
    SingleWindows &m_windows;
    StatisticsState &m_state;
    StatisticsQueries m_queries;
    ReportDirectory m_dir;
    ReportPages m_pages;
    KeywordReport m_keywordReport;

    QTabWidget *m_tabs = nullptr;
    std::array<FlatButton *, 8> m_buttons{};
    ClickLabel *m_monthBack = nullptr;
    ClickLabel *m_monthForward = nullptr;
    DateRangePanel *m_rangePanel = nullptr;
    WebView *m_periodView = nullptr;
    WebView *m_dailyView = nullptr;
    WebView *m_monthlyView = nullptr;
    WebView *m_yearlyView = nullptr;
    DayChartPanel *m_dayChart = nullptr;
    MonthChartPanel *m_monthChart = nullptr;
    QPushButton *m_daySwitch = nullptr;
    QPushButton *m_monthSwitch = nullptr;
    QTimer *m_dateLinkTimer = nullptr;
    ShareBreakdown *m_personShares = nullptr;
    ShareBreakdown *m_noteShares = nullptr;
    KeywordForm *m_keywordForm = nullptr;
};
