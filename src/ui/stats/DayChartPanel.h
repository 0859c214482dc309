#pragma once

#include "store/StatisticsQueries.h"
#include "ui/stats/ChartPanel.h"

class BarScale;
class QRadioButton;

// The chart of the page "按日统计": the days of the chosen month, expense or income.
class DayChartPanel : public ChartPanel
{
    Q_OBJECT
public:
    DayChartPanel(const QSize &designSize, QWidget *parent);

    void clearMonths();
    void addMonth(const QString &monthKey);
    void selectLatestMonth();
    QString month() const;
    // The month the chart was drawn for last.
    const QString &drawnMonth() const { return m_drawnMonth; }

    // Draws the days of the chosen month from the daily pass's rows; the value axis goes up to
    // the page's scale.
    void fill(const QList<GroupSum> &days, const BarScale &scale);

signals:
    // The user chose another month, or switched between expense and income.
    void choiceChanged();

private:
    bool showsIncome() const;

    QRadioButton *m_expense = nullptr;
    QRadioButton *m_income = nullptr;
    QString m_drawnMonth;
};
