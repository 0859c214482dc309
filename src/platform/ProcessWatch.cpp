#include "ProcessWatch.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <signal.h>

#include <cerrno>

namespace ProcessWatch {

namespace {

// The state letter of /proc/<pid>/stat; it follows the command name, which is in parentheses
// and may itself contain blanks and parentheses.
char stateOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0 || close + 2 >= line.size())
        return 0;
    return line.at(close + 2);
}

} // namespace

bool hasEnded(qint64 pid)
{
    if (pid <= 0)
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    return stateOf(pid) == 'Z';
}

bool waitForEnd(qint64 pid, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!hasEnded(pid)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

} // namespace ProcessWatch
