/*
 * Fills the month chart of the "按月统计" page. The window adds year keys to the selector, and
 * selectLatestYear chooses the last one added. fill reads the selector each time it runs, so it
 * draws whichever year is chosen at the moment of the call. A user's choice of another year only
 * emits yearChosen, and the chart changes only when fill is called again.
 */
#include "MonthChartPanel.h"

#include "app/TextHelpers.h"
#include "report/BarScale.h"
#include "report/ReportLabels.h"
#include "ui/stats/BarChart.h"

#include <QComboBox>

namespace {
const QColor ExpenseColour(116, 202, 0);
const QColor IncomeColour(255, 0, 0);
} // namespace

MonthChartPanel::MonthChartPanel(const QSize &designSize, QWidget *parent)
    : ChartPanel(QStringLiteral("选择查看年份"), designSize, parent)
{
    setObjectName(QStringLiteral("monthChartPanel"));
    m_chart->setAxisTitles(QStringLiteral("月份"), QStringLiteral("元"));
    m_chart->setSeriesCount(2);
    m_chart->setSeriesLook(0, QStringLiteral("支出"), ExpenseColour);
    m_chart->setSeriesLook(1, QStringLiteral("收入"), IncomeColour);
    connect(m_selector, &QComboBox::activated, this, &MonthChartPanel::yearChosen);
}

void MonthChartPanel::addYear(const QString &yearKey)
{
    m_selector->addItem(yearKey);
}

void MonthChartPanel::selectLatestYear()
{
    m_selector->setCurrentIndex(m_selector->count() - 1);
}

QString MonthChartPanel::year() const
{
    return m_selector->currentText();
}

void MonthChartPanel::fill(const QList<GroupSum> &months, const BarScale &scale)
{
    QStringList labels;
    for (int month = 1; month <= 12; ++month)
        labels.append(QString::number(month) + QStringLiteral("月"));
    m_chart->setCategories(labels);
    m_chart->setSeriesLook(0, QStringLiteral("支出"), ExpenseColour);
    m_chart->setSeriesLook(1, QStringLiteral("收入"), IncomeColour);

    const QString chosen = year();
    for (const GroupSum &row : months) {
        // Month keys are split at "/", and only rows whose part before it equals the chosen year
        // are drawn. For example, with 2023 chosen, a row keyed "2023/7" sets bar index 6 of both
        // series, and a row keyed "2022/7" is skipped.
        if (textBefore(row.key, QStringLiteral("/")) != chosen)
            continue;
        const int month = textAfter(row.key, QStringLiteral("/")).toInt();
        m_chart->setValue(0, month - 1, double(ReportLabels::wholeAmount(row.expense)));
        m_chart->setValue(1, month - 1, double(ReportLabels::wholeAmount(row.income)));
        // The maximum is the page's scale, not one taken from the chosen year's months alone.
        m_chart->setMaximum(double(scale.value()));
    }
    m_chart->setTitle(chosen + QStringLiteral("年的每月统计信息"));
}
