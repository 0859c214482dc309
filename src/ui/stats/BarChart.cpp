/*
 * Wraps a Qt Charts bar chart behind index-based calls: one QBarSeries holds a QBarSet per series,
 * over a category axis at the bottom and a value axis at the left. Every set holds one value per
 * category, because new sets and every change of categories refill the sets with zeros through
 * resetValues. Values and the axis maximum pass through bounded before they reach Qt. A series or
 * category out of range makes a setter do nothing and a getter return 0, an empty name or an
 * invalid colour.
 */
#include "BarChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

BarChart::BarChart(QWidget *parent)
    // Given to the view when it is made: a chart set later would replace a default one that
    // the view lets go of without deleting it. The view owns the chart, the chart its series
    // and axes.
    : QChartView(new QChart, parent), m_chart(chart()), m_series(new QBarSeries), m_categoryAxis(new QBarCategoryAxis),
      m_valueAxis(new QValueAxis)
{
    setRenderHint(QPainter::Antialiasing);
    // The series and both axes go into the chart before attachAxis is called, because Qt attaches
    // only axes the chart already holds.
    m_chart->addSeries(m_series);
    m_chart->addAxis(m_categoryAxis, Qt::AlignBottom);
    m_chart->addAxis(m_valueAxis, Qt::AlignLeft);
    m_series->attachAxis(m_categoryAxis);
    m_series->attachAxis(m_valueAxis);
    // The value axis shows whole numbers, and its range of 0..5000 lasts until setMaximum is
    // called.
    m_valueAxis->setLabelFormat(QStringLiteral("%.0f"));
    m_valueAxis->setRange(0, 5000);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
}

double BarChart::bounded(double value)
{
    // std::clamp would return NaN unchanged, so NaN becomes 0 first; otherwise -3 gives 0 and
    // 20,000,000 gives Limit.
    if (std::isnan(value))
        return 0.0;
    return std::clamp(value, 0.0, Limit);
}

void BarChart::resetValues(QBarSet *set) const
{
    // The zeros are sized from the axis, so setCategories must change the axis before it resets
    // the sets.
    QList<qreal> zeros(m_categoryAxis->count(), 0.0);
    set->remove(0, set->count());
    set->append(zeros);
}

void BarChart::setCategories(const QStringList &labels)
{
    // The values are zeroed even when the labels are unchanged.
    if (labels != m_categoryAxis->categories())
        m_categoryAxis->setCategories(labels);
    for (QBarSet *set : std::as_const(m_sets))
        resetValues(set);
}

QStringList BarChart::categories() const
{
    return m_categoryAxis->categories();
}

void BarChart::setSeriesCount(int count)
{
    while (m_sets.size() > count)
        m_series->remove(m_sets.takeLast()); // deletes the set
    while (m_sets.size() < count) {
        auto *set = new QBarSet(QString());
        // A new set is filled with zeros before it is appended, so it has one value per category
        // from the start.
        resetValues(set);
        m_series->append(set);
        m_sets.append(set);
    }
}

void BarChart::setSeriesLook(int series, const QString &name, const QColor &colour)
{
    if (series < 0 || series >= m_sets.size())
        return;
    m_sets[series]->setLabel(name);
    m_sets[series]->setColor(colour);
    m_sets[series]->setBorderColor(colour.darker(130));
}

QString BarChart::seriesName(int series) const
{
    return series >= 0 && series < m_sets.size() ? m_sets[series]->label() : QString();
}

QColor BarChart::seriesColour(int series) const
{
    return series >= 0 && series < m_sets.size() ? m_sets[series]->color() : QColor();
}

void BarChart::setValue(int series, int category, double value)
{
    // The category bound is the set's own length, which resetValues keeps equal to the number of
    // categories.
    if (series < 0 || series >= m_sets.size() || category < 0 || category >= m_sets[series]->count())
        return;
    m_sets[series]->replace(category, bounded(value));
}

double BarChart::value(int series, int category) const
{
    if (series < 0 || series >= m_sets.size() || category < 0 || category >= m_sets[series]->count())
        return 0.0;
    return m_sets[series]->at(category);
}

void BarChart::setMaximum(double maximum)
{
    m_valueAxis->setRange(0, bounded(maximum));
}

double BarChart::maximum() const
{
    return m_valueAxis->max();
}

void BarChart::setTitle(const QString &title)
{
    m_chart->setTitle(title);
}

QString BarChart::title() const
{
    return m_chart->title();
}

void BarChart::setAxisTitles(const QString &categoryTitle, const QString &valueTitle)
{
    m_categoryAxis->setTitleText(categoryTitle);
    m_valueAxis->setTitleText(valueTitle);
}
