#pragma once

#include "bill/BillReadResult.h"

#include <QString>

class BookDatabase;
class QTextStream;
struct PlannedBillRow;

// The work of `kelvor-ledger --import-bill FILE [--dry-run]` (its option's handler opens the
// book): imports the rows of a bill that the preview window would check into the book, without
// any window, and prints one line per row and a summary. Failures go to the error stream.
class BillImportCommand
{
public:
    BillImportCommand(QTextStream &out, QTextStream &err);

    // Reads the bill; false when it cannot be read, which is said on the error stream.
    bool read(const QString &file);
    // Plans the rows read into the book, prints them and the summary, and stores them unless
    // dryRun. The exit status: 0 when (without dryRun) the rows were stored.
    int importInto(BookDatabase &book, bool dryRun);

private:
    void printRow(const PlannedBillRow &row);

    QTextStream &m_out;
    QTextStream &m_err;
    BillReadResult m_read;
};
