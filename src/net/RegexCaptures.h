#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Cutting values out of service pages with regular expressions. Expressions are compiled
// case-insensitively and with "." matching line breaks too; "(.*?)" is the usual non-greedy group.
// An expression that does not compile matches nothing.

QRegularExpression captureExpression(const QString &pattern);

// Capture group 1 of the first match; empty when nothing matches.
QString firstCapture(const QString &text, const QString &pattern);
QString firstCapture(const QString &text, const QRegularExpression &expression);

// Capture group 1 of every match, in order of position; matches do not overlap.
QStringList allCaptures(const QString &text, const QString &pattern);
QStringList allCaptures(const QString &text, const QRegularExpression &expression);
