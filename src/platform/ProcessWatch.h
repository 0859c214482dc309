#pragma once

#include <QtGlobal>

#include <chrono>

// Watching another process of this machine by its process number.
namespace ProcessWatch {

// True when no process of that number runs any more. A process that has ended but not yet
// been collected by its parent counts as ended.
bool hasEnded(qint64 pid);

// Waits until the process has ended or the time is up; true when it ended.
bool waitForEnd(qint64 pid, std::chrono::milliseconds timeout);

} // namespace ProcessWatch
