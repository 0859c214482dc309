/*
 * Makes whole copies of book files and checks them. copy writes into a ".part" file beside the
 * target, first removing any part and journal left there. writeCheckedCopy either copies an
 * encrypted book's bytes and checks its structure, or opens a plain book through the engine,
 * copies its pages under one read transaction and runs the quick check on the copy. Only a copy
 * that passes is renamed over the target, and then its directory is synced. One deadline is passed
 * down through every step so that each loop can give up between chunks, and every failure removes
 * the part file again.
 */
#include "BookSnapshot.h"

#include "platform/FileLinks.h"
#include "store/encrypted/EncryptedBook.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace BookSnapshot {

namespace {

// How long a copy waits for another program that is in the middle of writing the book.
constexpr int BusyWaitMs = 10000;
// Pages copied at a time, so that a copy with a deadline can give up between them.
constexpr int PagesPerStep = 256;

// An engine connection closed when it goes out of scope.
class Connection
{
public:
    // The busy timeout is set whenever the engine handed back a handle; a failed open can still
    // leave one, which error() then reads and the destructor closes.
    Connection(const QString &path, int flags, int busyWaitMs)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_busy_timeout(m_db, busyWaitMs);
    }
    // sqlite3_close_v2 does nothing on a null handle, so a connection whose open produced none
    // needs no special case here.
    ~Connection() { sqlite3_close_v2(m_db); }
    // Copying is refused so that each handle is closed exactly once.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool ok() const { return m_rc == SQLITE_OK; }
    sqlite3 *db() const { return m_db; }
    // With a handle the connection's own message is given; without one, only the generic text for
    // the open's result code.
    QString error() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_rc));
    }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

// Without a deadline this is the full BusyWaitMs; otherwise it is the time left, clamped to
// 0..BusyWaitMs: 3200 ms left gives 3200, 25000 left gives 10000, and an expired deadline gives 0.
int busyWaitWithin(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? BusyWaitMs : int(std::clamp<qint64>(deadline.remainingTime(), 0, BusyWaitMs));
}

QString tooLate()
{
    return QStringLiteral("没有在时限内完成");
}

bool quickCheck(sqlite3 *db)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) != SQLITE_OK)
        return false;
    bool whole = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        whole = text && qstrcmp(text, "ok") == 0 && sqlite3_step(statement) == SQLITE_DONE;
    }
    sqlite3_finalize(statement);
    return whole;
}

// Copies every page of the book while holding its read lock from the first page to the last,
// so that a program writing the book meanwhile cannot tear the copy; a writer that holds the
// book is waited for, up to BusyWaitMs or the deadline.
bool copyPages(sqlite3 *source, sqlite3 *target, const QDeadlineTimer &deadline, QString *error)
{
    // BEGIN alone takes no lock; reading sqlite_master takes the shared lock at once, so the whole
    // backup sees one state of the book. On failure the rollback ends any transaction that BEGIN
    // did open.
    if (sqlite3_exec(source, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(source));
        sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        *error = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    int rc = SQLITE_OK;
    bool late = false;
    // Each step copies up to PagesPerStep pages: SQLITE_OK means pages remain, SQLITE_DONE means
    // all are copied, and anything else ends the copy. The deadline is checked only between steps.
    while ((rc = sqlite3_backup_step(backup, PagesPerStep)) == SQLITE_OK) {
        if (deadline.hasExpired()) {
            late = true;
            break;
        }
    }
    // The backup is finished before the rollback releases the source's read lock.
    sqlite3_backup_finish(backup);
    sqlite3_exec(source, "ROLLBACK", nullptr, nullptr, nullptr);
    if (late) {
        *error = tooLate();
        return false;
    }
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    // backup_finish leaves its outcome in the target connection's error code, so a failure that
    // the steps did not report shows up here.
    if (sqlite3_errcode(target) != SQLITE_OK && sqlite3_errcode(target) != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(target));
        return false;
    }
    return true;
}

// Lets a long check of the copy give up once the deadline has passed.
int stopWhenLate(void *deadline)
{
    // A nonzero return makes the engine interrupt the running statement, so quickCheck sees a
    // failed step.
    return static_cast<const QDeadlineTimer *>(deadline)->hasExpired() ? 1 : 0;
}

// Failures are ignored: a file that is not there is no problem here.
void removeWithJournal(const QByteArray &path)
{
    ::unlink(path.constData());
    ::unlink((path + "-journal").constData());
}

// Loops over short writes and EINTR until all size bytes are written; returns 0, or the errno of
// the first other failure.
int writeAllBytes(int fd, const char *bytes, ssize_t size)
{
    for (ssize_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, bytes + done, size_t(size - done));
        if (put < 0 && errno != EINTR)
            return errno;
        if (put > 0)
            done += put;
    }
    return 0;
}

