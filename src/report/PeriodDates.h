#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The lists of dates behind the period buttons of the statistics window, in the order the
// list report walks them backwards.
namespace PeriodDates {

// Monday to Sunday of the week of the day, days still to come included.
QList<QDate> thisWeek(const QDate &today);
// Monday to Sunday of the week before.
QList<QDate> lastWeek(const QDate &today);
// today, today - 1, ..., today - (count - 1).
QList<QDate> recentDays(const QDate &today, int count);
// Every day of the day's month, from its last day down to the 1st.
QList<QDate> wholeMonth(const QDate &dayInMonth);

// The day key of a date: 2012/05/03.
QString dayKey(const QDate &date);
// The earliest and the latest date of the list as day keys joined by " - ".
QString description(const QList<QDate> &dates);

} // namespace PeriodDates
