#pragma once

#include <QList>
#include <QString>

// One entry typed on a phone, after its fields were checked (PhoneEntryCheck): every text is
// one the desktop program can store as it is.
struct PhoneEntry
{
    QString phone; // 11 digits
    QString kind; // "支出" or "收入"
    QString amount; // decimal text, more than 0 and less than the program's largest amount
    QString note; // at most 100 characters, none of them a control character
    QString date; // "YYYY-MM-DD HH:MM", a real date and time

    friend bool operator==(const PhoneEntry &, const PhoneEntry &) = default;
};

// An entry waiting in the service for the desktop program to import it.
struct QueuedEntry
{
    qint64 id = 0;
    PhoneEntry entry;
};

// A phone that has sent entries, with how many are waiting.
struct KnownServicePhone
{
    QString phone;
    QString lastSeen; // "YYYY-MM-DD HH:MM:SS", local time of the service
    int waiting = 0;
};
