/*
 * Gives a file a second name by a hard link, or by a copy that reaches the disk where linking
 * cannot work. Also flushes a folder's list of names to disk.
 */
#include "FileLinks.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace FileLinks {

namespace {

int writeAll(int fd, const char *bytes, ssize_t size)
{
    // Writes until every byte is out, retrying after EINTR; returns 0 or the failing errno.
    for (ssize_t done = 0; done < size;) {
        const ssize_t put = ::write(fd, bytes + done, size_t(size - done));
        if (put < 0 && errno != EINTR)
            return errno;
        if (put > 0)
            done += put;
    }
    return 0;
}

// Copies a file to a name that must not exist yet, and makes the copy reach the disk.
int copyToNewFile(const QByteArray &from, const QByteArray &to)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    struct stat info
    { };
    if (::fstat(in, &info) != 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    // O_EXCL makes a taken name fail with EEXIST, as link() would. The copy gets the source's
    // permission bits.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 0777);
    if (out < 0) {
        const int error = errno;
        ::close(in);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // A read of 0 is the end of the file and ends the copy without error.
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        error = writeAll(out, buffer, got);
        if (error)
            break;
    }
    if (!error && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && !error)
        error = errno;
    ::close(in);
    // A half-written copy is removed so the name is free again.
    if (error)
        ::unlink(to.constData());
    return error;
}

} // namespace

int addName(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::link(source.constData(), target.constData()) == 0)
        return 0;
    const int error = errno;
    // These errors mean no hard link can be made here (unsupported, too many links, another file
    // system), so a copy stands in.
    if (error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK || error == EXDEV)
        return copyToNewFile(source, target);
    return error;
}

void syncDirectoryOf(const QString &path)
{
    // Errors are ignored: a folder that cannot be opened is simply not flushed.
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace FileLinks
