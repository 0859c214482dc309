#pragma once

#include <QString>

class BookDatabase;
class QTextStream;
struct LedgerApp;
struct PlannedBillRow;

// `kelvor-ledger --import-bill FILE [--dry-run]`: imports the rows of a bill that the preview
// window would check into the current book, without any window, and prints one line per row
// and a summary. Failures go to the error stream; nothing asks a question but the terminal for
// a book's access password.
class BillImportCommand
{
public:
    BillImportCommand(QTextStream &out, QTextStream &err);

    // The exit status: 0 when the bill was read (and, without dryRun, its rows stored).
    int run(const QString &file, bool dryRun);

private:
    bool openCurrentBook(LedgerApp &app, BookDatabase &book);
    bool mayOpen(BookDatabase &book);
    void printRow(const PlannedBillRow &row);

    QTextStream &m_out;
    QTextStream &m_err;
};
