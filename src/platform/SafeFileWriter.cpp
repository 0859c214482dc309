#include "SafeFileWriter.h"

#include "platform/FileLinks.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The umask can only be read by setting it, which would touch every thread's new files; it is
// read once, while the program is still starting on one thread.
const mode_t processUmask = [] {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}();

// A replaced file keeps its permissions; a new one gets the usual ones.
mode_t modeFor(const QByteArray &target)
{
    struct stat info
    { };
    if (stat(target.constData(), &info) == 0)
        return info.st_mode & 07777;
    return 0666 & ~processUmask;
}

// A link (a settings file kept in a synced folder, say) stays a link: the file it points to is
// the one replaced.
QString resolvedTarget(const QString &target)
{
    QString path = target;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(path);
        if (!info.isSymLink())
            break;
        path = info.symLinkTarget();
    }
    return path;
}

} // namespace

SafeFileWriter::SafeFileWriter(QString target, Sync sync) : m_target(std::move(target)), m_sync(sync)
{ }

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::open()
{
    cancel();
    m_failed = false;
    m_error.clear();
    m_writtenPath = resolvedTarget(m_target);
    const QByteArray target = QFile::encodeName(m_writtenPath);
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
    if (::rename(m_tempName.constData(), QFile::encodeName(m_writtenPath).constData()) != 0)
        return fail(errno);
    m_tempName.clear();
    if (m_sync == Sync::ToDisk)
        FileLinks::syncDirectoryOf(m_writtenPath);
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

        m_error = QString::fromLocal8Bit(std::strerror(error));
    }
    cancel();
    return false;
}

QString SafeFileWriter::userMessage(const QString &what) const
{
    QString reason;
    if (m_errorNumber == ENOSPC || m_errorNumber == EFBIG || m_errorNumber == EDQUOT)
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
