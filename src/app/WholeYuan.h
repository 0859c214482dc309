#pragma once

#include <QtGlobal>

// Sums in whole yuan, as the statistics pages and the overview show them. Amounts taken in lie
// within AmountRange, but a book may hold larger ones from before that range was checked (or
// edited by hand), so every cut, sum and product here saturates at ±Limit instead of
// overflowing: such a sum shows as 999999999999999999.
namespace WholeYuan {

inline constexpr qint64 Limit = 999'999'999'999'999'999;

// A whole number (already cut) within ±Limit; a value that is no number is 0.
qint64 saturated(double whole);

qint64 add(qint64 a, qint64 b);
qint64 multiply(qint64 a, qint64 b);

} // namespace WholeYuan
