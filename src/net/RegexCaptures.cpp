/*
 * Compiles patterns case-insensitively with "." matching line breaks, and returns capture group 1
 * of the first match or of every match. The string overloads compile on each call; the expression
 * overloads let one compiled expression be reused across many texts.
 */
#include "RegexCaptures.h"

QRegularExpression captureExpression(const QString &pattern)
{
    return QRegularExpression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

QString firstCapture(const QString &text, const QString &pattern)
{
    return firstCapture(text, captureExpression(pattern));
}

QString firstCapture(const QString &text, const QRegularExpression &expression)
{
    // An expression that failed to compile gives an empty result here instead of being run.
    if (!expression.isValid())
        return {};
    return expression.match(text).captured(1);
}

QStringList allCaptures(const QString &text, const QString &pattern)
{
    return allCaptures(text, captureExpression(pattern));
}

QStringList allCaptures(const QString &text, const QRegularExpression &expression)
{
    QStringList captures;
    if (!expression.isValid())
        return captures;
    QRegularExpressionMatchIterator matches = expression.globalMatch(text);
    while (matches.hasNext())
        captures.append(matches.next().captured(1));
    return captures;
}
