#pragma once

#include <QList>
#include <QString>

#include <utility>

// One person or note of a share breakdown with its sum in whole yuan.
struct ShareItem
{
    QString name;
    qint64 amount = 0;
};

// One line of a breakdown's legend: a name (or "其它"), its bar and its share.
struct LegendEntry
{
    QString name;
    qint64 amount = 0;
    int barWidth = 0; // pixels
    QString percent; // 12.5%
};

// How a share breakdown ranks and shows its items.
namespace ShareRanking {

// The longest bar of a legend, for a share of 100 %.
constexpr int FullBar = 216;

// The sums as the query returned them: those above 0.0000001 are kept, ranked largest first
// (compared as single-precision numbers, equal ones keeping their order) and cut to whole yuan.
QList<ShareItem> rank(const QList<std::pair<QString, double>> &sums);

qint64 total(const QList<ShareItem> &items);
// "总金额:" and the total rounded to one decimal, without trailing zeros.
QString totalText(qint64 total);

// The first nine items, and "其它" with the rest when there are ten or more.
QList<LegendEntry> legend(const QList<ShareItem> &items);

// The share in the grid: "12.5 %", with a space.
QString gridPercent(qint64 amount, qint64 total);
// The height of a grid of that many rows, its head row included.
int gridHeight(int rows);

} // namespace ShareRanking
