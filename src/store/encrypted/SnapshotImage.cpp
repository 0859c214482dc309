/*
 * Owns a buffer from SQLite's allocator together with its size; moves transfer both and leave the
 * source empty. Until release() hands the pointer on, the destructor and move assignment zero all
 * m_size bytes and return them with sqlite3_free. Whoever takes the pointer must therefore free it
 * with SQLite's allocator.
 */
#include "SnapshotImage.h"

#include <sodium.h>
#include <sqlite3.h>

#include <utility>

SnapshotImage::~SnapshotImage()
{
    wipeAndFree();
}

SnapshotImage::SnapshotImage(SnapshotImage &&other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0))
{ }

SnapshotImage &SnapshotImage::operator=(SnapshotImage &&other) noexcept
{
    if (this != &other) {
        wipeAndFree();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

SnapshotImage SnapshotImage::allocate(quint64 size)
{
    SnapshotImage image;
    image.m_bytes = static_cast<unsigned char *>(sqlite3_malloc64(size));
    image.m_size = image.m_bytes ? size : 0;
    return image;
}

unsigned char *SnapshotImage::release()
{
    m_size = 0;
    return std::exchange(m_bytes, nullptr);
}

void SnapshotImage::wipeAndFree()
{
    // The book in clear does not outlive its use, not even in freed memory.
    if (!m_bytes)
        return;
    sodium_memzero(m_bytes, size_t(m_size));
    sqlite3_free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}
