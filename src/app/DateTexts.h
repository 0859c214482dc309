#pragma once

#include <QDateTime>
#include <QString>

// The text forms of dates that the books store and the windows show. Every entry is filed under
// its day, month and year keys, so these forms must never change.

// 2012/05/06 21:03:07: zero-padded except the year; sorts as text in time order.
QString entryDateText(const QDateTime &moment);

// entryDateText of the moment, or "21:03" when short; the current time when no moment is given.
QString timeStampText(const QDateTime &moment, bool shortForm);
QString timeStampText(bool shortForm = false);

struct DateKeys
{
    QString day; // 2012/05/06
    QString year; // 2012
    QString month; // 2012/05
};

// Taken apart from entryDateText, so that the keys are padded exactly like the stored dates.
DateKeys dateKeysOf(const QDateTime &moment);
DateKeys dateKeysOf();

// The month key before the given one: 2012/01 gives 2011/12.
QString previousMonthKey(const QString &monthKey);

// 2012年05月06日
QString longDateText(const QDateTime &moment);

// 日, 一, 二, ... 六 for Sunday to Saturday.
QString weekdayChar(const QDateTime &moment);

// 2012年5月6日21时3分7秒; the time is shortened when it ends in zeros and left out at midnight.
QString dateTimeText(const QDateTime &moment);

// Reads entryDateText, dateTimeText and long date texts back. A text that is no date reads as
// earliestMoment().
QDateTime parseMoment(const QString &text);

// 1 January of the year 100, 00:00:00: what a text that is no date reads as.
QDateTime earliestMoment();
