#pragma once

#include <QString>

#include <optional>

// Reads an amount as a person types it, in the entry editor, on the keypad or on a phone. A
// family writes "1,280" or "￥35.50" or types with a full-width input method, so these forms
// are taken for what they mean; any other text is refused with a message that names it, never
// read as the number at its start ("12abc" is not 12, "1,280" is not 1) or as 0.
//
// Accepted, with blanks around the text ignored:
// - digits with at most one decimal point: 12, 12.5, .5, 5.
// - thousands separators "," or "，" between groups of exactly three digits before the point:
//   1,280 and 1，280.50 (but not 1,28, which might be meant as 1.28)
// - the same characters typed full width: １２．５, －３０
// - a leading ¥ or ￥, before or after the sign: ￥12, -¥12, ¥-12
// - a sign, + or -: negative amounts stay allowed
// - an exponent: 1e3, 2.5E-1
// The amount must then lie within AmountRange.
namespace AmountReader {

struct Reading
{
    std::optional<double> amount;
    QString refusal; // why the text is no amount, for the user; empty when amount is set
};

// The amount of the text, or the reason it is refused: "金额不能为空" for an empty (or blank)
// text, "金额“12abc”无法识别" for a text of another form, AmountRange's message for an amount
// out of range.
Reading read(const QString &typed);

// The message that refuses a text that is no amount, naming it (a long text shortened).
QString unrecognised(const QString &typed);

inline const QString EmptyRefusal = QStringLiteral("金额不能为空");

} // namespace AmountReader
