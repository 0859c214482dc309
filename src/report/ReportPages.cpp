/*
 * Turns the sums of the statistics queries into pages and writes each into the report directory
 * through PageFile. A list pass queries sums per period, builds one bar scale from the whole-yuan
 * amounts, labels each row and writes the page. The daily pass then adds a placeholder page for
 * each day whose file is missing. Period pages label days through DayLabels, which checks for
 * placeholder files either from one directory listing or one file at a time. A single-day page
 * reads back the day key from its label.
 */
#include "ReportPages.h"

#include "app/Clock.h"
#include "app/FileNames.h"
#include "app/TextHelpers.h"
#include "report/PageFile.h"
#include "report/PeriodDates.h"
#include "report/ReportLabels.h"
#include "report/SingleDayPage.h"
#include "report/StatisticsPage.h"

#include <QFileInfo>
#include <QHash>

using ReportLabels::wholeAmount;

namespace {

BarScale scaleOf(const QList<GroupSum> &rows)
{
    BarScale scale;
    for (const GroupSum &row : rows) {
        // Expense and income both widen the one scale, so bars of either kind are drawn to the
        // same measure.
        scale.include(wholeAmount(row.expense));
        scale.include(wholeAmount(row.income));
    }
    return scale;
}

QString placeholderName(const QString &dayLabel)
{
    // For example, 2012年05月03日 gives 2012年05月03日.htm. DayLabels::of looks for the same name, and
    // followedDayLink recognises it by its "日".
    return dayLabel + QStringLiteral(".htm");
}

} // namespace

ReportPages::ReportPages(const ReportDirectory &directory, StatisticsQueries &queries)
    : m_dir(directory), m_queries(queries)
{ }

WrittenPage ReportPages::writePage(const QString &fileName, const HtmlText &page)
{
    // The directory is made again before each write, so pages can still be written after it was
    // removed. Its result is not checked here; only the write's outcome is returned.
    m_dir.prepare();
    return PageFile::write(m_dir.pathOf(fileName), page);
}

ReportPages::Pass ReportPages::listPass(StatisticsQueries::Period period, const QString &fileName)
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
        // Labels come from keys in the book, so they are escaped as text, not markup.
        page.addRow(HtmlText::escaped(label), wholeAmount(row.expense), wholeAmount(row.income));
    }
    pass.page = writePage(fileName, page.take());
    return pass;
}

ReportPages::Pass ReportPages::yearlyPass()
{
    return listPass(StatisticsQueries::Period::Year, YearlyPage);
}

ReportPages::Pass ReportPages::monthlyPass()
{
    return listPass(StatisticsQueries::Period::Month, MonthlyPage);
}

ReportPages::Pass ReportPages::dailyPass()
{
    Pass pass = listPass(StatisticsQueries::Period::Day, DailyPage);
    // A placeholder says the same for its day at every run, so one that is there already stays.
    const QSet<QString> existing = m_dir.files();
    for (const GroupSum &row : std::as_const(pass.rows)) {
        const QString label = ReportLabels::dayLabel(row.key);
        const QString name = placeholderName(label);
        // A key that is not a date can give a label with a separator or a leading dot; such a day
        // gets no placeholder.
        if (!ReportLabels::isPageName(label) || existing.contains(name))
            continue;
        const WrittenPage placeholder = PageFile::write(m_dir.pathOf(name), SingleDayPage::placeholder(label));
        // After one refused write (a full disk) the others would only say it again.
        if (!placeholder.written()) {
            // A failure of the list page itself stays the reported error; otherwise the
            // placeholder's error becomes the first one met.
            if (pass.page.written())
                pass.page.error = placeholder.error;
            break;
        }
    }
    return pass;
}

ReportPages::DayLabels ReportPages::dayLabels(qsizetype days) const
{
    DayLabels labels;
    // Today's label is made the same way as the row labels, so of can compare the two strings
    // directly.
    labels.today = ReportLabels::dayLabel(PeriodDates::dayKey(Clock::current().date()));
    labels.htmlDir = m_dir.path();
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
    // Both ways test the same placeholder name in the same directory.
    const bool hasPage = listed ? pages.contains(name) : QFileInfo::exists(htmlDir + name);
    // Without the isPageName check, a book key that is not a date could name a file outside the
    // directory as the link.
    if (ReportLabels::isPageName(label) && hasPage) {
        html = HtmlText::markup(u"<a href='") + SingleDayPage::fileLink(name) + HtmlText::markup(u"'>") + html
            + HtmlText::markup(u"</a>");
    }
    return html;
}

WrittenPage ReportPages::rangeReport(const QDate &start, const QDate &end)
{
    return writePage(RangePage, periodPage(m_queries.daySumsBetween(start, end)));
}

WrittenPage ReportPages::listReport(const QList<QDate> &dates)
{
    QStringList keys;
    for (const QDate &date : dates)
        keys.append(PeriodDates::dayKey(date));
    // Only days with entries come back; byDay lets each listed date find its row by key.
    const QList<GroupSum> rows = m_queries.daySumsOf(keys);
    QHash<QString, GroupSum> byDay;
    for (const GroupSum &row : rows)
        byDay.insert(row.key, row);

    const DayLabels labels = dayLabels(keys.size());
    StatisticsPage page(scaleOf(rows), keys.size());
    // The keys are walked from last to first. For example, recentDays(today, 3) gives today, today
    // - 1, today - 2, and the page shows today - 2 first.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        // A date without entries gets a default-constructed GroupSum from value().
        const GroupSum sums = byDay.value(*key);
        page.addRow(labels.of(*key), wholeAmount(sums.expense), wholeAmount(sums.income));
    }
    return writePage(PeriodPage, page.take());
}

WrittenPage ReportPages::allRecordsReport()
{
    return writePage(PeriodPage, periodPage(m_queries.sumsBy(StatisticsQueries::Period::Day)));
}

HtmlText ReportPages::periodPage(const QList<GroupSum> &rows) const
{
    const DayLabels labels = dayLabels(rows.size());
    StatisticsPage page(scaleOf(rows), rows.size());
    for (const GroupSum &row : rows)
        page.addRow(labels.of(row.key), wholeAmount(row.expense), wholeAmount(row.income));
    return page.take();
}

WrittenPage ReportPages::singleDayPage(const QString &label, const QString &backTarget)
{
    SingleDayPage page(backTarget);
    // The label is turned back into the key the query needs: 2012年05月03日 gives 2012/05/03.
    for (const DayEntry &entry : m_queries.entriesOfDay(ReportLabels::dayKeyOfLabel(label)))
        page.addRow(label, amountText(entry.expense), amountText(entry.income), entry.note);
    return writePage(SingleDay, page.html());
}

std::optional<QString> ReportPages::followedDayLink(const QString &address)
{
    // Only the placeholder pages of days carry "日" in their names.
    const QString file = address.mid(address.lastIndexOf(u'/') + 1);
    if (!file.contains(QStringLiteral("日")))
        return std::nullopt;
    return baseNameOf(file);
}
