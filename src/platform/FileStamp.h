#pragma once

#include <QString>

// What tells whether a file changed since it was last read: its identity, size and modification
// time to the nanosecond. A file replaced by a new copy has a new identity.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileStamp of(const QString &path);
    bool operator==(const FileStamp &other) const = default;
};
