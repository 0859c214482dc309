#pragma once

#include "store/EntryRow.h"

#include <QDateTime>
#include <QString>

// An entry as the user typed it, before the values of its row are derived.
struct TypedEntry
{
    EntryKind kind = EntryKind::Expense;
    double amount = 0.0;
    QDateTime when;
    QString note;
    QString person;
};
