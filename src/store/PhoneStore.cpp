/*
 * Lists and adds rows of home_phones on the current book's connection, and looks up a number's
 * person in a list already read.
 */
#include "PhoneStore.h"

#include "store/BookDatabase.h"

PhoneStore::PhoneStore(BookDatabase &book) : m_book(book)
{ }

QList<KnownPhone> PhoneStore::all()
{
    QList<KnownPhone> phones;
    if (!m_book.ensureOpen())
        return phones;
    SqlStatement statement = m_book.connection().prepare(
        QStringLiteral("select myphone, myname from home_phones order by id"));
    while (statement.next())
        phones.append({statement.text(0), statement.text(1)});
    // A read that fails partway gives an empty list rather than a partial one.
    if (!statement.isValid() || statement.failed()) {
        m_book.connection().reportError(statement);
        phones.clear();
    }
    return phones;
}

bool PhoneStore::remember(const QString &phone)
{
    if (!m_book.ensureOpen())
        return false;
    DbConnection &book = m_book.connection();
    SqlStatement known = book.prepare(QStringLiteral("select 1 from home_phones where myphone=?1"));
    known.bind(1, phone);
    // A number already stored is left as it is and counts as success, so no second row is added
    // for it.
    if (known.next())
        return true;
    if (!known.isValid() || known.failed()) {
        book.reportError(known);
        return false;
    }
    return book.execute(QStringLiteral("insert into home_phones (myphone, myname) values (?1, ?2)"),
                        {phone, UnknownName});
}

QString PhoneStore::personOf(const QList<KnownPhone> &phones, const QString &phone)
{
    // The first exact match wins; the number is compared as given, with no trimming or other
    // normalising.
    for (const KnownPhone &known : phones) {
        if (known.phone == phone)
            return known.name.isEmpty() ? UnknownName : known.name;
    }
    return UnknownName;
}
