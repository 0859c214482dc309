#pragma once

#include <QDeadlineTimer>

class BookDatabase;
class QWidget;
struct LedgerApp;

// What happens when the main window goes away, whatever closed it: the book is closed, the
// generated report pages are removed, the window state is remembered and the window hidden;
// then the backup of the closed book is made (ExitBackup). Only a backup that could not be
// made is told: the program is closing.
class ExitSequence
{
public:
    ExitSequence(LedgerApp &app, BookDatabase &book);

    // A backup copy not done by the deadline is given up (and said).
    void run(QWidget *mainWindow, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    LedgerApp &m_app;
    BookDatabase &m_book;
};
