#include "ReportLabels.h"

#include "app/TextHelpers.h"
#include "app/WholeYuan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace ReportLabels {

namespace {

QString replaceFirst(QString text, QChar what, const QString &with)
{
    const qsizetype at = text.indexOf(what);
    if (at >= 0)
        text.replace(at, 1, with);
    return text;
}

} // namespace

QString dayLabel(const QString &dayKey)
{
    QString label = replaceFirst(dayKey, u'/', QStringLiteral("年"));
    label = replaceFirst(label, u'/', QStringLiteral("月"));
    return label + QStringLiteral("日");
}

QString monthLabel(const QString &monthKey)
{
    QString label = monthKey;
    label.replace(u'/', QStringLiteral("年"));
    return label + QStringLiteral("月");
}

QString yearLabel(const QString &yearKey)
{
    return yearKey + QStringLiteral("年");
}

QString dayKeyOfLabel(const QString &label)
{
    QString key = label;
    key.replace(QStringLiteral("年"), QStringLiteral("/"));
    key.replace(QStringLiteral("月"), QStringLiteral("/"));
    key.remove(QStringLiteral("日"));
    return key;
}

bool isPageName(const QString &label)
{
    return !label.isEmpty() && !label.startsWith(u'.') && !label.contains(u'/') && !label.contains(u'\\')
        && !label.contains(QChar(0));
}

qint64 wholeAmount(double sum)
{
    if (!std::isfinite(sum))
        return WholeYuan::saturated(sum);
    // Reading with 15 significant digits can change the whole part only of a sum that lies
    // next to a whole number; every other sum is cut at once.
    const double nearest = std::round(sum);
    // A whole number below 10^15 reads back as itself with 15 digits.
    if (sum == nearest && std::fabs(sum) < 1e15)
        return qint64(sum);
    const bool nextToWhole = std::fabs(sum - nearest) <= std::max(1e-6, std::fabs(sum) * 1e-13);
    return WholeYuan::saturated(std::trunc(nextToWhole ? QString::number(sum, 'g', 15).toDouble() : sum));
}

QString twoDecimals(double value)
{
    return twoDecimalsText(value).toString();
}

NumberText twoDecimalsText(double value, char suffix)
{
    NumberText text;
    char *end = text.m_chars;
    // The hundredths as a whole number, written with their point: the same digits as printing
    // the rounded value with two decimals, for every value whose hundredths a double holds
    // exactly; a number cut to its whole part toward zero when it is no number at all.
    const double hundredths = std::isfinite(value) ? std::round(value * 100.0) : 0.0;
    if (std::fabs(hundredths) < 1e13) {
        const qint64 whole = qint64(hundredths);
        const qint64 digits = whole < 0 ? -whole : whole;
        if (whole < 0)
            *end++ = '-';
        end = std::to_chars(end, text.m_chars + sizeof text.m_chars, digits / 100).ptr;
        const int fraction = int(digits % 100);
        if (fraction != 0) {
            *end++ = '.';
            *end++ = char('0' + fraction / 10);
            if (fraction % 10 != 0)
                *end++ = char('0' + fraction % 10);
        }
    } else {
        // Far beyond any bar: as printing the rounded value with two decimals does.
        const QByteArray printed = QByteArray::number(hundredths / 100.0, 'f', 2);
        qsizetype size = printed.size();
        while (printed.at(size - 1) == '0')
            --size;
        if (printed.at(size - 1) == '.')
            --size;
        std::memcpy(end, printed.constData(), size_t(size));
        end += size;
    }
    if (suffix != 0)
        *end++ = suffix;
    text.m_size = end - text.m_chars;
    return text;
}

QString amountShown(double amount)
{
    return amountShownText(amount).toString();
}

NumberText amountShownText(double amount)
{
    NumberText text;
    if (std::isfinite(amount)) {
        // "%.13g" as printf writes it; only an exponent needs the program's own form.
        const std::to_chars_result written = std::to_chars(text.m_chars, text.m_chars + sizeof text.m_chars, amount,
                                                           std::chars_format::general, 13);
        if (written.ec == std::errc() && !std::memchr(text.m_chars, 'e', size_t(written.ptr - text.m_chars))) {
            text.m_size = written.ptr - text.m_chars;
            return text;
        }
    }
    const QByteArray printed = amountText(amount).toLatin1();
    text.m_size = printed.size();
    std::memcpy(text.m_chars, printed.constData(), size_t(text.m_size));
    return text;
}

} // namespace ReportLabels
