/*
 * Writes and reads the date texts the books use: the entry text "2026/05/06 21:03:07", the day,
 * month and year keys cut from it, and Chinese long forms. parseMoment reads dates written with
 * slashes, dashes or 年月日, with an optional time. The functions without a moment take it from
 * Clock::current. Any text that parseMoment cannot read gives earliestMoment, 1 January of year
 * 100, and previousMonthKey depends on parseMoment reading the 年月日 form.
 */
#include "DateTexts.h"

#include "app/Clock.h"
#include "app/TextHelpers.h"

#include <QRegularExpression>

namespace {

QString two(int value)
{
    // Pads to two digits: 5 becomes "05" and 12 stays "12".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString entryDateText(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    return QString::number(date.year()) + u'/' + two(date.month()) + u'/' + two(date.day()) + u' ' + two(time.hour())
        + u':' + two(time.minute()) + u':' + two(time.second());
}

QString timeStampText(const QDateTime &moment, bool shortForm)
{
    if (shortForm)
        return two(moment.time().hour()) + u':' + two(moment.time().minute());
    return entryDateText(moment);
}

QString timeStampText(bool shortForm)
{
    return timeStampText(Clock::current(), shortForm);
}

DateKeys dateKeysOf(const QDateTime &moment)
{
    const QString text = entryDateText(moment);
    DateKeys keys;
    // From "2026/05/06 21:03:07" this gives day "2026/05/06", year "2026" and month "2026/05".
    keys.day = textBefore(text, QStringLiteral(" "));
    keys.year = textBefore(text, QStringLiteral("/"));
    const QString afterYear = textAfter(text, QStringLiteral("/"));
    keys.month = keys.year + u'/' + textBefore(afterYear, QStringLiteral("/"));
    return keys;
}

DateKeys dateKeysOf()
{
    return dateKeysOf(Clock::current());
}

QString previousMonthKey(const QString &monthKey)
{
    // "2026/01" becomes "2026年01月01日", which reads as 1 January 2026; one month back gives
    // "2025/12".
    QString text = monthKey;
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0)
        text.replace(slash, 1, QStringLiteral("年"));
    const QDateTime first = parseMoment(text + QStringLiteral("月01日"));
    return dateKeysOf(first.addMonths(-1)).month;
}

QString longDateText(const QDateTime &moment)
{
    QString day = dateKeysOf(moment).day;
    day.replace(day.indexOf(u'/'), 1, QStringLiteral("年"));
    day.replace(day.indexOf(u'/'), 1, QStringLiteral("月"));
    return day + QStringLiteral("日");
}

QString weekdayChar(const QDateTime &moment)
{
    static const QString names[] = {
        QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
        QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日"),
    };
    // dayOfWeek counts Monday as 1 and Sunday as 7, so Sunday gives 日.
    return names[moment.date().dayOfWeek() - 1];
}

QString dateTimeText(const QDateTime &moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString text = QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
    // Trailing zero parts of the time are left out and numbers are not padded: 21:03:00 gives
    // "21时3分", and midnight gives the date alone.
    if (time.second() != 0)
        text += QStringLiteral("%1时%2分%3秒").arg(time.hour()).arg(time.minute()).arg(time.second());
    else if (time.minute() != 0)
        text += QStringLiteral("%1时%2分").arg(time.hour()).arg(time.minute());
    else if (time.hour() != 0)
        text += QStringLiteral("%1时").arg(time.hour());
    return text;
}

QDateTime earliestMoment()
{
    return QDateTime(QDate(100, 1, 1), QTime(0, 0, 0));
}

QDateTime parseMoment(const QString &text)
{
    // Date: 2012/05/06, 2012-5-6 or 2012年5月6日; time: 21:03:07, 21:03, 21时3分7秒, 21时3分, 21时.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,4})\s*[/\-年]\s*(\d{1,2})\s*[/\-月]\s*(\d{1,2})\s*日?)"
                       R"((?:\s*(\d{1,2})\s*(?::\s*(\d{1,2})(?:\s*:\s*(\d{1,2}))?)"
                       R"(|\s*时(?:\s*(\d{1,2})\s*分(?:\s*(\d{1,2})\s*秒)?)?))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return earliestMoment();

    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // QDate rejects days such as 30 February, and years below 100 are refused as well.
    if (!date.isValid() || date.year() < 100)
        return earliestMoment();

    const int hour = match.captured(4).toInt();
    // Groups 5 and 6 hold the colon form and groups 7 and 8 the 时 form. A group that did not match
    // reads as 0, so "21时3分" is 21:03:00 and a date alone is midnight.
    const int minute = match.captured(5).isEmpty() ? match.captured(7).toInt() : match.captured(5).toInt();
    const int second = match.captured(5).isEmpty() ? match.captured(8).toInt() : match.captured(6).toInt();
    const QTime time(hour, minute, second);
    // The pattern lets hours, minutes and seconds up to 99 through; QTime refuses hours of 24 and
    // above and minutes or seconds of 60 and above.
    if (!time.isValid())
        return earliestMoment();
    return QDateTime(date, time);
}
