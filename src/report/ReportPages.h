#pragma once

#include "report/BarScale.h"
#include "report/HtmlText.h"
#include "report/ReportDirectory.h"
#include "report/WrittenPage.h"
#include "store/StatisticsQueries.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The statistics pages of the report directory: the yearly, monthly and daily lists with their
// placeholder pages per day, the period pages (a range of dates, a list of dates, all
// records), and the page of a single day that a followed date link turns into. Each writer
// returns the page it wrote, or why it could not; none of them shows or tells anything.
class ReportPages
{
public:
    // A list page with the keys it found: its rows and scale, from which the window also fills
    // its selectors and charts and remembers the keys.
    struct Pass
    {
        QList<GroupSum> rows; // in ascending key order
        BarScale scale;
        WrittenPage page;
    };

    static inline const QString YearlyPage = QStringLiteral("tongji.htm");
    static inline const QString MonthlyPage = QStringLiteral("tongji2.htm");
    static inline const QString DailyPage = QStringLiteral("tongji3.htm");
    static inline const QString RangePage = QStringLiteral("tongji4.htm");
    static inline const QString PeriodPage = QStringLiteral("tongji4A.htm");
    static inline const QString SingleDay = QStringLiteral("SingleDay.htm");

    ReportPages(const ReportDirectory &directory, StatisticsQueries &queries);

    // "tongji.htm".
    Pass yearlyPass();
    // "tongji2.htm".
    Pass monthlyPass();
    // "tongji3.htm" and a placeholder page per day. The error, if any, is the first one met.
    Pass dailyPass();

    // "tongji4.htm": the days from start to end that have entries.
    WrittenPage rangeReport(const QDate &start, const QDate &end);
    // "tongji4A.htm": every date of the list, from its last to its first, days without entries
    // included.
    WrittenPage listReport(const QList<QDate> &dates);
    // "tongji4A.htm": every day with entries.
    WrittenPage allRecordsReport();

    // "SingleDay.htm" for the day label, with its way back to the period page backTarget.
    WrittenPage singleDayPage(const QString &label, const QString &backTarget);
    // The day label when the address shows a day's placeholder page, that is, when the user
    // followed a date link of a period page; nothing for every other page.
    static std::optional<QString> followedDayLink(const QString &address);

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

    Pass listPass(StatisticsQueries::Period period, const QString &fileName);
    // A period page of the days with entries, in the order of the rows.
    HtmlText periodPage(const QList<GroupSum> &rows) const;
    WrittenPage writePage(const QString &fileName, const HtmlText &page);

    ReportDirectory m_dir;
    StatisticsQueries &m_queries;
};
