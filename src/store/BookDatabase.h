#pragma once

#include "platform/FileStamp.h"
#include "store/DbConnection.h"
#include "store/EntryQueries.h"
#include "store/Recordset.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

struct LedgerApp;

// A report that the current book file is damaged, waiting for the windows to deal with it.
struct BookDamage
{
    QString path;
    QString message; // what the engine said, as the user is told it
};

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
    EntryQueries &queries() { return m_queries; }

    // Opens the connection on the current book path when it is not open; a failure is reported.
    // A book written by the Windows version is converted first; a conversion that fails is
    // reported and leaves the file as it was.
    bool ensureOpen();
    // Closes the connection and opens it on the current book path.
    bool reopen();
    void close();
    // Closes the book for the rest of the run: nothing opens it again after the exit sequence.
    void closeForExit();

    // Reads the book's name and stored password into the shared state. A book whose header
    // cannot be read counts as damaged.
    bool readHeader();

    // Whether a typed password opens the current book (as read by readHeader). A password
    // stored in clear by an older book is replaced by its hash once it has been typed right.
    bool passwordOpensBook(const QString &typed);

    // Attaches the cursor to the connection, opening it when needed.
    void bindCursor(Recordset &cursor);

    // Reports that the book file is damaged. While a listener is set, the first report about a
    // file is kept for takeDamage() and the listener is called; further reports about it wait
    // with it. Reports about a file that was dealt with in this run, and all reports while no
    // listener is set, are shown like any other engine failure.
    void setDamageListener(std::function<void()> listener) { m_damageListener = std::move(listener); }
    // The kept report, which now counts as dealt with.
    std::optional<BookDamage> takeDamage();
    // The file is a whole book again; damage found in it later is kept and offered again.
    void damageRepaired(const QString &path) { m_damageDealtWith.remove(path); }

private:
    bool convertAccessBook();
    void noteDamage(const QString &path, const QString &message);
    void upgradeClearPassword(const QString &typed);
    void ensureIndexes();

    LedgerApp &m_app;
    DbConnection m_connection;
    Recordset m_main;
    Recordset m_pick;
    EntryQueries m_queries{m_connection};
    bool m_closedForExit = false;
    std::function<void()> m_damageListener;
    std::optional<BookDamage> m_damage;
    QSet<QString> m_damageDealtWith;
    // The stored password that the entered password was last found to open.
    struct FailedConversion
    {
        QString path;
        FileStamp stamp;
        QString reason;
    };
    std::optional<FailedConversion> m_failedConversion;
    QString m_verifiedStored;
    QString m_verifiedEntered;
};
