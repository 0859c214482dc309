#include "AmountRange.h"

#include "app/TextHelpers.h"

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

std::optional<double> read(const QString &text, QString *refusalText)
{
    const QString number = leadingNumberText(text);
    if (number.isEmpty())
        return 0.0;
    // Read without parseNumber, which turns a number too large for a double into 0.
    bool ok = false;
    const double amount = number.toDouble(&ok);
    if (ok && contains(amount))
        return amount;
    // Too small for a double is as good as 0.
    if (!ok && amount == 0.0)
        return 0.0;
    if (refusalText)
        *refusalText = refusal(number);
    return std::nullopt;
}

} // namespace AmountRange
