#include "ReportLabels.h"

#include "app/WholeYuan.h"

#include <algorithm>
#include <cmath>

namespace ReportLabels {

namespace {

QString replaceFirst(QString text, QChar what, const QString &with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, 1, with);
    return text;
}

} // namespace

QString dayLabel(const QString &dayKey)
{
    QString label = replaceFirst(dayKey, u'/', QStringLiteral("年"));
    label = replaceFirst(label, u'/', QStringLiteral("月"));
    return label + QStringLiteral("日");
}

QString monthLabel(const QString &monthKey)
{
    QString label = monthKey;
    label.replace(u'/', QStringLiteral("年"));
    return label + QStringLiteral("月");
}

QString yearLabel(const QString &yearKey)
{
    return yearKey + QStringLiteral("年");
}

QString dayKeyOfLabel(const QString &label)
{
    QString key = label;
    key.replace(QStringLiteral("年"), QStringLiteral("/"));
    key.replace(QStringLiteral("月"), QStringLiteral("/"));
    key.remove(QStringLiteral("日"));
    return key;
}

bool isPageName(const QString &label)
{
    return !label.isEmpty() && !label.startsWith(u'.') && !label.contains(u'/') && !label.contains(u'\\')
        && !label.contains(QChar(0));
}

qint64 wholeAmount(double sum)
{
    if (!std::isfinite(sum))
        return WholeYuan::saturated(sum);
    // Reading with 15 significant digits can change the whole part only of a sum that lies
    // next to a whole number; every other sum is cut at once.
    const double nearest = std::round(sum);
    const bool nextToWhole = std::fabs(sum - nearest) <= std::max(1e-6, std::fabs(sum) * 1e-13);
    return WholeYuan::saturated(std::trunc(nextToWhole ? QString::number(sum, 'g', 15).toDouble() : sum));
}

QString twoDecimals(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = std::round(value * 100.0) / 100.0;
    QString text = QString::number(rounded, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text;
}

} // namespace ReportLabels
