/*
 * Opens and creates book files under an exclusive, non-blocking flock and hands the descriptor to
 * a LockedBookFile, which closes it on destruction or reassignment. open() retries when the name
 * is replaced between open and lock, which it detects by comparing device and inode numbers.
 * create() locks before it empties the file and then copies the permissions.
 */
#include "LockedBookFile.h"

#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

// True only when the descriptor and the path lead to the same device and inode; if either stat
// fails, for example because the name is gone, they count as different.
bool sameFile(int fd, const QByteArray &path)
{
    struct stat held
    { };
    struct stat named
    { };
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino;
}

} // namespace

LockedBookFile::~LockedBookFile()
{
    close();
}

// The moved-from object is left at -1, so its destructor closes nothing.
LockedBookFile::LockedBookFile(LockedBookFile &&other) noexcept : m_fd(std::exchange(other.m_fd, -1))
{ }

LockedBookFile &LockedBookFile::operator=(LockedBookFile &&other) noexcept
{
    if (this != &other) {
        close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

void LockedBookFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

BookFileError LockedBookFile::open(const QString &path, LockedBookFile *out)
{
    const QByteArray name = QFile::encodeName(path);
    // The holder may put a new copy in place between our open and our lock: then the lock is on
    // a file that is no longer the book, and the name is tried again.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return BookFileError::fromSystem(BookFileError::Kind::ReadFailed, errno);
        // With LOCK_NB a lock that is already held fails at once with EWOULDBLOCK, which is
        // reported as InUse instead of waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return BookFileError::of(BookFileError::Kind::InUse);
            return BookFileError::fromSystem(BookFileError::Kind::ReadFailed, error);
        }
        if (sameFile(fd, name)) {
            *out = LockedBookFile(fd);
            return {};
        }
        ::close(fd);
    }
    // After ten replacements in a row the name is reported as in use.
    return BookFileError::of(BookFileError::Kind::InUse);
}

BookFileError LockedBookFile::create(const QString &path, const QString &likeFile, LockedBookFile *out)
{
    struct stat like
    { };
    // Only the permission bits are copied (for example 0640), or 0600 when likeFile cannot be
    // stat'ed; open applies the mode only when it creates the file, so fchmod below sets it for an
    // existing file too.
    const mode_t mode = ::stat(QFile::encodeName(likeFile).constData(), &like) == 0 ? (like.st_mode & 0777) : 0600;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0)
        return BookFileError::fromSystem(BookFileError::Kind::WriteFailed, errno);
    // Locked before it is emptied: a copy that another program is still writing is left to it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? BookFileError::of(BookFileError::Kind::InUse)
                                    : BookFileError::fromSystem(BookFileError::Kind::WriteFailed, error);
    }
    if (::ftruncate(fd, 0) != 0 || ::fchmod(fd, mode) != 0) {
        const int error = errno;
        ::close(fd);
        return BookFileError::fromSystem(BookFileError::Kind::WriteFailed, error);
    }
    *out = LockedBookFile(fd);
    return {};
}
