#pragma once

#include "store/SqlStatement.h"
#include "store/encrypted/BookFileError.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;
class MemoryBook;

// The connection to one book file. An engine failure is shown to the user in a plain message
// box with the engine's own text (unless the connection is quiet) and the operation returns
// false; callers go on.
//
// An encrypted book is worked on in memory (MemoryBook): every statement reaches it the same
// way, and what a statement commits is saved to the encrypted file before the statement returns.
class DbConnection
{
public:
    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    enum class Access { ReadWrite, ReadOnly };
    // Opens an existing plain book file; a missing file is never created here. ReadWrite opens a
    // file that cannot be written for reading only (isReadOnly()). An encrypted book is not
    // opened here: it fails with NeedsPassword as the error code.
    bool open(const QString &file, Access access = Access::ReadWrite);
    // Opens an encrypted book with what the user typed (its password or its recovery key). The
    // failure is returned, not shown.
    BookFileError openEncrypted(const QString &file, const QString &typed);
    // Works on a book in memory from now on (an encrypted one, or a plain one being encrypted).
    void adopt(std::unique_ptr<MemoryBook> book);
    MemoryBook *memoryBook() const { return m_memory.get(); }
    bool isEncrypted() const;
    bool isOpen() const { return m_db != nullptr; }
    // An encrypted book is saved as a new snapshot on the way.
    void close();
    // The error code of a book that is encrypted, for open().
    static constexpr int NeedsPassword = 23; // SQLITE_AUTH

    const QString &filePath() const { return m_path; }

    SqlStatement prepare(const QString &sql) const;
    // Runs a statement without result rows; reports a failure.
    bool execute(const QString &sql, const QVariantList &values = {}) const;
    qint64 lastInsertId() const;
    // Rows changed by the last statement that wrote.
    int changes() const;
    bool hasTable(const QString &table) const;
    // True inside BEGIN ... COMMIT.
    bool inTransaction() const;
    // The file is open for reading only.
    bool isReadOnly() const;

    // Whether engine failures are shown (a connection used only to peek at files may stay quiet).
    void setReportErrors(bool on) { m_reportErrors = on; }
    bool reportsErrors() const { return m_reportErrors; }
    // Tells the user what happened to this book: code is the engine's result code, 0 for a
    // failure the program found itself.
    void reportError(const QString &text, int code = 0) const;
    void reportError(const SqlStatement &failed) const { reportError(failed.errorText(), failed.errorCode()); }
    // Where reports that the file is damaged go instead (the engine calls it corrupt or no
    // database at all): the owner of the current book offers a way out there.
    using DamageHandler = std::function<void(const QString &file, const QString &message)>;
    void setDamageHandler(DamageHandler handler) { m_damageHandler = std::move(handler); }
    // The engine's result codes that mean the file itself is damaged.
    static bool meansDamage(int code);

    const QString &lastError() const { return m_lastError; }
    int lastErrorCode() const { return m_lastErrorCode; }

    // How long a statement waits for a book that another program is writing (tests shorten it).
    static void setBusyTimeout(int milliseconds);

private:
    class MemorySaver;

    sqlite3 *m_db = nullptr;
    std::unique_ptr<MemoryBook> m_memory;
    std::unique_ptr<MemorySaver> m_saver;
    QString m_path;
    bool m_reportErrors = true;
    DamageHandler m_damageHandler;
    mutable QString m_lastError;
    mutable int m_lastErrorCode = 0;
};
