#include "WholeYuan.h"

#include <algorithm>
#include <cmath>

namespace WholeYuan {

namespace {

qint64 clamped(qint64 value)
{
    return std::clamp(value, -Limit, Limit);
}

} // namespace

qint64 saturated(double whole)
{
    if (std::isnan(whole))
        return 0;
    // The bounds as doubles are 1e18, one past Limit but well within qint64.
    return clamped(qint64(std::clamp(whole, -double(Limit), double(Limit))));
}

qint64 add(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return a < 0 ? -Limit : Limit;
    return clamped(sum);
}

qint64 multiply(qint64 a, qint64 b)
{
    qint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product))
        return (a < 0) != (b < 0) ? -Limit : Limit;
    return clamped(product);
}

} // namespace WholeYuan
