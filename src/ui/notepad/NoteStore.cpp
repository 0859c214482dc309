/*
 * Reads and writes single fields of the notepad row in home_texts for the book path captured at
 * construction. Each public call opens the row through openRow, reads or writes, then calls
 * closeRow, so no cursor or connection stays open between calls. openRow uses the book's main
 * cursor while that book is still current and the store's own connection otherwise.
 */
#include "NoteStore.h"

#include "app/LedgerApp.h"
#include "store/BookDatabase.h"

namespace {
const QString NotesTable = QStringLiteral("home_texts");
const QString TextColumn = QStringLiteral("MyTexts");
const QString TimeColumn = QStringLiteral("ModifyTime");
const QString PassColumn = QStringLiteral("Mypass");
} // namespace

NoteStore::NoteStore(LedgerApp &app, BookDatabase &book)
    : m_app(app)
    , m_book(book)
    , m_bookPath(app.bookPath)
{
}

Recordset *NoteStore::openRow()
{
    Recordset *cursor = &m_book.mainCursor();
    // m_bookPath was fixed when the store was made, whereas app.bookPath changes when the program
    // switches books.
    if (m_app.bookPath == m_bookPath) {
        m_book.bindCursor(*cursor);
    } else {
        if (!m_ownConnection.open(m_bookPath))
            return nullptr;
        cursor = &m_ownCursor;
        cursor->bind(&m_ownConnection);
    }
    if (!cursor->open(NotesTable, Recordset::Source::Table)) {
        // closeRow also closes the own connection opened just above, so a failed open leaves
        // nothing open.
        closeRow();
        return nullptr;
    }
    m_open = cursor;
    return cursor;
}

void NoteStore::closeRow()
{
    if (m_open)
        m_open->close();
    m_open = nullptr;
    m_ownCursor.close();
    m_ownConnection.close();
}

QString NoteStore::storedPassword()
{
    QString password;
    if (Recordset *row = openRow())
        password = row->readText(PassColumn);
    closeRow();
    return password;
}

NoteStore::Note NoteStore::read()
{
    Note note;
    if (Recordset *row = openRow()) {
        note.text = row->readText(TextColumn);
        note.modifyTime = row->readText(TimeColumn);
    }
    closeRow();
    return note;
}

bool NoteStore::writeFields(const QStringList &fields, const QStringList &values)
{
    Recordset *row = openRow();
    if (!row)
        return false;
    // fields and values are paired by index, so values needs at least as many entries as fields;
    // the result of update() below is what the caller gets back.
    for (qsizetype i = 0; i < fields.size(); ++i)
        row->writeText(fields.at(i), values.at(i));
    const bool written = row->update();
    closeRow();
    return written;
}

bool NoteStore::writeNote(const QString &text, const QString &modifyTime)
{
    return writeFields({TimeColumn, TextColumn}, {modifyTime, text});
}

bool NoteStore::writePassword(const QString &stored)
{
    return writeFields({PassColumn}, {stored});
}
