#pragma once

#include "store/EntryValues.h"

#include <QDateTime>
#include <QList>
#include <QString>

class BookDatabase;

// One downloaded mobile entry as the import reads it: the texts exactly as the service sent them.
struct MobileImportRow
{
    QString date; // date or date and time; a text that is no date counts as 1 January 100
    QString kind; // "收入" is income, anything else expense
    QString amount; // read as a number from its start; 0 when it does not start with one
    QString description; // stored as the note as it is
};

// Writes downloaded mobile entries into the current book as ordinary entries, through one batch of
// EntryWriter: every row is stored, or, when the engine refuses one, none, so that the user can
// simply import again. Usage counters are not touched: the entries were not typed here.
class MobileImport
{
public:
    explicit MobileImport(BookDatabase &book);

    // Stores the rows for the person, with the time of the import (hours and minutes) in
    // 我的日期. False when nothing was stored: either a row's amount is refused by AmountReader
    // (no amount form, or out of range; refusal then names the row and its amount, for the user), or the engine refused a write
    // (it has said why, and refusal stays empty).
    bool run(const QList<MobileImportRow> &rows, const QString &person, const QDateTime &importTime,
             QString *refusal = nullptr);

    // What refuses the rows: the first row whose amount AmountReader refuses, named; empty when
    // every amount may be stored.
    static QString refusalOf(const QList<MobileImportRow> &rows);

    // The values one row is stored with (a row that refusalOf refuses has none).
    static EntryValues valuesOf(const MobileImportRow &row, const QString &person, const QDateTime &importTime);

private:
    BookDatabase &m_book;
};
