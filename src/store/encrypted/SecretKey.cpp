/*
 * Each SecretKey owns at most one buffer from sodium_malloc. Moves hand the pointer over and leave
 * the source empty, so exactly one owner frees it. allocate returns an empty key when libsodium is
 * not ready or the allocation fails, and random and copy pass that emptiness on.
 */
#include "SecretKey.h"

#include "store/encrypted/Sodium.h"

#include <sodium.h>

#include <algorithm>
#include <utility>

SecretKey::~SecretKey()
{
    // sodium_free wipes the bytes before it gives the memory back.
    if (m_bytes)
        sodium_free(m_bytes);
}

SecretKey::SecretKey(SecretKey &&other) noexcept : m_bytes(std::exchange(other.m_bytes, nullptr))
{ }

SecretKey &SecretKey::operator=(SecretKey &&other) noexcept
{
    if (this != &other) {
        if (m_bytes)
            sodium_free(m_bytes);
        m_bytes = std::exchange(other.m_bytes, nullptr);
    }
    return *this;
}

SecretKey SecretKey::allocate()
{
    if (!Sodium::ready())
        return SecretKey();
    return SecretKey(static_cast<unsigned char *>(sodium_malloc(Size)));
}

SecretKey SecretKey::random()
{
    SecretKey key = allocate();
    if (key.isValid())
        randombytes_buf(key.data(), Size);
    return key;
}

SecretKey SecretKey::copy() const
{
    if (!isValid())
        return SecretKey();
    SecretKey twin = allocate();
    if (twin.isValid())
        std::copy(m_bytes, m_bytes + Size, twin.m_bytes);
    return twin;
}
