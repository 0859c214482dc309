#pragma once

#include "store/encrypted/BookFileError.h"

#include <QString>

// An encrypted book file held open for one program: an exclusive lock (flock) on it says to
// every other program that it is in use. The lock goes with the file's identity, so a new copy
// is locked before it is renamed into the book's place, and whoever locks the name checks that
// it still names the file it locked. The system lets go of the lock when its holder ends,
// however it ends.
class LockedBookFile
{
public:
    LockedBookFile() = default;
    ~LockedBookFile();
    LockedBookFile(LockedBookFile &&other) noexcept;
    LockedBookFile &operator=(LockedBookFile &&other) noexcept;
    LockedBookFile(const LockedBookFile &) = delete;
    LockedBookFile &operator=(const LockedBookFile &) = delete;

    // Opens an existing book for reading and writing, locked; InUse when another program has it.
    static BookFileError open(const QString &path, LockedBookFile *out);
    // Creates the file, or empties the one there, locked: the name a new copy is written under.
    // It gets the permissions of likeFile when that exists.
    static BookFileError create(const QString &path, const QString &likeFile, LockedBookFile *out);

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    void close();

private:
    explicit LockedBookFile(int fd) : m_fd(fd) { }
    int m_fd = -1;
};
