#pragma once

#include <QString>

#include <chrono>

// An advisory lock on a folder, held while the object lives, between running copies of the
// program. Writers of unfinished files in a folder hold it shared; whoever clears such files
// away takes it exclusively, so that it never removes what a running copy is still writing. The
// system lets go of the lock when its holder ends, however it ends.
class DirectoryLock
{
public:
    enum class Mode { Shared, Exclusive };

    // Tries for the lock for up to patience (not at all beyond the first try when it is 0).
    DirectoryLock(const QString &dir, Mode mode, std::chrono::milliseconds patience = std::chrono::milliseconds(0));
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock &) = delete;
    DirectoryLock &operator=(const DirectoryLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};
