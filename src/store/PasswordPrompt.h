#pragma once

#include <QString>

// Where the access check gets a book's password from: a masked question in the windows, the
// terminal (unechoed) on the command line.
class PasswordPrompt
{
public:
    virtual ~PasswordPrompt() = default;

    // The password typed for the named book; empty when none was given (an empty answer, a
    // cancel, the end of the input).
    virtual QString ask(const QString &bookName) = 0;
    // Tells that the typed password does not open the book.
    virtual void refuse(const QString &bookName) = 0;
};
