#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// One entry as the mobile entry service lists it. Every field is text exactly as cut from the
// service's page: it comes from outside the program, so whoever shows it escapes it for the
// place it goes to, and whoever stores it binds it as a value.
struct MobileEntry
{
    QString serviceId; // the service's number of the entry; used to delete it
    QString phone; // the phone number the entry belongs to
    QString kind; // "收入" for income; any other text counts as expense
    QString amount; // decimal text
    QString description; // the entry's note
    QString date; // date or date and time, as the service writes it
    QString extra; // a seventh value the page carries; nothing in the program uses it

    friend bool operator==(const MobileEntry &, const MobileEntry &) = default;
};

Q_DECLARE_METATYPE(MobileEntry)
