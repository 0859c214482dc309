#pragma once

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>

#include <optional>

// One copy of a book in the backup directory.
struct BackupCopy
{
    QString path;
    QDateTime moment; // when it was made, as its name tells
    QString bookFileName; // the book it was made from, as the index records it; empty when unknown
    QString bookName; // the name in its header row

    // Its name without ".mdb": the date and time of the exit that made it.
    QString label() const;
};

// The copies in the backup directory and the books they came from. Copies keep the names of the
// moment they were made ("2012年5月6日21时3分7秒.mdb"), which tell no book; a small index
// beside them, one line per copy with the copy's file name and the book's file name, does.
class BookBackups
{
public:
    static inline const QString IndexFileName = QStringLiteral("备份来源.txt");

    explicit BookBackups(QString backupDir);

    const QString &dir() const { return m_dir; }

    // Copies the book file into the directory under the copy's file name, whole or not at all
    // (BookSnapshot), while holding the directory for writing, so that no other running copy
    // of the program takes the unfinished copy for a leftover. False with the reason (the
    // engine's or the system's words) on failure; a copy not done by the deadline is given up.
    bool makeCopy(const QString &bookPath, const QString &copyFileName, QString *error = nullptr,
                  QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever)) const;

    // Removes the unfinished copies (<copy>.part with the engine's <copy>.part-journal) that a
    // program ended while copying left behind, when no running copy of the program is writing
    // any; otherwise they stay for the next time. They are never taken for copies.
    void removeUnfinishedCopies() const;

    // Deletes the copies whose names tell a moment more than keepDays whole days before now,
    // counted on the calendar and the clock face as the names are written. Files whose names
    // are no moment are someone else's and stay; a failed deletion is left for the next time.
    void pruneOlderThan(const QDateTime &now, int keepDays) const;

    // Notes that the copy of this file name was made from the book file of this name. Lines of
    // copies that are gone are dropped on the way. userMessage says why on failure.
    bool record(const QString &copyFileName, const QString &bookFileName, QString *userMessage = nullptr) const;

    // The newest copy of the book that reads as a whole book (the engine's quick check passes
    // and it has a header row) and that this version can open (an older copy gains the tables of
    // later versions when it is opened). Copies that the index gives to another book are never chosen.
    // Copies it does not know (made before it existed, or put there by hand) are chosen when
    // their header names the book, or whatever they name when the book's name is unknown: the
    // caller shows that name.
    std::optional<BackupCopy> newestGoodCopyOf(const QString &bookFileName, const QString &bookName) const;

private:
    QHash<QString, QString> readIndex() const;
    QString pathOf(const QString &fileName) const;

    QString m_dir;
};
