/*
 * Turns the query's raw sums into ranked whole-yuan items and derives the texts, bar widths and
 * grid height that the share panel shows. rank runs first, and total, legend and gridPercent then
 * work on its output. A legend takes at most ten lines, with the tail of the list folded into
 * "其它".
 */
#include "ShareRanking.h"

#include "app/WholeYuan.h"
#include "report/ReportLabels.h"

#include <algorithm>
#include <cmath>

namespace ShareRanking {

namespace {

double shareOf(qint64 amount, qint64 total)
{
    // A zero total, as for an empty list, gives a share of 0, so bars are 0 pixels wide and
    // percentages read 0.
    return total == 0 ? 0.0 : double(amount) / double(total);
}

} // namespace

QList<ShareItem> rank(const QList<std::pair<QString, double>> &sums)
{
    QList<std::pair<QString, double>> kept;
    for (const auto &sum : sums) {
        // Zero, negative and tiny sums are dropped before ranking.
        if (sum.second > 0.0000001)
            kept.append(sum);
    }
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto &a, const auto &b) { return float(a.second) > float(b.second); });
    QList<ShareItem> items;
    for (const auto &sum : std::as_const(kept))
        items.append({sum.first, ReportLabels::wholeAmount(sum.second)});
    // Cutting to whole yuan keeps the order; equal amounts stay where they are.
    std::stable_sort(items.begin(), items.end(),
                     [](const ShareItem &a, const ShareItem &b) { return a.amount > b.amount; });
    return items;
}

qint64 total(const QList<ShareItem> &items)
{
    qint64 sum = 0;
    for (const ShareItem &item : items)
        sum = WholeYuan::add(sum, item.amount);
    return sum;
}

QString totalText(qint64 total)
{
    // The total is whole, so the text always ends in ".0": 1234 becomes "1234.0" and is then
    // chopped to "1234".
    QString text = QString::number(std::round(double(total) * 10.0) / 10.0, 'f', 1);
    if (text.endsWith(QStringLiteral(".0")))
        text.chop(2);
    return QStringLiteral("总金额:") + text;
}

QList<LegendEntry> legend(const QList<ShareItem> &items)
{
    const qint64 sum = total(items);
    QList<ShareItem> shown = items.mid(0, 9);
    // With exactly ten items, the tenth alone becomes "其它". With twelve, items ten to twelve are
    // summed into it.
    if (items.size() >= 10) {
        ShareItem other{QStringLiteral("其它"), 0};
        for (qsizetype i = 9; i < items.size(); ++i)
            other.amount = WholeYuan::add(other.amount, items[i].amount);
        shown.append(other);
    }
    QList<LegendEntry> entries;
    for (const ShareItem &item : std::as_const(shown)) {
        const double share = shareOf(item.amount, sum);
        // The bar width is truncated, not rounded: a share of 0.5 gives 108 of the 216 pixels.
        entries.append({item.name, item.amount, int(share * FullBar), ReportLabels::twoDecimals(share * 100.0) + u'%'});
    }
    return entries;
}

QString gridPercent(qint64 amount, qint64 total)
{
    return ReportLabels::twoDecimals(shareOf(amount, total) * 100.0) + QStringLiteral(" %");
}

int gridHeight(int rows)
{
    // Five rows give 110 pixels. Nine or more rows are capped at 187.
    return rows > 8 ? 187 : rows * 20 + 10;
}

} // namespace ShareRanking
