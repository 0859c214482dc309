#pragma once

#include "store/encrypted/SecretKey.h"

#include <QByteArray>
#include <QString>

// How the key that unlocks a book is derived from its access password: Argon2id (libsodium's
// crypto_pwhash) with a salt and cost of its own. The cost is stored in the book file, so that a
// later version can raise it for new passwords and still open the books of today.
struct PasswordKdf
{
    static constexpr quint8 Argon2id13 = 2; // libsodium's crypto_pwhash_ALG_ARGON2ID13
    static constexpr int SaltSize = 16;
    // Today's cost: about a third of a second on a household computer of 2024.
    static constexpr quint64 DefaultOpsLimit = 2;
    static constexpr quint64 DefaultMemLimit = quint64(256) << 20;
    // What a file may ask for at most: beyond this it is damaged (or hostile), not a book.
    static constexpr quint64 MaxOpsLimit = 32;
    static constexpr quint64 MaxMemLimit = quint64(2) << 30;

    quint8 algorithm = Argon2id13;
    quint64 opsLimit = DefaultOpsLimit;
    quint64 memLimit = DefaultMemLimit;
    QByteArray salt;

    // Today's cost with a fresh random salt.
    static PasswordKdf fresh();
    // Whether this program can derive with these values (the algorithm known, the cost sane).
    bool isUsable() const;
    // The key of the password as the program compares passwords: without regard to letter case.
    // Invalid when the system lacks the memory the cost asks for.
    SecretKey derive(const QString &password) const;

    // Tests derive thousands of keys: they ask for the smallest cost libsodium allows.
    static void useLowestCostForTests();
};
