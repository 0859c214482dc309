#include "BarScale.h"

#include "app/WholeYuan.h"
#include "report/ReportLabels.h"

#include <algorithm>
#include <cmath>

void BarScale::include(qint64 amount)
{
    amount = std::clamp(amount, -WholeYuan::Limit, WholeYuan::Limit);
    if (!m_any || amount > m_largest)
        m_largest = amount;
    m_any = true;
}

qint64 BarScale::value() const
{
    return m_any ? m_largest + 1000 : 5000;
}

QString BarScale::widthText(double amount, double factor) const
{
    return width(amount, factor).toString();
}

ReportLabels::NumberText BarScale::width(double amount, double factor) const
{
    const qint64 scale = value();
    // Only a book of negative sums can bring the scale to 0 or below; its bars are then empty.
    double width = scale <= 0 ? 0.0 : amount / double(scale) * factor;
    width = std::isnan(width) ? 0.0 : std::clamp(width, 0.0, factor);
    return ReportLabels::twoDecimalsText(width, '%');
}
