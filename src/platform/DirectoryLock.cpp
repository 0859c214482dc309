#include "DirectoryLock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DirectoryLock::DirectoryLock(const QString &dir, Mode mode, std::chrono::milliseconds patience)
{
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    QElapsedTimer waited;
    waited.start();
    // Polled rather than waited for in the system, so that no holder can keep us beyond patience.
    while (::flock(fd, operation) != 0) {
        if (waited.elapsed() >= patience.count()) {
            ::close(fd);
            return;
        }
        QThread::msleep(10);
    }
    m_fd = fd;
}

DirectoryLock::~DirectoryLock()
{
    // Closing the folder lets go of the lock.
    if (m_fd >= 0)
        ::close(m_fd);
}
