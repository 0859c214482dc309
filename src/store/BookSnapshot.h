#pragma once

#include <QDeadlineTimer>
#include <QString>

// Whole, consistent copies of book files. A copy is taken through the engine while it holds a
// read transaction on the book, so a program writing the book meanwhile cannot tear it; it is
// written beside the target under a temporary name, checked, and only then renamed into place.
// An encrypted book is copied as its bytes lie, which is always a whole book: its holder only
// appends records to it (one being appended is a torn last record that the copy drops) or puts
// a whole new file in its place (the copy reads the old one to its end); it is checked as far as
// that can be done without its key.
namespace BookSnapshot {

// False (with the reason in errorText) when the copy could not be made whole; nothing is left
// at the target or beside it then. A copy that has not arrived by the deadline is given up.
bool copy(const QString &bookPath, const QString &target, QString *errorText = nullptr,
          QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// The engine's quick check of a book file: true when it reads as a whole, undamaged database
// (for an encrypted book: when its header and framing are whole).
bool passesQuickCheck(const QString &path);

} // namespace BookSnapshot
