/*
 * Reads and writes the notepad row of the book that was current when the store was made. Each
 * public call first picks a connection: the book's own while that book is still current, otherwise
 * one the store opens to its remembered path. Each call ends with release, so the store's own
 * connection lasts a single call.
 */
#include "NoteStore.h"

#include "store/BookDatabase.h"

namespace {
// A book has one notepad row; should there ever be more, the first one is the notepad.
const QString FirstRow = QStringLiteral("(select min(id) from home_texts)");
} // namespace

NoteStore::NoteStore(BookDatabase &book) : m_book(book), m_bookPath(book.path())
{ }

DbConnection *NoteStore::connection()
{
    // Comparing paths tells whether the store's book is still current; opening m_bookPath keeps
    // reaching the old book after a switch.
    if (m_book.path() == m_bookPath)
        return m_book.ensureOpen() ? &m_book.connection() : nullptr;
    return m_ownConnection.open(m_bookPath) ? &m_ownConnection : nullptr;
}

void NoteStore::release()
{
    m_ownConnection.close();
}

QString NoteStore::storedPassword()
{
    QString password;
    if (DbConnection *book = connection()) {
        SqlStatement statement = book->prepare(QStringLiteral("select Mypass from home_texts where id=") + FirstRow);
        // A missing row without an engine failure leaves the password empty and reports nothing;
        // only an invalid or failed statement is reported.
        if (statement.next())
            password = statement.text(0);
        else if (!statement.isValid() || statement.failed())
            book->reportError(statement);
    }
    release();
    return password;
}

NoteStore::Note NoteStore::read()
{
    Note note;
    if (DbConnection *book = connection()) {
        SqlStatement statement = book->prepare(QStringLiteral("select MyTexts, ModifyTime from home_texts where id=")
                                               + FirstRow);
        if (statement.next()) {
            note.text = statement.text(0);
            note.modifyTime = statement.text(1);
        } else if (!statement.isValid() || statement.failed()) {
            book->reportError(statement);
        }
    }
    release();
    return note;
}

bool NoteStore::write(const QString &assignments, const QVariantList &values)
{
    DbConnection *book = connection();
    bool written = book
        && book->execute(
            QStringLiteral("update home_texts set ") + assignments + QStringLiteral(" where id=") + FirstRow, values);
    // An update that matches no row still succeeds in the engine, so a book without a notepad row
    // is caught here by the change count.
    if (written && book->changes() == 0) {
        book->reportError(QStringLiteral("账本中没有记事本"));
        written = false;
    }
    release();
    return written;
}

bool NoteStore::writeNote(const QString &text, const QString &modifyTime)
{
    // ?1 takes modifyTime and ?2 takes text, in the order of the list.
    return write(QStringLiteral("ModifyTime=?1, MyTexts=?2"), {modifyTime, text});
}

bool NoteStore::writePassword(const QString &stored)
{
    return write(QStringLiteral("Mypass=?1"), {stored});
}
