#pragma once

#include "store/BookConnection.h"

#include <QString>

class BookDatabase;

// The notepad row (table home_texts) of the book that is current when the store is made. While
// that book stays current the row is reached through its connection; once the program has
// switched to another book, through a short-lived connection of the store's own, so that a
// notepad never reads or writes a book other than its own.
class NoteStore
{
public:
    struct Note
    {
        QString text;
        QString modifyTime; // entryDateText of the last save, empty before the first
    };

    explicit NoteStore(BookDatabase &book);

    const QString &bookPath() const { return m_bookPath; }

    // Empty when the row cannot be read (the engine has said why).
    QString storedPassword();
    Note read();

    // False (reported) when the book refused the write or has no notepad row.
    bool writeNote(const QString &text, const QString &modifyTime);
    // Stores the value as given: a password hash, or empty for none.
    bool writePassword(const QString &stored);

private:
    DbConnection *connection();
    void release();
    bool write(const QString &assignments, const QVariantList &values);

    BookDatabase &m_book;
    QString m_bookPath;
    BookConnection m_ownConnection;
};
