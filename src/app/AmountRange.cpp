/*
 * Decides whether an amount is finite and below Limit in absolute value, and words the message
 * that refuses one outside that range.
 */
#include "AmountRange.h"

#include <cmath>

namespace AmountRange {

bool contains(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) < Limit;
}

QString refusal(const QString &shownValue)
{
    return QStringLiteral("金额 %1 超出范围:只能记录绝对值小于 1000000000000(一万亿)元的金额").arg(shownValue);
}

} // namespace AmountRange
