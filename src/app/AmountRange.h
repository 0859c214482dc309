#pragma once

#include <QString>

// The amounts the program takes in: less than a trillion yuan either way (|amount| < 10^12),
// with the precision amounts always had. Every way into a book checks against this range (the
// entry editor and its keypad, the mobile import, the conversion of old books, the bill import,
// the phone service), so that no amount arrives as infinity or as a silent 0, and the sums of
// any book fit easily into the whole numbers the pages show. Typed amounts are read by
// AmountReader, which checks this range.
namespace AmountRange {

inline constexpr double Limit = 1e12;

// True for a finite amount whose absolute value is less than Limit.
bool contains(double amount);

// The message that refuses an amount, naming it as the user or the file gave it.
QString refusal(const QString &shownValue);

} // namespace AmountRange
