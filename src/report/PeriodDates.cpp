/*
 * Builds the date lists behind the statistics window's period buttons and turns dates into day
 * keys through the program's date keys. Each list is made from the given day alone, without the
 * clock, and description takes the earliest and latest dates by value, so it works for lists in
 * either order.
 */
#include "PeriodDates.h"

#include "app/DateTexts.h"

#include <algorithm>

namespace PeriodDates {

QList<QDate> thisWeek(const QDate &today)
{
    QList<QDate> dates;
    // With today a Wednesday (3), k = 1 adds -2 and gives Monday, and k = 7 adds 4 and gives
    // Sunday.
    const int weekday = today.dayOfWeek(); // Monday 1 .. Sunday 7
    for (int k = 1; k <= 7; ++k)
        dates.append(today.addDays(k - weekday));
    return dates;
}

QList<QDate> lastWeek(const QDate &today)
{
    QList<QDate> dates = thisWeek(today);
    for (QDate &date : dates)
        date = date.addDays(-7);
    return dates;
}

QList<QDate> recentDays(const QDate &today, int count)
{
    QList<QDate> dates;
    // A count of zero or less gives an empty list.
    for (int i = 0; i < count; ++i)
        dates.append(today.addDays(-i));
    return dates;
}

QList<QDate> wholeMonth(const QDate &dayInMonth)
{
    QList<QDate> dates;
    // The dates are built from the year and month, so the count follows the month: a February of a
    // leap year gives 29 down to 1.
    for (int day = dayInMonth.daysInMonth(); day >= 1; --day)
        dates.append(QDate(dayInMonth.year(), dayInMonth.month(), day));
    return dates;
}

QString dayKey(const QDate &date)
{
    return dateKeysOf(QDateTime(date, QTime(0, 0))).day;
}

QString description(const QList<QDate> &dates)
{
    if (dates.isEmpty())
        return QString();
    // The minimum and maximum are found rather than the first and last taken, because the lists
    // come ascending or descending.
    const auto [earliest, latest] = std::minmax_element(dates.begin(), dates.end());
    return dayKey(*earliest) + QStringLiteral(" - ") + dayKey(*latest);
}

} // namespace PeriodDates
