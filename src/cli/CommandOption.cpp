/*
 * Derives an option's own name and how users write it: one-letter names take one dash, longer ones
 * two, so {"h","help"} gives "help" and "-h, --help".
 */
#include "CommandOption.h"

QString CommandOption::name() const
{
    for (const QString &candidate : names) {
        if (candidate.size() > 1)
            return candidate;
    }
    // Without a long name the first name is used; with no names at all, an empty string.
    return names.value(0);
}

QString CommandOption::spelling() const
{
    QStringList written;
    for (const QString &each : names)
        written.append(spelling(each));
    return written.join(QStringLiteral(", "));
}

QString CommandOption::spelling(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}
