#pragma once

#include <cstddef>

// A 32-byte key in memory that libsodium guards: kept out of swap where the system allows,
// fenced by guard pages, and wiped when the key goes. Keys are moved, never copied.
class SecretKey
{
public:
    static constexpr std::size_t Size = 32;

    SecretKey() = default; // no key
    ~SecretKey();
    SecretKey(SecretKey &&other) noexcept;
    SecretKey &operator=(SecretKey &&other) noexcept;
    SecretKey(const SecretKey &) = delete;
    SecretKey &operator=(const SecretKey &) = delete;

    // Room for a key, filled by the caller; invalid when memory ran out.
    static SecretKey allocate();
    // A fresh key from the system's random source.
    static SecretKey random();
    SecretKey copy() const;

    bool isValid() const { return m_bytes != nullptr; }
    unsigned char *data() { return m_bytes; }
    const unsigned char *data() const { return m_bytes; }

private:
    explicit SecretKey(unsigned char *bytes) : m_bytes(bytes) { }
    unsigned char *m_bytes = nullptr;
};
