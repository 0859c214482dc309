#include "MobileImport.h"

#include "app/DateTexts.h"
#include "app/TextHelpers.h"
#include "store/BookDatabase.h"
#include "store/Transaction.h"

MobileImport::MobileImport(BookDatabase &book) : m_book(book)
{ }

EntryValues MobileImport::valuesOf(const MobileImportRow &row, const QString &person, const QDateTime &importTime)
{
    const QDateTime moment = parseMoment(row.date);
    const double amount = parseNumber(row.amount);
    const bool income = row.kind == QStringLiteral("收入");

    EntryValues values;
    values.keys = dateKeysOf(moment);
    // The day of the entry, the time of the import.
    values.dateText = values.keys.day + u' ' + timeStampText(importTime, true);
    values.income = income ? amount : 0.0;
    values.expense = income ? 0.0 : amount;
    values.note = row.description;
    values.person = person;
    values.date = moment.date();
    return values;
}

bool MobileImport::run(const QList<MobileImportRow> &rows, const QString &person, const QDateTime &importTime)
{
    if (rows.isEmpty() || !m_book.ensureOpen())
        return false;
    Transaction transaction(m_book.connection());
    if (!transaction.isActive())
        return false;
    EntryStore store(m_book);
    for (const MobileImportRow &row : rows) {
        if (store.insert(valuesOf(row, person, importTime)) <= 0)
            return false;
    }
    return transaction.commit();
}
