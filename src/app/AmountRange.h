#pragma once

#include <QString>

#include <optional>

// The amounts the program takes in: less than a trillion yuan either way (|amount| < 10^12),
// with the precision amounts always had. Every way into a book checks against this range (the
// entry editor and its keypad, the mobile import, the conversion of old books, the bill import,
// the phone service), so that no amount arrives as infinity or as a silent 0, and the sums of
// any book fit easily into the whole numbers the pages show.
namespace AmountRange {

inline constexpr double Limit = 1e12;

// True for a finite amount whose absolute value is less than Limit.
bool contains(double amount);

// The message that refuses an amount, naming it as the user or the file gave it.
QString refusal(const QString &shownValue);

// The amount of a typed or received text, read as parseNumber reads it (the number at its
// start; 0 when it does not start with one). A number outside the range, "1e309" included, is
// refused: nothing is returned and refusal (when given) names the number as written.
std::optional<double> read(const QString &text, QString *refusal = nullptr);

} // namespace AmountRange
