#pragma once

#include <QList>
#include <QString>

class BookDatabase;

// A phone number the book has downloaded mobile entries for, with the person it belongs to.
struct KnownPhone
{
    QString phone; // myphone
    QString name; // myname: "未知" for every number the program added itself
};

// The phone numbers of the current book (table home_phones). The program only ever adds numbers;
// it never changes a name, so a household can name its phones in the book by other means.
class PhoneStore
{
public:
    explicit PhoneStore(BookDatabase &book);

    // Every known phone, in table order.
    QList<KnownPhone> all();

    // Adds the number with the name "未知" unless the book knows it already. False when the
    // engine refused (it has said why).
    bool remember(const QString &phone);

    // The name stored with exactly this number (the first such row); "未知" for a number the
    // book does not know and for an empty name.
    static QString personOf(const QList<KnownPhone> &phones, const QString &phone);

    static inline const QString UnknownName = QStringLiteral("未知");

private:
    BookDatabase &m_book;
};
