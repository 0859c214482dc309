#pragma once

#include <QString>

class BookDatabase;
class QWidget;

// The access check that guards the windows of the current book.
namespace BookAccess {

// True when the user may see the current book: it has no password, or the password typed during
// this run (asked for now when needed) opens it. A book whose header cannot be read is not shown.
bool check(QWidget *parent, BookDatabase &book);

// The title of the question for a book's access password.
QString questionTitle(const QString &bookName);

} // namespace BookAccess
