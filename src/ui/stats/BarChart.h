#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QValueAxis;

// A bar chart: labelled categories along the bottom, one or more named and coloured series of
// bars, a title and a maximum of the value axis. Values and the maximum are kept within
// 0 .. 10,000,000; a value outside shows at the nearest bound.
class BarChart : public QChartView
{
    Q_OBJECT
public:
    static constexpr double Limit = 10'000'000.0;

    explicit BarChart(QWidget *parent = nullptr);

    // Sets the categories; every value of every series becomes 0.
    void setCategories(const QStringList &labels);
    QStringList categories() const;

    // Sets the number of series; new ones are unnamed and all values 0.
    void setSeriesCount(int count);
    int seriesCount() const { return int(m_sets.size()); }
    void setSeriesLook(int series, const QString &name, const QColor &colour);
    QString seriesName(int series) const;
    QColor seriesColour(int series) const;

    void setValue(int series, int category, double value);
    double value(int series, int category) const;

    void setMaximum(double maximum);
    double maximum() const;

    void setTitle(const QString &title);
    QString title() const;
    void setAxisTitles(const QString &categoryTitle, const QString &valueTitle);

    static double bounded(double value);

private:
    void resetValues(QBarSet *set) const;

    QChart *m_chart = nullptr;
    QBarSeries *m_series = nullptr;
    QBarCategoryAxis *m_categoryAxis = nullptr;
    QValueAxis *m_valueAxis = nullptr;
    QList<QBarSet *> m_sets;
};
