#pragma once

#include "report/ReportLabels.h"

#include <QString>

// The scale of the bars of one page: the largest whole-number sum that the page's query
// returned, plus 1000; 5000 when it returned nothing. A bar's width is a share of its cell.
class BarScale
{
public:
    // Counts one sum of the query's rows (saturated at ±WholeYuan::Limit).
    void include(qint64 amount);

    qint64 value() const;

    // amount / scale x factor, rounded to two decimals, with "%": 47.5%, 12%, 0%. A bar is never
    // shorter than nothing nor longer than the factor: negative sums, and all bars of a page
    // whose scale is not above 0, are empty.
    QString widthText(double amount, double factor) const;
    ReportLabels::NumberText width(double amount, double factor) const;

    // The factor of the statistics pages: the longest bar fills a little less than 95 % of its cell.
    static constexpr double PageFactor = 95.0;

private:
    bool m_any = false;
    qint64 m_largest = 0;
};
