#pragma once

#include "bill/BillReadResult.h"

#include <QString>
#include <QThread>

#include <atomic>

// Reads a bill file on a thread of its own, so that the window stays usable, shows how far the
// reading is and can stop it. The task touches no widget: progress comes as a signal, which the
// window receives on its own thread, and the result is taken once the thread has finished.
class BillReadTask : public QThread
{
    Q_OBJECT
public:
    explicit BillReadTask(const QString &path, QObject *parent = nullptr);
    // Stops a reading still going on and waits for the thread.
    ~BillReadTask() override;

    // Asks the reading to stop at its next piece; finished() follows.
    void cancel() { m_cancelled = true; }
    // After finished().
    BillReadResult takeResult() { return std::move(m_result); }

signals:
    void progressed(int percent);

protected:
    void run() override;

private:
    const QString m_path;
    std::atomic_bool m_cancelled{false};
    BillReadResult m_result;
};
