/*
 * Writes the statistics pages into the report directory and keeps the known period keys of
 * StatisticsState up to date. Each of the three list passes sums the book by one period, writes a
 * list page scaled from those rows and remembers the keys; the daily pass also writes a
 * placeholder page for each day. Period pages label days through DayLabels, which marks today in
 * red and links days that have a placeholder, and each period page's path becomes the back target.
 * The date-link timer turns a followed placeholder into SingleDay.htm, built from that day's
 * entries.
 */
#include "ReportPages.h"

#include "app/Clock.h"
#include "app/DateTexts.h"
#include "app/FileNames.h"
#include "app/TextHelpers.h"
#include "report/PageFile.h"
#include "report/ReportLabels.h"
#include "report/SingleDayPage.h"
#include "report/StatisticsPage.h"
#include "ui/common/WebView.h"
#include "ui/stats/PeriodDates.h"
#include "ui/stats/StatisticsState.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

using ReportLabels::wholeAmount;

namespace {

// The scale takes in the whole-yuan expense and the income of every row, so both columns of a page
// are drawn against one scale.
BarScale scaleOf(const QList<GroupSum> &rows)
{
    BarScale scale;
    for (const GroupSum &row : rows) {
        scale.include(wholeAmount(row.expense));
        scale.include(wholeAmount(row.income));
    }
    return scale;
}

QString placeholderName(const QString &dayLabel)
{
    // dailyPass writes this name, DayLabels::of looks for it, and onTimer takes it apart again
    // with baseNameOf.
    return dayLabel + QStringLiteral(".htm");
}

} // namespace

ReportPages::ReportPages(LedgerApp &app, BookDatabase &book, StatisticsState &state)
    : m_dir(app), m_state(state), m_queries(book)
{ }

QString ReportPages::htmlDir() const
{
    return m_dir.path();
}

QString ReportPages::pathOf(const QString &fileName) const
{
    return m_dir.pathOf(fileName);
}

ReportPages::Pass ReportPages::listPass(StatisticsQueries::Period period)
{
    Pass pass;
    pass.rows = m_queries.sumsBy(period);
    pass.scale = scaleOf(pass.rows);
    StatisticsPage page(pass.scale, pass.rows.size());
    for (const GroupSum &row : std::as_const(pass.rows)) {
        QString label;
        switch (period) {
        case StatisticsQueries::Period::Year:
            label = ReportLabels::yearLabel(row.key);
            break;
        case StatisticsQueries::Period::Month:
            label = ReportLabels::monthLabel(row.key);
            break;
        case StatisticsQueries::Period::Day:
            label = ReportLabels::dayLabel(row.key);
            break;
        }
        // The label is escaped because row keys come from the book's data.
        page.addRow(HtmlText::escaped(label), wholeAmount(row.expense), wholeAmount(row.income));
    }
    m_dir.prepare();
    // The period decides the file: Year gives tongji.htm, Month gives tongji2.htm, and Day gives
    // tongji3.htm.
    const QString name = period == StatisticsQueries::Period::Year ? YearlyPage
        : period == StatisticsQueries::Period::Month               ? MonthlyPage
                                                                   : DailyPage;
    pass.path = pathOf(name);
    PageFile::write(pass.path, page.take());
    return pass;
}

ReportPages::Pass ReportPages::yearlyPass()
{
    Pass pass = listPass(StatisticsQueries::Period::Year);
    for (const GroupSum &row : std::as_const(pass.rows))
        m_state.knownYears.add(row.key);
    return pass;
}

ReportPages::Pass ReportPages::monthlyPass()
{
    Pass pass = listPass(StatisticsQueries::Period::Month);
    for (const GroupSum &row : std::as_const(pass.rows))
        m_state.knownMonths.add(row.key);
    return pass;
}

ReportPages::Pass ReportPages::dailyPass()
{
    Pass pass = listPass(StatisticsQueries::Period::Day);
    // A placeholder says the same for its day at every run, so one that is there already stays.
    const QSet<QString> existing = m_dir.files();
    bool placeholdersWritable = true;
    for (const GroupSum &row : std::as_const(pass.rows)) {
        const QString label = ReportLabels::dayLabel(row.key);
        const QString name = placeholderName(label);
        // After one refused write (a full disk) the others would only say it again.
        if (placeholdersWritable && ReportLabels::isPageName(label) && !existing.contains(name))
            placeholdersWritable = PageFile::write(pathOf(name), SingleDayPage::placeholder(label));
        // The day key is remembered whether or not its placeholder was written.
        m_state.knownDays.add(row.key);
    }
    return pass;
}

