#pragma once

#include <QString>

enum class EntryKind { Expense, Income };

// One row of home_sz as the windows use it.
struct EntryRow
{
    qint64 number = 0;
    QString dateText; // 2012/05/06 21:03:07
    double income = 0.0;
    double expense = 0.0;
    QString note;
    QString person;
};

// The note as it is stored: line breaks and "/" (the separator of event lists) become blanks.
QString normaliseNote(const QString &note);
