#pragma once

#include <QDate>
#include <QString>

// The texts of the overview panel's blocks, worked out from the sums of a month or a year.
namespace OverviewSummary {

// A sum as the panel shows it: read with 15 significant digits, then cut to whole yuan toward
// zero (so 99.9 shows 99 and a sum that is 100 up to rounding noise shows 100).
qint64 wholeYuan(double sum);

// "2012/05" gives "2012年05".
QString monthTitle(const QString &monthKey);

enum class MonthKind { Past, Current, Future };
MonthKind classify(const QString &monthKey, const QDate &today);

// The balloon tip of a month block, with "<br>" line breaks and an "<hr>" rule. Only the first
// block projects the month's expense.
QString monthTip(const QString &monthKey, qint64 expense, qint64 income, bool firstBlock, const QDate &today);

// The three tips as one plain text for the "统计概况" message.
QString plainSummary(const QString &first, const QString &second, const QString &third);

} // namespace OverviewSummary
