#include "BillValues.h"

#include <QRegularExpression>

#include <cmath>

namespace BillValues {

namespace {

// Spreadsheets count days from 30 December 1899. Bills are of this century: a number before it
// (36526 is 1 January 2000) is no time, but an amount in the wrong column.
constexpr double FirstSpreadsheetDay = 36526.0;
constexpr double LastSpreadsheetDay = 2958466.0; // 1 January 10000

std::optional<QDateTime> spreadsheetMoment(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    const double days = text.toDouble();
    if (days < FirstSpreadsheetDay || days >= LastSpreadsheetDay)
        return std::nullopt;
    const qint64 seconds = std::llround(days * 86400.0);
    const QDate date = QDate(1899, 12, 30).addDays(seconds / 86400);
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds % 86400)));
}

} // namespace

std::optional<double> amount(const QString &text)
{
    QString digits = text;
    digits.remove(QChar(0x00A5)).remove(QChar(0xFFE5)).remove(u',').remove(u' ');
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!number.match(digits).hasMatch())
        return std::nullopt;
    // A number of too many digits overflows to infinity (and is refused as out of range, naming
    // it); one of too many decimals underflows to 0.
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok && !std::isinf(value) && value != 0.0)
        return std::nullopt;
    return value;
}

std::optional<QDateTime> moment(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})(?:[ T]+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return spreadsheetMoment(text.trimmed());
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

qint64 cents(double amount)
{
    return std::llround(amount * 100.0);
}

QString centsText(qint64 cents)
{
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 whole = std::llabs(cents);
    return sign + QString::number(whole / 100) + u'.' + QStringLiteral("%1").arg(whole % 100, 2, 10, QChar(u'0'));
}

} // namespace BillValues
