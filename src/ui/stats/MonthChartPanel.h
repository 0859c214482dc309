#pragma once

#include "store/StatisticsQueries.h"
#include "ui/stats/ChartPanel.h"

class BarScale;

// The chart of the page "按月统计": the twelve months of the chosen year, expense and income
// side by side.
class MonthChartPanel : public ChartPanel
{
    Q_OBJECT
public:
    MonthChartPanel(const QSize &designSize, QWidget *parent);

    void addYear(const QString &yearKey);
    void selectLatestYear();

    // Draws the months of the chosen year from the monthly pass's rows; the value axis goes up
    // to the page's scale.
    void fill(const QList<GroupSum> &months, const BarScale &scale);

signals:
    // The user chose another year.
    void yearChosen();

private:
    QString year() const;
};