// Copies the bytes of an encrypted book and syncs them; false with the reason.
bool copyBytes(const QString &bookPath, const QString &partPath, const QDeadlineTimer &deadline, QString *error)
{
    // The part is opened only when the book opened, so the errno taken next belongs to whichever
    // open failed; the part is created with mode 0600.
    const int in = ::open(QFile::encodeName(bookPath).constData(), O_RDONLY | O_CLOEXEC);
    const int out = in < 0
        ? -1
        : ::open(QFile::encodeName(partPath).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int failure = in < 0 || out < 0 ? errno : 0;
    bool late = false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (failure == 0) {
        if (deadline.hasExpired()) {
            late = true;
            break;
        }
        const ssize_t got = ::read(in, buffer.data(), size_t(buffer.size()));
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is the end of the file and ends the loop with no failure; a negative result
        // keeps its errno.
        if (got <= 0) {
            failure = got < 0 ? errno : 0;
            break;
        }
        failure = writeAllBytes(out, buffer.constData(), got);
    }
    // The part is synced only when every byte arrived in time, so that the rename made by copy
    // follows data already on disk.
    if (failure == 0 && !late && ::fsync(out) != 0)
        failure = errno;
    if (out >= 0)
        ::close(out);
    if (in >= 0)
        ::close(in);
    if (late)
        *error = tooLate();
    else if (failure != 0)
        *error = QString::fromLocal8Bit(std::strerror(failure));
    return !late && failure == 0;
}

bool writeCheckedEncryptedCopy(const QString &bookPath, const QString &partPath, const QDeadlineTimer &deadline,
                               QString *error)
{
    if (!copyBytes(bookPath, partPath, deadline, error))
        return false;
    // The part, not the book, is checked, so what gets renamed is exactly what passed.
    const BookFileError check = EncryptedBook::checkStructure(partPath);
    if (!check.ok())
        *error = QStringLiteral("备份副本检查未通过") + (check.detail.isEmpty() ? QString() : u' ' + check.detail);
    return check.ok();
}

bool writeCheckedCopy(const QString &bookPath, const QString &partPath, const QDeadlineTimer &deadline, QString *error)
{
    if (EncryptedBook::isEncryptedFile(bookPath))
        return writeCheckedEncryptedCopy(bookPath, partPath, deadline, error);
    // Opened for writing when allowed, so that a journal left by a crashed writer is rolled back
    // rather than copied as if it were not there.
    Connection source(bookPath, SQLITE_OPEN_READWRITE, busyWaitWithin(deadline));
    if (!source.ok()) {
        *error = source.error();
        return false;
    }
    Connection target(partPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyWaitWithin(deadline));
    if (!target.ok()) {
        *error = target.error();
        return false;
    }
    // Asks the engine to sync the part fully as the backup writes its pages.
    sqlite3_exec(target.db(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (!copyPages(source.db(), target.db(), deadline, error))
        return false;
    // The handler runs every 1000 engine instructions and reads the deadline through this pointer,
    // which stays valid because the target connection is closed before this function returns.
    if (!deadline.isForever())
        sqlite3_progress_handler(target.db(), 1000, stopWhenLate, const_cast<QDeadlineTimer *>(&deadline));
    if (!quickCheck(target.db())) {
        *error = deadline.hasExpired() ? tooLate() : QStringLiteral("备份副本检查未通过");
        return false;
    }
    return true;
}

} // namespace

bool copy(const QString &bookPath, const QString &target, QString *errorText, QDeadlineTimer deadline)
{
    QString error;
    const QString partPath = target + QStringLiteral(".part");
    const QByteArray part = QFile::encodeName(partPath);
    // Any part and journal left by an earlier failed copy are removed, so the copy starts with no
    // file at the part path.
    removeWithJournal(part);
    bool done = writeCheckedCopy(bookPath, partPath, deadline, &error);
    // std::rename replaces an existing target in one step, so a reader sees either the old file or
    // the whole checked copy.
    if (done && std::rename(part.constData(), QFile::encodeName(target).constData()) != 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        done = false;
    }
    if (!done) {
        // On every failure the part and its journal are removed; the target itself has not been
        // touched.
        removeWithJournal(part);
        if (errorText)
            *errorText = error;
        return false;
    }
    // Syncing the directory keeps the rename once it has returned.
    FileLinks::syncDirectoryOf(target);
    return true;
}

// A missing path or a directory fails before the engine could open anything; a plain book is
// opened read-only for the check.
bool passesQuickCheck(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    if (EncryptedBook::isEncryptedFile(path))
        return EncryptedBook::checkStructure(path).ok();
    Connection book(path, SQLITE_OPEN_READONLY, BusyWaitMs);
    return book.ok() && quickCheck(book.db());
}

} // namespace BookSnapshot
