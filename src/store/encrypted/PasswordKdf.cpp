/*
 * Holds the Argon2id parameters for a password: fresh() gives a random salt with the current cost,
 * and derive() turns the lowercased password into a SecretKey. An empty key means the parameters
 * were unusable or the hash failed.
 */
#include "PasswordKdf.h"

#include "store/encrypted/Sodium.h"

#include <sodium.h>

namespace {

// The cost given to new derivations; useLowestCostForTests() lowers it for the whole process.
quint64 freshOpsLimit = PasswordKdf::DefaultOpsLimit;
quint64 freshMemLimit = PasswordKdf::DefaultMemLimit;

} // namespace

PasswordKdf PasswordKdf::fresh()
{
    PasswordKdf kdf;
    kdf.opsLimit = freshOpsLimit;
    kdf.memLimit = freshMemLimit;
    kdf.salt = QByteArray(SaltSize, Qt::Uninitialized);
    if (Sodium::ready())
        randombytes_buf(kdf.salt.data(), size_t(kdf.salt.size()));
    return kdf;
}

bool PasswordKdf::isUsable() const
{
    return algorithm == Argon2id13 && salt.size() == SaltSize && opsLimit >= crypto_pwhash_OPSLIMIT_MIN
        && opsLimit <= MaxOpsLimit && memLimit >= crypto_pwhash_MEMLIMIT_MIN && memLimit <= MaxMemLimit;
}

SecretKey PasswordKdf::derive(const QString &password) const
{
    // Limits above MaxOpsLimit or MaxMemLimit are refused here, before the hash asks for any
    // memory.
    if (!isUsable())
        return SecretKey();
    SecretKey key = SecretKey::allocate();
    if (!key.isValid())
        return key;
    // Compared as the access check compares it: in small letters.
    QByteArray typed = password.toLower().toUtf8();
    const int rc = crypto_pwhash(key.data(), SecretKey::Size, typed.constData(), quint64(typed.size()),
                                 reinterpret_cast<const unsigned char *>(salt.constData()), opsLimit, size_t(memLimit),
                                 crypto_pwhash_ALG_ARGON2ID13);
    // The UTF-8 copy of the password is wiped before either return path.
    sodium_memzero(typed.data(), size_t(typed.size()));
    if (rc != 0)
        return SecretKey();
    return key;
}

void PasswordKdf::useLowestCostForTests()
{
    freshOpsLimit = crypto_pwhash_OPSLIMIT_MIN;
    freshMemLimit = crypto_pwhash_MEMLIMIT_MIN;
}
