/*
 * Turns the sums of a month or a year into the overview panel's whole-yuan amounts, block titles
 * and balloon tips. Month keys are "year/month" texts. classify compares a key with a given date,
 * and monthTip uses that result to choose between a totals-only tip for a future month and a tip
 * with daily averages. plainSummary joins three such tips into one plain text by dropping the rule
 * markup and turning the remaining breaks into CRLF line ends.
 */
#include "OverviewSummary.h"

#include "app/TextHelpers.h"
#include "app/WholeYuan.h"

#include <cmath>

namespace OverviewSummary {

qint64 wholeYuan(double sum)
{
    // A NaN or infinite sum goes to WholeYuan::saturated as it is, without the 15-digit rereading.
    if (!std::isfinite(sum))
        return WholeYuan::saturated(sum);
    // Printing with 15 significant digits and reading the text back removes binary noise before
    // the cut. For example, 99.99999999999999 prints as "100" and truncates to 100, where a plain
    // trunc would give 99.
    return WholeYuan::saturated(std::trunc(QString::number(sum, 'g', 15).toDouble()));
}

QString monthTitle(const QString &monthKey)
{
    QString title = monthKey;
    // Only the first slash is replaced, and a key without a slash comes back unchanged.
    const qsizetype slash = title.indexOf(u'/');
    if (slash >= 0)
        title.replace(slash, 1, QStringLiteral("年"));
    return title;
}

namespace {

struct YearMonth
{
    int year = 0;
    int month = 0;
};

YearMonth yearMonthOf(const QString &monthKey)
{
    // Both halves are read with toInt, so a non-numeric year or month reads as 0.
    return {textBefore(monthKey, QStringLiteral("/")).toInt(), textAfter(monthKey, QStringLiteral("/")).toInt()};
}

int daysInMonth(const QString &monthKey)
{
    const YearMonth ym = yearMonthOf(monthKey);
    const QDate first(ym.year, ym.month, 1);
    // A key that forms no real date, such as month 13, counts as a 30-day month, so the month's
    // day count used as a divisor below is never zero.
    return first.isValid() ? first.daysInMonth() : 30;
}

QString number(qint64 value)
{
    return QString::number(value);
}

} // namespace

MonthKind classify(const QString &monthKey, const QDate &today)
{
    const YearMonth ym = yearMonthOf(monthKey);
    // Year and month are compared as numbers, so "2012/5" and "2012/05" both match May 2012.
    if (ym.year == today.year() && ym.month == today.month())
        return MonthKind::Current;
    if (ym.year > today.year() || (ym.year == today.year() && ym.month > today.month()))
        return MonthKind::Future;
    return MonthKind::Past;
}

QString monthTip(const QString &monthKey, qint64 expense, qint64 income, bool firstBlock, const QDate &today)
{
    const QString title = monthTitle(monthKey);
    const MonthKind kind = classify(monthKey, today);
    if (kind == MonthKind::Future) {
        return title + QStringLiteral("信息<br><hr><br>总支出:") + number(expense) + QStringLiteral(" 总收入:")
            + number(income);
    }
    const qint64 monthDays = daysInMonth(monthKey);
    // The expense of the current month is averaged over the days so far, the income over the
    // whole month.
    const qint64 expenseDays = kind == MonthKind::Current ? today.day() : monthDays;
    // Integer division truncates. For example, 1000 spent by the 7th of the month gives 142 per
    // day.
    const qint64 dailyExpense = expense / expenseDays;
    const qint64 dailyIncome = income / monthDays;

    QString tip = title + QStringLiteral("收支信息<br><hr><br>总支出:") + padRight(number(expense), 5)
        + QStringLiteral(" 平均每日支出:") + number(dailyExpense) + QStringLiteral(" (") + number(expenseDays)
        + QStringLiteral("Days)");
    if (firstBlock)
        tip += QStringLiteral(" 预计全月支出:") + number(WholeYuan::multiply(dailyExpense, monthDays));
    tip += QStringLiteral("<br>总收入:") + padRight(number(income), 5) + QStringLiteral(" 平均每日收入:")
        + number(dailyIncome) + QStringLiteral(" (") + number(monthDays) + QStringLiteral("Days)");
    return tip;
}

QString plainSummary(const QString &first, const QString &second, const QString &third)
{
    QString text = first + QStringLiteral("\r\n\r\n") + second + QStringLiteral("\r\n\r\n") + third;
    // The "<br><hr>" pair goes before the lone "<br>" tags are replaced. That way
    // "信息<br><hr><br>总支出" keeps a single CRLF between its parts instead of two.
    text.remove(QStringLiteral("<br><hr>"));
    text.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"));
    // Any "<hr>" left without a break before it is simply dropped.
    text.remove(QStringLiteral("<hr>"));
    return text;
}

} // namespace OverviewSummary
