/*
 * Holds one reporter behind a mutex; tell copies it under the lock and calls it outside, so a
 * reporter may call setReporter itself without deadlock.
 */
#include "ProblemReport.h"

#include <QMutex>

namespace ProblemReport {

namespace {
QMutex reporterMutex;
Reporter current;
} // namespace

void setReporter(Reporter reporter)
{
    QMutexLocker lock(&reporterMutex);
    current = std::move(reporter);
}

void tell(const QString &message)
{
    Reporter reporter;
    {
        QMutexLocker lock(&reporterMutex);
        reporter = current;
    }
    if (reporter)
        reporter(message);
}

} // namespace ProblemReport
