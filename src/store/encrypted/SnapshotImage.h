#pragma once

#include <QtGlobal>

// A database image in memory that SQLite can take over (sqlite3_deserialize frees it when the
// database closes): the decrypted snapshot of an encrypted book, never written to disk as is.
class SnapshotImage
{
public:
    SnapshotImage() = default;
    ~SnapshotImage();
    SnapshotImage(SnapshotImage &&other) noexcept;
    SnapshotImage &operator=(SnapshotImage &&other) noexcept;
    SnapshotImage(const SnapshotImage &) = delete;
    SnapshotImage &operator=(const SnapshotImage &) = delete;

    // Memory from SQLite's allocator; invalid when there is not enough.
    static SnapshotImage allocate(quint64 size);

    bool isValid() const { return m_bytes != nullptr; }
    unsigned char *data() const { return m_bytes; }
    quint64 size() const { return m_size; }
    // Hands the memory over (to SQLite); nothing is freed here afterwards.
    unsigned char *release();

private:
    void wipeAndFree();

    unsigned char *m_bytes = nullptr;
    quint64 m_size = 0;
};
