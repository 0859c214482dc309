#pragma once

#include "db/DbConnection.h"
#include "store/encrypted/BookFileError.h"

#include <functional>
#include <memory>

class MemoryBook;

// A connection to a book file: opened as every book is (the program's SQL functions, nothing
// created), and its failures told to the user in Chinese, naming the book file (EngineMessage,
// through ProblemReport) unless it is quiet.
//
// An encrypted book is worked on in memory (MemoryBook): every statement reaches it the same
// way, and what a statement commits is saved to the encrypted file before the statement returns.
class BookConnection : public DbConnection
{
public:
    BookConnection();
    ~BookConnection() override;

    // Opens an existing plain book file; a missing file is never created here. ReadWrite opens a
    // file that cannot be written for reading only (isReadOnly()). An encrypted book is not
    // opened here: it fails with NeedsPassword as the error code.
    bool open(const QString &file, Access access = Access::ReadWrite, Journal journal = Journal::Delete) override;
    // Opens an encrypted book with what the user typed (its password or its recovery key). The
    // failure is returned, not shown.
    BookFileError openEncrypted(const QString &file, const QString &typed);
    // Works on a book in memory from now on (an encrypted one, or a plain one being encrypted).
    void adopt(std::unique_ptr<MemoryBook> book);
    MemoryBook *memoryBook() const { return m_memory.get(); }
    bool isEncrypted() const;
    // An encrypted book is saved as a new snapshot on the way.
    void close() override;
    // The error code of a book that is encrypted, for open().
    static constexpr int NeedsPassword = 23; // SQLITE_AUTH

    // Where reports that the file is damaged go instead (the engine calls it corrupt or no
    // database at all): the owner of the current book offers a way out there.
    using DamageHandler = std::function<void(const QString &file, const QString &message)>;
    void setDamageHandler(DamageHandler handler) { m_damageHandler = std::move(handler); }

private:
    class MemorySaver;

    void tell(const DbFailure &failure) const;

    std::unique_ptr<MemoryBook> m_memory;
    std::unique_ptr<MemorySaver> m_saver;
    DamageHandler m_damageHandler;
};
