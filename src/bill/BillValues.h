#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The amounts and times of a bill, read from their texts.
namespace BillValues {

// The 金额 of a row: "28.16", "¥28.16", "￥1,234.56". Nothing when the text is no number; a
// number too large for a double is infinite. Whether the book may take it is AmountRange's call.
std::optional<double> amount(const QString &text);

// The 交易时间 of a row: "2024-01-05 09:03:12", "2024/1/5 9:03" or a spreadsheet's day number
// (45296.376). Nothing when the text is no valid moment.
std::optional<QDateTime> moment(const QString &text);

// Whole cents, so that amounts read from different exports of the same payment compare equal.
qint64 cents(double amount);

// 28.16, 1234.50: an amount in yuan with two decimals.
QString centsText(qint64 cents);

} // namespace BillValues
