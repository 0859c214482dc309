#include "PhoneStore.h"

#include "store/BookDatabase.h"
#include "store/Recordset.h"

namespace {
const QString Table = QStringLiteral("home_phones");
const QString PhoneColumn = QStringLiteral("myphone");
const QString NameColumn = QStringLiteral("myname");
} // namespace

PhoneStore::PhoneStore(BookDatabase &book) : m_book(book)
{ }

QList<KnownPhone> PhoneStore::all()
{
    QList<KnownPhone> phones;
    if (!m_book.ensureOpen())
        return phones;
    Recordset cursor;
    cursor.bind(&m_book.connection());
    if (!cursor.open(Table, Recordset::Source::Table))
        return phones;
    const int rows = cursor.recordCount();
    phones.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        phones.append({cursor.readText(PhoneColumn), cursor.readText(NameColumn)});
        cursor.moveNext();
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
    for (const KnownPhone &known : phones) {
        if (known.phone == phone)
            return known.name.isEmpty() ? UnknownName : known.name;
    }
    return UnknownName;
}
