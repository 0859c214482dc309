#pragma once

#include "store/encrypted/BookFileError.h"
#include "store/encrypted/EncryptedBook.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_session;

// An encrypted book at work: its database lives in memory (SQLite's in-memory database, loaded
// from the decrypted snapshot with the log's changes applied on top), so that nothing of it is
// ever written in clear, not even a journal or a temporary file. What each transaction changed
// is recorded by SQLite's session extension and, once the transaction has committed, appended to
// the file's log and synced before the statement that committed returns (settle()): a save
// that is reported done is on the disk. A save that cannot be written is undone in memory, so
// memory and file never disagree. A change of the schema, of the book's version or of its
// header row is saved as a whole new snapshot instead, as is the book when the log has grown
// long and when it is closed.
class MemoryBook
{
public:
    ~MemoryBook();
    MemoryBook(const MemoryBook &) = delete;
    MemoryBook &operator=(const MemoryBook &) = delete;

    // Opens the encrypted book at path with what the user typed (password or recovery key).
    static BookFileError open(const QString &path, const QString &typed, std::unique_ptr<MemoryBook> *out);
    // Reads a plain book file into memory to be encrypted (encrypt()); until then its changes
    // stay in memory and the file is not touched.
    static BookFileError loadPlain(const QString &path, std::unique_ptr<MemoryBook> *out);

    sqlite3 *db() const { return m_db; }
    const QString &path() const { return m_path; }
    bool isEncrypted() const { return m_file.isOpen(); }
    EncryptedBook::Secret openedWith() const { return m_file.openedWith(); }
    // Whether a record cut short by a crash was left out when the book was opened.
    bool droppedTornRecord() const { return m_droppedTornRecord; }
    const EncryptedBook &file() const { return m_file; }

    // Saves what the transaction that committed since the last call changed. Called after every
    // step of a statement; false when it could not be saved (lastError() says why), and the
    // change is undone in memory.
    bool settle();
    const BookFileError &lastError() const { return m_error; }

    // Writes the plain book loaded by loadPlain() over its file as an encrypted book, as one
    // step; recoveryKeyText receives the new recovery key.
    BookFileError encrypt(const QString &password, QString *recoveryKeyText);
    // Runs change (statements on this book, such as the new password's hash into the header row)
    // and writes the result under a new password, as one step. When anything fails the book is
    // as it was, in memory and on disk.
    BookFileError changePassword(const QString &password, const std::function<bool()> &change);
    // The same, leaving a plain book file at the path; this book is closed afterwards and the
    // plain file is opened like any other.
    BookFileError removePassword(const std::function<bool()> &change);

    // Writes a new snapshot with an empty log now.
    BookFileError compact();
    // Saves a new snapshot when the log holds anything, then lets the file and the memory go.
    BookFileError close();

    // When the log is rewritten into a new snapshot during work.
    static constexpr quint64 CompactAfterBytes = 4u << 20;
    static constexpr quint64 CompactAfterRecords = 2000;

private:
    MemoryBook() = default;
    static BookFileError fromImage(SnapshotImage image, const QString &path, std::unique_ptr<MemoryBook> *out);
    BookFileError applyLog(const QList<QByteArray> &changesets);
    bool restartSession();
    void noteVersions();
    bool needsSnapshot();
    BookFileError appendChanges();
    BookFileError saveSnapshot(bool schemaChanged);
    BookFileError rewriteHeld(const std::function<BookFileError(const unsigned char *, quint64)> &write,
                              const std::function<bool()> &change);
    bool revertSession();
    QString headerName() const;
    qint64 pragmaNumber(const char *name) const;
    bool hasPrimaryKey(const QString &table);
    void release();

    static int onCommit(void *book);
    static void onUpdate(void *book, int operation, const char *database, const char *table, qint64 row);

    QString m_path;
    EncryptedBook m_file;
    sqlite3 *m_db = nullptr;
    sqlite3_session *m_session = nullptr;
    BookFileError m_error;
    bool m_committed = false; // a transaction committed since the last settle()
    bool m_holding = false; // changes stay in memory until a whole new copy is written
    bool m_broken = false; // memory no longer matches the file: nothing more is written
    bool m_snapshotOwed = false; // a change is only in memory until the next snapshot
    bool m_droppedTornRecord = false;
    qint64 m_schemaVersion = 0;
    qint64 m_userVersion = 0;
    quint64 m_nextCompaction = CompactAfterRecords;
    QSet<QString> m_touchedTables;
    QHash<QString, bool> m_keyedTables;
};
