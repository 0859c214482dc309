#pragma once

#include "platform/FileStamp.h"
#include "store/BookRestore.h"
#include "store/BookConnection.h"
#include "store/BookShelf.h"
#include "store/EntryQueries.h"

#include <QDate>
#include <QObject>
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

// The current book and its one connection. It alone knows which file is the book, the name and
// access password its header holds, and the password typed during this run; it opens, checks
// access to, switches, restores and closes the book, and tells the windows through its signals.
// Every window works on the current book through this object. The other book files of the book
// directory, their creation, names, passwords and deletion, are its shelf's.
class PasswordPrompt;

class BookDatabase : public QObject
{
    Q_OBJECT
public:
    explicit BookDatabase(LedgerApp &app, QObject *parent = nullptr);

    LedgerApp &app() const { return m_app; }
    BookConnection &connection() { return m_connection; }
    EntryQueries &queries() { return m_queries; }
    BookShelf &shelf() { return m_shelf; }

    // Which file of the book directory is the current book; set once at start, before it opens.
    void setFile(const QString &fileName);
    const QString &fileName() const { return m_fileName; }
    const QString &path() const { return m_path; }
    // As the header read last says; a damaged book keeps the name it was listed with.
    const QString &name() const { return m_name; }
    // As stored in the book: a hash, or clear text in older books; empty for none.
    const QString &storedPassword() const { return m_storedPassword; }
    bool hasPassword() const { return !m_storedPassword.isEmpty(); }
    // What the user typed last during this run.
    const QString &enteredPassword() const { return m_enteredPassword; }
    void setEnteredPassword(const QString &typed) { m_enteredPassword = typed; }

    // Opens the connection on the current book when it is not open; a failure is reported.
    // A book written by the Windows version is converted first; a conversion that fails is
    // reported and leaves the file as it was. A book of an older version gains the tables of the
    // versions since (BookUpgrade); a book of a newer version is refused and left as it is.
    bool ensureOpen();
    // Closes the connection and opens it on the current book path.
    bool reopen();
    void close();
    // Closes the book for the rest of the run: nothing opens it again after the exit sequence.
    void closeForExit();

    // Reads the book's name and stored password. A book whose header cannot be read counts as
    // damaged.
    bool readHeader();

    // Whether a typed password opens the current book (as read by readHeader). A password
    // stored in clear by an older book is replaced by its hash once it has been typed right.
    bool passwordOpensBook(const QString &typed);

    // The access check: true when the user may see the current book. The header is read again;
    // a book without a password, or one the password typed earlier in this run opens, passes at
    // once. Otherwise the prompt asks; the answer becomes the entered password (a wrong one too,
    // so that the next check asks again) and is told when it does not open the book. A book
    // whose header cannot be read does not pass.
    bool checkAccess(PasswordPrompt &prompt);

    // Makes another file of the book directory the current book, remembered for the next start.
    // listedName is the name the book list read (a damaged book is matched with its backups by
    // it); typedPassword, when not empty, becomes the entered password. When the file does not
    // open and recover() does not mend it, the old book is opened again as it was, and false.
    bool switchTo(const QString &path, const QString &listedName, const QString &typedPassword,
                  const std::function<bool()> &recover);
    // Puts a checked backup copy in the place of the damaged current book and opens it again.
    RestoreResult restoreFrom(const QString &copyPath, const QDate &today);

    // Reports that the book file is damaged. While a listener is set, the first report about a
    // file is kept for takeDamage() and the listener is called; further reports about it wait
    // with it. Reports about a file that was dealt with in this run, and all reports while no
    // listener is set, are shown like any other engine failure.
    void setDamageListener(std::function<void()> listener) { m_damageListener = std::move(listener); }
    // The kept report, which now counts as dealt with.
    std::optional<BookDamage> takeDamage();

signals:
    // Another book, or the current one restored from a backup, is open now: windows that show
    // or hold its entries close or fill again.
    void bookChanged();
    // The book is closed for the rest of the run.
    void bookClosed();

private:
    struct Current
    {
        QString fileName;
        QString name;
        QString storedPassword;
        QString enteredPassword;
    };
    Current current() const;
    void makeCurrent(const Current &book);
    bool openAndReadHeader();
    bool convertAccessBook();
    void noteDamage(const QString &path, const QString &message);
    void upgradeClearPassword(const QString &typed);
    bool bringUpToDate();
    void ensureIndexes();

    LedgerApp &m_app;
    QString m_fileName;
    QString m_path;
    QString m_name;
    QString m_storedPassword;
    QString m_enteredPassword;
    BookConnection m_connection;
    EntryQueries m_queries{m_connection};
    BookShelf m_shelf{*this};
    bool m_closedForExit = false;
    bool m_switching = false;
    std::function<void()> m_damageListener;
    std::optional<BookDamage> m_damage;
    QSet<QString> m_damageDealtWith;
    struct FailedConversion
    {
        QString path;
        FileStamp stamp;
        QString reason;
    };
    std::optional<FailedConversion> m_failedConversion;
    // The stored password that the entered password was last found to open.
    QString m_verifiedStored;
    QString m_verifiedEntered;
};
