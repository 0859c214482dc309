#pragma once

#include "store/DbConnection.h"
#include "store/Recordset.h"

struct LedgerApp;

// The open current book: one connection and its two cursors, the main cursor (entries,
// statistics, notepad) and the pick cursor (pick lists and usage counters). Every window works
// on the current book through this object.
class BookDatabase
{
public:
    explicit BookDatabase(LedgerApp &app);

    LedgerApp &app() const { return m_app; }
    DbConnection &connection() { return m_connection; }
    Recordset &mainCursor() { return m_main; }
    Recordset &pickCursor() { return m_pick; }

    // Opens the connection on the current book path when it is not open; a failure is reported.
    bool ensureOpen();
    // Closes the connection and opens it on the current book path.
    bool reopen();
    void close();
    // Closes the book for the rest of the run: nothing opens it again after the exit sequence.
    void closeForExit();

    // Reads the book's name and stored password into the shared state.
    bool readHeader();

    // Whether a typed password opens the current book (as read by readHeader). A password
    // stored in clear by an older book is replaced by its hash once it has been typed right.
    bool passwordOpensBook(const QString &typed);

    // Attaches the cursor to the connection, opening it when needed.
    void bindCursor(Recordset &cursor);

private:
    void upgradeClearPassword(const QString &typed);
    void ensureIndexes();

    LedgerApp &m_app;
    DbConnection m_connection;
    Recordset m_main;
    Recordset m_pick;
    bool m_closedForExit = false;
    // The stored password that the entered password was last found to open.
    QString m_verifiedStored;
    QString m_verifiedEntered;
};
