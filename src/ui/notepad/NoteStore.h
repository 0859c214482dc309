#pragma once

#include "store/DbConnection.h"
#include "store/Recordset.h"

#include <QString>

class BookDatabase;
struct LedgerApp;

// The notepad row (table home_texts) of the book that is current when the store is made. While
// that book stays current the row is reached through its main cursor; once the program has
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

    NoteStore(LedgerApp &app, BookDatabase &book);

    const QString &bookPath() const { return m_bookPath; }

    // Empty when the row cannot be read (the engine has said why).
    QString storedPassword();
    Note read();

    bool writeNote(const QString &text, const QString &modifyTime);
    // Stores the value as given: a password hash, or empty for none.
    bool writePassword(const QString &stored);

private:
    Recordset *openRow();
    void closeRow();
    bool writeFields(const QStringList &fields, const QStringList &values);

    LedgerApp &m_app;
    BookDatabase &m_book;
    QString m_bookPath;
    DbConnection m_ownConnection;
    Recordset m_ownCursor;
    Recordset *m_open = nullptr;
};
