#pragma once

#include "app/Settings.h"

#include <QDeadlineTimer>
#include <QString>

// The backup at exit, once the book is closed: the closed book is copied into the backup
// directory, named by the current moment, and copies more than seven whole days old are
// pruned, as the settings ask. Copies left unfinished by an earlier exit that was cut short go
// first. Nothing here shows anything: what the user must be told comes back as a problem.
class ExitBackup
{
public:
    static constexpr int KeepDays = 7;

    ExitBackup(Settings settings, QString backupDir);

    enum class Copy { Made, NotNeeded, Failed };

    struct Outcome
    {
        Copy copy = Copy::NotNeeded;
        QString problem; // for the user; empty when there is nothing to tell
    };

    // bookFileName is the book's name in its directory, which the index beside the copies notes.
    // A copy that is not done by the deadline (when the program was told to end, and must)
    // is given up as failed.
    Outcome run(const QString &bookPath, const QString &bookFileName,
                QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

    // Deletes the program's copies whose names tell a moment at least eight whole days ago.
    // Files whose names are no date are someone else's and stay.
    void pruneOldBackups();

    // Copies the book file into the directory, named by the current moment, and notes in the
    // directory's index which book it is of; at most once a day when the settings say so. The
    // copy appears complete or not at all; only a copy that arrived counts as the day's backup.
    // A failed copy of a book that is not damaged is a problem to tell: nobody may count on it.
    Copy makeBackupCopy(const QString &bookPath, const QString &bookFileName, QString *problem,
                        QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

private:
    Settings m_settings;
    QString m_dir;
};
