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
    // A cursor of its own: the main cursor may be in use by whoever asks.
    Recordset cursor;
    m_book.bindCursor(cursor);
    QList<KnownPhone> phones;
    if (!cursor.open(Table, Recordset::Source::Table))
        return phones;
    const int rows = cursor.recordCount();
    phones.reserve(rows);
    for (int i = 0; i < rows; ++i) {
        phones.append({cursor.readText(PhoneColumn), cursor.readText(NameColumn)});
        cursor.moveNext();
    }
    cursor.close();
    return phones;
}

bool PhoneStore::remember(const QString &phone)
{
    Recordset cursor;
    m_book.bindCursor(cursor);
    if (!cursor.open(QStringLiteral("select * from home_phones where myphone=?"), Recordset::Source::Sql, {phone}))
        return false;
    if (cursor.recordCount() > 0) {
        cursor.close();
        return true;
    }
    // The cursor that found nothing knows the table and adds the row.
    cursor.addNew();
    cursor.writeText(PhoneColumn, phone);
    cursor.writeText(NameColumn, UnknownName);
    const bool stored = cursor.update();
    cursor.close();
    return stored;
}

QString PhoneStore::personOf(const QList<KnownPhone> &phones, const QString &phone)
{
    for (const KnownPhone &known : phones) {
        if (known.phone == phone)
            return known.name.isEmpty() ? UnknownName : known.name;
    }
    return UnknownName;
}
