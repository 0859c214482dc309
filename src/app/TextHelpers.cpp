/*
 * Helpers for the program's number and padding conventions: widths are counted in GBK bytes, and
 * amounts are printed and read as plain decimal text. parseNumber reads through leadingNumberText,
 * so both agree on where a number ends.
 */
#include "TextHelpers.h"

#include "platform/GbkCodec.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

QString textBefore(const QString &text, const QString &separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? QString() : text.left(at);
}

QString textAfter(const QString &text, const QString &separator)
{
    const qsizetype at = text.indexOf(separator);
    return at < 0 ? text : text.mid(at + separator.size());
}

QString padTwo(const QString &text)
{
    // This counts bytes, not characters: "5" gives "05", while one Chinese character is two GBK
    // bytes and stays as it is.
    return GbkCodec::byteLength(text) == 1 ? QStringLiteral("0") + text : text;
}

QString padRight(const QString &text, int width)
{
    const qsizetype bytes = GbkCodec::byteLength(text);
    if (bytes >= width)
        return text;
    return text + QString(width - bytes, u' ');
}

QString amountText(double value)
{
    if (std::isnan(value))
        value = 0.0;
    // Clamping turns plus or minus infinity into the largest finite double, so snprintf never
    // prints "inf".
    value = std::clamp(value, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    QString text = QString::fromLatin1(buffer);

    // The exponent always has at least three digits, as the program has always printed it.
    static const QRegularExpression exponent(QStringLiteral("e([+-])(\\d+)$"));
    const QRegularExpressionMatch match = exponent.match(text);
    // Pads the exponent: "1e+15" becomes "1e+015"; an exponent that already has three digits is
    // kept.
    if (match.hasMatch() && match.captured(2).size() < 3) {
        const QString digits = match.captured(2).rightJustified(3, u'0');
        text = text.left(match.capturedStart(0)) + u'e' + match.captured(1) + digits;
    }
    return text;
}

QString leadingNumberText(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    return number.match(text).captured(1);
}

double parseNumber(const QString &text)
{
    const QString number = leadingNumberText(text);
    if (number.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A match too large for a double, such as "1e309", either fails or reads as infinity; both
    // cases give 0.
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

bool isNonZeroAmount(double value)
{
    return std::fabs(value) > 0.0000001;
}
