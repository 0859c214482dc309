/*
 * Turns downloaded mobile rows into entry values and stores them through one EntryWriter batch
 * that leaves usage counters alone. run checks every amount with refusalOf before anything is
 * written, then adds the rows one by one. The first write the batch refuses returns early, so the
 * batch is dropped uncommitted and no row is kept.
 */
#include "MobileImport.h"

#include "app/AmountReader.h"
#include "app/DateTexts.h"
#include "store/BookDatabase.h"
#include "store/EntryWriter.h"

MobileImport::MobileImport(BookDatabase &book) : m_book(book)
{ }

EntryValues MobileImport::valuesOf(const MobileImportRow &row, const QString &person, const QDateTime &importTime)
{
    const QDateTime moment = parseMoment(row.date);
    // An amount AmountReader gives no number for is stored as 0.
    const double amount = AmountReader::read(row.amount).amount.value_or(0.0);
    const bool income = row.kind == QStringLiteral("收入");

    EntryValues values;
    values.kind = income ? EntryKind::Income : EntryKind::Expense;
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

QString MobileImport::refusalOf(const QList<MobileImportRow> &rows)
{
    for (const MobileImportRow &row : rows) {
        const QString refusal = AmountReader::read(row.amount).refusal;
        if (!refusal.isEmpty())
            return QStringLiteral(
                       "手机记录(日期 %1,说明 %2)的%3\n\n没有导入任何记录。取消勾选这条记录后可以导入其余的记录。")
                .arg(row.date, row.description, refusal);
    }
    return QString();
}

bool MobileImport::run(const QList<MobileImportRow> &rows, const QString &person, const QDateTime &importTime,
                       QString *refusal)
{
    if (rows.isEmpty())
        return false;
    // Every row is checked before the writer and batch are made, so a refused amount leaves the
    // book untouched and opens no transaction.
    const QString refused = refusalOf(rows);
    if (!refused.isEmpty()) {
        if (refusal)
            *refusal = refused;
        return false;
    }
    EntryWriter writer(m_book, EntryWriter::Counting::None);
    EntryWriter::Batch batch(writer);
    for (const MobileImportRow &row : rows) {
        // Returning here destroys the batch uncommitted, which stores none of the rows added so
        // far.
        if (batch.add(valuesOf(row, person, importTime)) <= 0)
            return false;
    }
    return batch.commit();
}
