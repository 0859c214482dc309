#include "SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t currentUmask()
{
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// A replaced file keeps its permissions; a new one gets the usual ones.
mode_t modeFor(const QByteArray &target)
{
    struct stat info {};
    if (stat(target.constData(), &info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~currentUmask();
}

void syncDirectoryOf(const QByteArray &path)
{
    const QByteArray dir = QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

SafeFileWriter::SafeFileWriter(QString target, Sync sync)
    : m_target(std::move(target))
    , m_sync(sync)
{
}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::open()
{
    cancel();
    m_failed = false;
    m_diskFull = false;
    m_error.clear();
    const QByteArray target = QFile::encodeName(m_target);
    // A file the user made read-only stays as it is, as it would for a write in place.
    if (::access(target.constData(), F_OK) == 0 && ::access(target.constData(), W_OK) != 0)
        return fail(errno);
    QByteArray pattern = target + ".XXXXXX";
    m_fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_fd < 0)
        return fail(errno);
    m_tempName = pattern;
    if (::fchmod(m_fd, modeFor(target)) != 0)
        return fail(errno);
    return true;
}

bool SafeFileWriter::write(const QByteArray &bytes)
{
    if (m_failed || m_fd < 0)
        return false;
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        data += written;
        left -= written;
    }
    return true;
}

bool SafeFileWriter::commit()
{
    if (m_failed || m_fd < 0)
        return false;
    if (m_sync == Sync::ToDisk && ::fsync(m_fd) != 0)
        return fail(errno);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);
    const QByteArray target = QFile::encodeName(m_target);
    if (::rename(m_tempName.constData(), target.constData()) != 0)
        return fail(errno);
    m_tempName.clear();
    if (m_sync == Sync::ToDisk)
        syncDirectoryOf(target);
    return true;
}

void SafeFileWriter::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempName.isEmpty()) {
        ::unlink(m_tempName.constData());
        m_tempName.clear();
    }
}

bool SafeFileWriter::fail(int error)
{
    if (!m_failed) {
        m_failed = true;
        m_errorNumber = error;
        m_diskFull = error == ENOSPC || error == EFBIG || error == EDQUOT;
        m_error = QString::fromLocal8Bit(std::strerror(error));
    }
    cancel();
    return false;
}

QString SafeFileWriter::userMessage(const QString &what) const
{
    QString reason;
    if (m_diskFull)
        reason = QStringLiteral("磁盘已满,");
    else if (m_errorNumber == EACCES || m_errorNumber == EPERM || m_errorNumber == EROFS)
        reason = QStringLiteral("文件不允许写入,");
    return reason + what + QStringLiteral("没有保存: ") + m_target + QStringLiteral("\n\n") + m_error;
}

bool SafeFileWriter::writeFile(const QString &target, const QByteArray &content, Sync sync, QString *userMessage,
                               const QString &what)
{
    SafeFileWriter writer(target, sync);
    const bool ok = writer.open() && writer.write(content) && writer.commit();
    if (!ok && userMessage)
        *userMessage = writer.userMessage(what);
    return ok;
}
