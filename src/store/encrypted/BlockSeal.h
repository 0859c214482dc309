#pragma once

#include "store/encrypted/SecretKey.h"

#include <QByteArray>

#include <cstddef>

// Sealing and opening one block with XChaCha20-Poly1305 (libsodium), a random nonce per block:
// the sealed form is nonce | ciphertext | tag. What the block must be bound to (the file's
// identity, its position) goes in as associated data, which is authenticated but not stored.
namespace BlockSeal {

// out receives size + SealOverhead bytes.
void seal(const SecretKey &key, const QByteArray &associated, const unsigned char *plain, std::size_t size,
          unsigned char *out);
// plainOut receives sealedSize - SealOverhead bytes; false (and nothing to trust in plainOut)
// when the block is not what the key sealed with this associated data.
bool open(const SecretKey &key, const QByteArray &associated, const unsigned char *sealed, std::size_t sealedSize,
          unsigned char *plainOut);

} // namespace BlockSeal
