#pragma once

#include <QString>
#include <QStringList>

// Every row of every table of a book file, as text in a fixed order, so that two books can be
// compared by what they hold rather than by their bytes. Empty for a file that does not open.
QStringList bookDump(const QString &path);

// Appends an entry through a connection of its own, as another program would.
bool addEntryFromOutside(const QString &path, double expense, const QString &note = QString());
