#include "BookConnection.h"

#include "app/ProblemReport.h"
#include "store/AmountSum.h"
#include "store/EngineMessage.h"
#include "store/encrypted/EncryptedBook.h"
#include "store/encrypted/MemoryBook.h"

#include <sqlite3.h>

#include <cerrno>

namespace {

// The engine's code for a failure to save an encrypted book, so that it is told like the
// engine's own.
int engineCodeOf(const BookFileError &error)
{
    switch (error.kind) {
    case BookFileError::Kind::None:
        return SQLITE_OK;
    case BookFileError::Kind::NotEncrypted:
    case BookFileError::Kind::Damaged:
        return SQLITE_CORRUPT;
    case BookFileError::Kind::InUse:
        return SQLITE_BUSY;
    case BookFileError::Kind::NoMemory:
        return SQLITE_NOMEM;
    case BookFileError::Kind::WriteFailed:
        return error.systemError == ENOSPC || error.systemError == EDQUOT || error.systemError == EFBIG ? SQLITE_FULL
                                                                                                        : SQLITE_IOERR;
    default:
        return SQLITE_IOERR;
    }
}

} // namespace

static_assert(BookConnection::NeedsPassword == SQLITE_AUTH);

// Saves what a statement on an encrypted book committed before the statement returns.
class BookConnection::MemorySaver : public StepListener
{
public:
    explicit MemorySaver(const BookConnection &connection) : m_connection(connection) { }
    bool afterStep(QString *errorText, int *errorCode) override
    {
        MemoryBook *book = m_connection.memoryBook();
        if (!book || book->settle())
            return true;
        *errorText = book->lastError().detail;
        *errorCode = engineCodeOf(book->lastError());
        return false;
    }

private:
    const BookConnection &m_connection;
};

BookConnection::BookConnection() : m_saver(std::make_unique<MemorySaver>(*this))
{
    // The statistics sum amounts with the book's own function.
    setSetup(&AmountSum::installIn);
    setFailureHandler([this](const DbFailure &failure) { tell(failure); });
    setStepListener(m_saver.get());
}

BookConnection::~BookConnection()
{
    close();
}

bool BookConnection::open(const QString &file, Access access, Journal journal)
{
    close();
    if (EncryptedBook::isEncryptedFile(file)) {
        reportOpeningError(file, QStringLiteral("这个账本已加密,需要密码才能打开"), NeedsPassword);
        return false;
    }
    return DbConnection::open(file, access, journal);
}

BookFileError BookConnection::openEncrypted(const QString &file, const QString &typed)
{
    close();
    std::unique_ptr<MemoryBook> book;
    BookFileError error = MemoryBook::open(file, typed, &book);
    if (error.ok())
        adopt(std::move(book));
    return error;
}

void BookConnection::adopt(std::unique_ptr<MemoryBook> book)
{
    close();
    m_memory = std::move(book);
    attach(m_memory->db(), m_memory->path());
}

bool BookConnection::isEncrypted() const
{
    return m_memory && m_memory->isEncrypted();
}

void BookConnection::close()
{
    // The memory book's database is let go of first, then the book itself is closed.
    DbConnection::close();
    if (m_memory) {
        // A snapshot that cannot be written now leaves the log, which holds every change.
        m_memory->close();
        m_memory.reset();
    }
}

void BookConnection::tell(const DbFailure &failure) const
{
    const QString message = EngineMessage::describe(failure.code, failure.text, failure.path);
    if (m_damageHandler && meansDamage(failure.code))
        m_damageHandler(failure.path, message);
    else
        ProblemReport::tell(message);
}
