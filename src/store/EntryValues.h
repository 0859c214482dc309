#pragma once

#include "app/DateTexts.h"
#include "store/EntryRow.h"
#include "store/TypedEntry.h"

#include <QDate>
#include <QString>

// The column values of a row of home_sz, exactly as they are to be stored.
struct EntryValues
{
    EntryKind kind = EntryKind::Expense; // not stored: which of the two amounts carries it
    QString dateText; // 我的日期
    double income = 0.0;
    double expense = 0.0;
    QString note;
    QString person;
    DateKeys keys; // 我的日, 我的月, 我的年
    QDate date; // 我的时间, stored at 00:00:00

    // The values the program stores for an entry the user typed: the derived date columns, the
    // note normalised and "未知" for an empty person.
    static EntryValues of(const TypedEntry &entry);

    double amount() const { return kind == EntryKind::Expense ? expense : income; }
    // 我的时间 as the book keeps it: 2012-05-08 00:00:00.
    QString storedDate() const;
};

// "未知" stands in for an empty person.
QString personOrUnknown(const QString &person);
