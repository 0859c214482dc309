#pragma once

#include <QDate>
#include <QString>

// The outcome of putting a backup copy in the place of a damaged book.
struct RestoreResult
{
    bool ok = false;
    QString keptDamaged; // on success, where the damaged file is kept now
    QString message; // for the user, naming the files; empty on success
    QString detail; // the words of the engine or the file system

    // The message with its detail, as a message box shows it.
    QString text() const;
};

// Puts a backup copy in the place of a damaged book. Nothing is deleted or overwritten: the
// damaged file keeps its bytes under a name that is not listed as a book,
// "<book file>.damaged-<yyyy-MM-dd>" beside it ("-2", "-3", ... added when that is taken), with
// its journal, which belongs to it and must never be applied to the copy. The copy is written
// through BookSnapshot, so it is checked before it takes the book's name. After any failure the
// book is where and as it was. The book must not be open meanwhile.
namespace BookRestore {

RestoreResult restore(const QString &bookPath, const QString &copyPath, const QDate &today);

} // namespace BookRestore