ReportPages::DayLabels ReportPages::dayLabels(qsizetype days) const
{
    DayLabels labels;
    labels.today = ReportLabels::dayLabel(PeriodDates::dayKey(Clock::current().date()));
    labels.htmlDir = htmlDir();
    // A month of days is quicker looked up one by one than by listing thousands of pages.
    labels.listed = days > 62;
    if (labels.listed)
        labels.pages = m_dir.files();
    return labels;
}

HtmlText ReportPages::DayLabels::of(const QString &dayKey) const
{
    const QString label = ReportLabels::dayLabel(dayKey);
    HtmlText html = HtmlText::escaped(label);
    if (label == today)
        html = HtmlText::markup(u"<font color=red>") + html + HtmlText::markup(u"</font>");
    const QString name = placeholderName(label);
    // htmlDir ends in "/", so htmlDir + name is the full path of the placeholder.
    const bool hasPage = listed ? pages.contains(name) : QFileInfo::exists(htmlDir + name);
    if (ReportLabels::isPageName(label) && hasPage) {
        html = HtmlText::markup(u"<a href='") + SingleDayPage::fileLink(name) + HtmlText::markup(u"'>") + html
            + HtmlText::markup(u"</a>");
    }
    return html;
}

void ReportPages::writePeriodPage(const QString &fileName, const HtmlText &page)
{
    m_dir.prepare();
    const QString path = pathOf(fileName);
    PageFile::write(path, page);
    // Later single-day pages take this path as their back link, so they return to the last period
    // page that was written.
    m_state.backTarget = path;
}

void ReportPages::rangeReport(const QDate &start, const QDate &end)
{
    writePeriodPage(RangePage, periodPage(m_queries.daySumsBetween(start, end)));
}

void ReportPages::listReport(const QList<QDate> &dates)
{
    QStringList keys;
    for (const QDate &date : dates)
        keys.append(PeriodDates::dayKey(date));
    const QList<GroupSum> rows = m_queries.daySumsOf(keys);
    QHash<QString, GroupSum> byDay;
    for (const GroupSum &row : rows)
        byDay.insert(row.key, row);

    const DayLabels labels = dayLabels(keys.size());
    StatisticsPage page(scaleOf(rows), keys.size());
    // The dates are walked backwards, so the page starts with the list's last date.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        // daySumsOf returns rows only for days that have entries. For a date missing from the map,
        // value() gives a default-constructed GroupSum, so every date of the list still gets a
        // row.
        const GroupSum sums = byDay.value(*key);
        page.addRow(labels.of(*key), wholeAmount(sums.expense), wholeAmount(sums.income));
    }
    writePeriodPage(PeriodPage, page.take());
}

void ReportPages::allRecordsReport()
{
    writePeriodPage(PeriodPage, periodPage(m_queries.sumsBy(StatisticsQueries::Period::Day)));
}

HtmlText ReportPages::periodPage(const QList<GroupSum> &rows) const
{
    const DayLabels labels = dayLabels(rows.size());
    StatisticsPage page(scaleOf(rows), rows.size());
    for (const GroupSum &row : rows)
        page.addRow(labels.of(row.key), wholeAmount(row.expense), wholeAmount(row.income));
    return page.take();
}

void ReportPages::singleDayPage(const QString &label, WebView &periodView)
{
    // The back link is taken from the state, so the page leads back to the period page the link
    // was followed from.
    SingleDayPage page(m_state.backTarget);
    for (const DayEntry &entry : m_queries.entriesOfDay(ReportLabels::dayKeyOfLabel(label)))
        page.addRow(label, amountText(entry.expense), amountText(entry.income), entry.note);
    m_dir.prepare();
    // SingleDay.htm is overwritten each time a link is followed.
    PageFile::write(pathOf(SingleDay), page.html());
    periodView.navigate(pathOf(SingleDay));
}

void ReportPages::onTimer(WebView &periodView)
{
    const QString address = periodView.currentUrl();
    const QString file = address.mid(address.lastIndexOf(u'/') + 1);
    // Only file names holding "日" count as a day's placeholder. The list pages (tongji*.htm) and
    // SingleDay.htm do not hold it, so navigating to the single-day page does not set this off
    // again.
    if (file.contains(QStringLiteral("日")))
        singleDayPage(baseNameOf(file), periodView);
}
