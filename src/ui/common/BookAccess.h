#pragma once

#include "store/PasswordPrompt.h"

#include <QString>

class BookDatabase;
class QWidget;

// The access check that guards the windows of the current book.
namespace BookAccess {

// The windows' way to ask for the current book's password: a masked one-line question titled
// with the book's name; a wrong password is said in a message box of its own.
class Question : public PasswordPrompt
{
public:
    explicit Question(QWidget *parent) : m_parent(parent) { }

    QString ask(const QString &bookName) override;
    void refuse(const QString &bookName) override;

private:
    QWidget *m_parent;
};

// True when the user may see the current book: it has no password, or the password typed during
// this run (asked for now when needed) opens it. A book whose header cannot be read is not shown.
bool check(QWidget *parent, BookDatabase &book);

// The title of the question for a book's access password.
QString questionTitle(const QString &bookName);

} // namespace BookAccess
