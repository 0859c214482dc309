#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

// How a reader, on whatever thread it runs, reports how far it is and learns that it should stop.
class BillReadControl
{
public:
    using Progress = std::function<void(int percent)>;

    BillReadControl() = default;
    BillReadControl(Progress progress, const std::atomic_bool *cancelled)
        : m_progress(std::move(progress)), m_cancelled(cancelled)
    { }

    bool isCancelled() const { return m_cancelled && m_cancelled->load(); }
    // Reports done of total; only changes of the whole percentage reach the listener.
    void report(qint64 done, qint64 total);

private:
    Progress m_progress;
    const std::atomic_bool *m_cancelled = nullptr;
    int m_lastPercent = -1;
};
