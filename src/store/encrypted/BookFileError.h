#pragma once

#include <QString>

// Why an encrypted book file could not be read or written.
struct BookFileError
{
    enum class Kind {
        None,
        NotEncrypted, // the file is no encrypted book (a plain book, or something else)
        Damaged, // it is one, but a byte is off, it is cut short or it is not whole
        NewerVersion, // written by a later version of the program
        WrongSecret, // neither the password nor the recovery key typed opens it
        InUse, // another running program has it open
        NoMemory,
        ReadFailed, // the system could not read it
        WriteFailed, // the system could not write it; nothing was saved
    };

    Kind kind = Kind::None;
    int systemError = 0; // errno for ReadFailed and WriteFailed
    QString detail; // what went wrong, in the system's or the program's words

    bool ok() const { return kind == Kind::None; }
    static BookFileError of(Kind kind, const QString &detail = QString());
    // From errno, as the system put it.
    static BookFileError fromSystem(Kind kind, int error);

    // For the user: what happened, naming the file, and the detail.
    QString message(const QString &path) const;
};
