/*
 * Wraps libsodium's XChaCha20-Poly1305 so that a sealed block is laid out as nonce, ciphertext,
 * tag, all in one buffer. The associated data is authenticated but not written out, so opening
 * needs the same binding that sealing used.
 */
#include "BlockSeal.h"

#include "store/encrypted/EncryptedBookFormat.h"

#include <sodium.h>

namespace BlockSeal {

using EncryptedBookFormat::NonceSize;
using EncryptedBookFormat::SealOverhead;

void seal(const SecretKey &key, const QByteArray &associated, const unsigned char *plain, std::size_t size,
          unsigned char *out)
{
    // 192-bit random nonces: no counter to keep, no fear of repeating one.
    randombytes_buf(out, NonceSize);
    // The ciphertext and tag are written right after the nonce in out, and that same nonce is
    // passed in from the start of out.
    crypto_aead_xchacha20poly1305_ietf_encrypt(out + NonceSize, nullptr, plain, size,
                                               reinterpret_cast<const unsigned char *>(associated.constData()),
                                               quint64(associated.size()), nullptr, out, key.data());
}

bool open(const SecretKey &key, const QByteArray &associated, const unsigned char *sealed, std::size_t sealedSize,
          unsigned char *plainOut)
{
    // A buffer shorter than the nonce plus the tag cannot be a sealed block, and subtracting would
    // underflow.
    if (sealedSize < std::size_t(SealOverhead))
        return false;
    // Decryption reads the nonce from the front and authenticates everything after it. Any other
    // result than zero means a wrong key, changed bytes or a different binding.
    return crypto_aead_xchacha20poly1305_ietf_decrypt(plainOut, nullptr, nullptr, sealed + NonceSize,
                                                      sealedSize - NonceSize,
                                                      reinterpret_cast<const unsigned char *>(associated.constData()),
                                                      quint64(associated.size()), sealed, key.data())
        == 0;
}

} // namespace BlockSeal
