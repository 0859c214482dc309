#pragma once

#include <QString>

class BookDatabase;
class QWidget;
struct LedgerApp;

// What happens when the main window goes away, whatever closed it: the book is closed, the
// generated report pages are removed, the window state is remembered and the window hidden;
// then the closed book is copied into the backup directory and old backup copies are pruned.
// Only a backup that could not be made is told: the program is closing.
class ExitBackup
{
public:
    ExitBackup(LedgerApp &app, BookDatabase &book);

    void run(QWidget *mainWindow);

    // Deletes the program's copies whose names tell a moment at least eight whole days ago.
    // Files whose names are no date are someone else's and stay.
    void pruneOldBackups(const QString &backupDir);

    enum class Copy { Made, NotNeeded, Failed };

    // Copies the current book file into the directory, named by the current moment, and notes
    // in the directory's index which book it is of. The copy appears complete or not at all;
    // only a copy that arrived counts as the day's backup.
    Copy makeBackupCopy(const QString &backupDir);

private:
    LedgerApp &m_app;
    BookDatabase &m_book;
};
