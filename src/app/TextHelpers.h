#pragma once

#include <QString>

// The text before the first occurrence of the separator; empty when it does not occur.
QString textBefore(const QString &text, const QString &separator);

// The text after the first occurrence of the separator; the whole text when it does not occur.
QString textAfter(const QString &text, const QString &separator);

// "0" + text when the text is one byte long (GBK), else the text.
QString padTwo(const QString &text);

// The text followed by spaces up to the width in GBK bytes; longer texts stay as they are.
QString padRight(const QString &text, int width);

// A double as "%.13g" with an exponent of at least three digits: 12.5, 100, 1e+015. No text is
// ever "inf" or "nan": a value beyond the largest double (which only a book edited by hand can
// hold) shows as that double, and a value that is no number as 0.
QString amountText(double value);

// The number at the start of the text (leading blanks skipped); 0 when there is none.
// "12.5元" gives 12.5, "1..5" gives 1, "abc" gives 0.
double parseNumber(const QString &text);

// The text of the number that parseNumber reads ("1e309" of "1e309元"); empty when there is none.
QString leadingNumberText(const QString &text);

// True when the amount is not zero in the program's sense (more than 0.0000001 away from 0).
bool isNonZeroAmount(double value);
