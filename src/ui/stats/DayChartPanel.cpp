/*
 * Shows one month of daily totals as a one-series bar chart. The selector lists month keys and two
 * radio buttons choose expense or income. Any change the user makes emits choiceChanged, so the
 * owner can call fill again. fill rebuilds 31 day categories, matches each row's key against the
 * chosen month, and records that month in m_drawnMonth.
 */
#include "DayChartPanel.h"

#include "report/BarScale.h"
#include "report/ReportLabels.h"
#include "ui/stats/BarChart.h"

#include <QComboBox>
#include <QRadioButton>

namespace {
const QColor ExpenseColour(128, 224, 0);
const QColor IncomeColour(255, 0, 0);
} // namespace

DayChartPanel::DayChartPanel(const QSize &designSize, QWidget *parent)
    : ChartPanel(QStringLiteral("选择查看月份"), designSize, parent)
{
    setObjectName(QStringLiteral("dayChartPanel"));
    m_chart->setAxisTitles(QStringLiteral("日期"), QStringLiteral("元"));
    m_chart->setSeriesCount(1);
    m_expense = new QRadioButton(QStringLiteral("支出"), this);
    m_income = new QRadioButton(QStringLiteral("收入"), this);
    m_expense->setObjectName(QStringLiteral("dayChartExpense"));
    m_income->setObjectName(QStringLiteral("dayChartIncome"));
    m_expense->setChecked(true);
    placeUnderSelector(m_expense, 0);
    placeUnderSelector(m_income, 1);
    // activated fires only on the user's choice, so filling the list with addMonth or
    // selectLatestMonth emits nothing.
    connect(m_selector, &QComboBox::activated, this, &DayChartPanel::choiceChanged);
    // The chart follows the checked button, however it was checked.
    connect(m_income, &QRadioButton::toggled, this, &DayChartPanel::choiceChanged);
}

void DayChartPanel::clearMonths()
{
    m_selector->clear();
}

void DayChartPanel::addMonth(const QString &monthKey)
{
    m_selector->addItem(monthKey);
}

void DayChartPanel::selectLatestMonth()
{
    // The last month added becomes current; with no months the index is -1 and month() returns an
    // empty string.
    m_selector->setCurrentIndex(m_selector->count() - 1);
}

QString DayChartPanel::month() const
{
    return m_selector->currentText();
}

bool DayChartPanel::showsIncome() const
{
    // The two buttons are auto-exclusive siblings, so income is shown exactly when expense is not
    // checked.
    return !m_expense->isChecked();
}

void DayChartPanel::fill(const QList<GroupSum> &days, const BarScale &scale)
{
    const bool income = showsIncome();
    const QString chosen = month();
    QStringList labels;
    // Every month gets 31 categories; setCategories zeroes all bars, so days with no row stay at
    // 0.
    for (int day = 1; day <= 31; ++day)
        labels.append(QString::number(day));
    m_chart->setCategories(labels);
    QString title = chosen;
    // A month key of the form Y/M becomes Y年M, and 月 plus the rest of the title follow it.
    title.replace(u'/', QStringLiteral("年"));
    m_chart->setTitle(title + (income ? QStringLiteral("月的每日收入统计图") : QStringLiteral("月的每日支出统计图")));
    m_chart->setSeriesLook(0, income ? QStringLiteral("收入") : QStringLiteral("支出"),
                           income ? IncomeColour : ExpenseColour);

    for (const GroupSum &row : days) {
        const QStringList parts = row.key.split(u'/');
        // Only keys with at least three parts, whose first two parts match the chosen month, are
        // counted; the third part is the day.
        if (parts.size() < 3 || parts[0] + u'/' + parts[1] != chosen)
            continue;
        const double amount = income ? row.income : row.expense;
        // Day 1 goes to category 0; a day that does not parse gives -1, which setValue ignores.
        m_chart->setValue(0, parts[2].toInt() - 1, double(ReportLabels::wholeAmount(amount)));
        m_chart->setMaximum(double(scale.value()));
    }
    m_drawnMonth = chosen;
}
