#pragma once

#include "report/BarScale.h"
#include "report/HtmlText.h"
#include "store/StatisticsQueries.h"
#include "ui/stats/ReportDirectory.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

class BookDatabase;
class WebView;
struct LedgerApp;
struct StatisticsState;

// The statistics pages of the report directory: the yearly, monthly and daily lists with their
// placeholder pages per day, the period pages (a range of dates, a list of dates, all
// records), and the page of a single day that a followed date link turns into.
class ReportPages
{
public:
    // A list page's rows and scale, from which the window also fills its selectors and charts.
    struct Pass
    {
        QList<GroupSum> rows;
        BarScale scale;
        QString path;
    };

    static inline const QString YearlyPage = QStringLiteral("tongji.htm");
    static inline const QString MonthlyPage = QStringLiteral("tongji2.htm");
    static inline const QString DailyPage = QStringLiteral("tongji3.htm");
    static inline const QString RangePage = QStringLiteral("tongji4.htm");
    static inline const QString PeriodPage = QStringLiteral("tongji4A.htm");
    static inline const QString SingleDay = QStringLiteral("SingleDay.htm");

    ReportPages(LedgerApp &app, BookDatabase &book, StatisticsState &state);

    // The report directory, ending in "/".
    QString htmlDir() const;
    QString pathOf(const QString &fileName) const;

    // "tongji.htm"; remembers the year keys.
    Pass yearlyPass();
    // "tongji2.htm"; remembers the month keys.
    Pass monthlyPass();
    // "tongji3.htm" and a placeholder page per day; remembers the day keys.
    Pass dailyPass();

    // "tongji4.htm": the days from start to end that have entries.
    void rangeReport(const QDate &start, const QDate &end);
    // "tongji4A.htm": every date of the list, from its last to its first, days without entries
    // included.
    void listReport(const QList<QDate> &dates);
    // "tongji4A.htm": every day with entries.
    void allRecordsReport();

    // "SingleDay.htm" for the day label, shown in the period view.
    void singleDayPage(const QString &label, WebView &periodView);
    // The date-link timer: when the period view shows a day's placeholder page, that is, the
    // user followed a date link, its single-day page replaces it.
    void onTimer(WebView &periodView);

private:
    // How the period pages show a day: red for today, a link when the day has its page.
    struct DayLabels
    {
        QString today;
        QString htmlDir;
        // For many days the files of the report directory, read in one listing; a few days
        // are looked up one by one.
        bool listed = false;
        QSet<QString> pages;
        HtmlText of(const QString &dayKey) const;
    };
    DayLabels dayLabels(qsizetype days) const;

    Pass listPass(StatisticsQueries::Period period);
    // A period page of the days with entries, in the order of the rows.
    HtmlText periodPage(const QList<GroupSum> &rows) const;
    void writePeriodPage(const QString &fileName, const HtmlText &page);
    ReportDirectory m_dir;
    StatisticsState &m_state;
    StatisticsQueries m_queries;
};
