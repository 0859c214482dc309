/*
 * Turns 16 random bytes into a typed key and back. text() puts the 128 random bits and the 22
 * check bits end to end, most significant bit first, and cuts the 150 bits into 30 five-bit
 * symbols. parse() maps each typed symbol back to five bits and splits them at the same place. It
 * accepts the key only when the check bits equal checkOf of the rebuilt random part. wrappingKey()
 * hashes the random part, keyed by a book's salt, into a guarded SecretKey.
 */
#include "RecoveryKey.h"

#include "store/encrypted/Sodium.h"

#include <QList>

#include <sodium.h>

#include <array>

namespace {

// The 32 symbols, indexed by their 5-bit value; symbolValue searches this array to read a
// character back.
constexpr char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int Symbols = RecoveryKey::Groups * RecoveryKey::GroupLength; // 30 symbols of 5 bits
constexpr int CheckBits = Symbols * 5 - RecoveryKey::RandomSize * 8; // 22
// The two contexts keep the check hash and the wrapping hash apart, although both hash the same
// random part.
constexpr char CheckContext[] = "kelvor-ledger recovery key check";
constexpr char WrapContext[] = "kelvor-ledger recovery key wrap";

// The 22 check bits of the random part, as the top bits of a 32-bit number.
quint32 checkOf(const QByteArray &random)
{
    std::array<unsigned char, 32> digest{};
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, digest.size());
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(CheckContext), sizeof CheckContext - 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(random.constData()),
                              size_t(random.size()));
    crypto_generichash_final(&state, digest.data(), digest.size());
    const quint32 top = quint32(digest[0]) << 24 | quint32(digest[1]) << 16 | quint32(digest[2]) << 8 | digest[3];
    // Clears the low 32 - 22 = 10 bits: digest bytes 12 34 56 78 (hex) give 0x12345678 &
    // 0xFFFFFC00 = 0x12345400. parse() also fills only bits 31 down to 10, so the two values
    // compare equal.
    return top & ~((quint32(1) << (32 - CheckBits)) - 1);
}

// The bit at position index of the random part followed by the check bits.
bool bitAt(const QByteArray &random, quint32 check, int index)
{
    if (index < RecoveryKey::RandomSize * 8)
        return (static_cast<unsigned char>(random.at(index / 8)) >> (7 - index % 8)) & 1;
    return (check >> (31 - (index - RecoveryKey::RandomSize * 8))) & 1;
}

int symbolValue(QChar typed)
{
    const QChar c = typed.toUpper();
    if (c == u'O')
        return 0;
    if (c == u'I' || c == u'L')
        return 1;
    for (int value = 0; value < 32; ++value) {
        if (c == QLatin1Char(Alphabet[value]))
            return value;
    }
    return -1;
}

} // namespace

RecoveryKey RecoveryKey::generate()
{
    QByteArray random(RandomSize, Qt::Uninitialized);
    if (Sodium::ready())
        randombytes_buf(random.data(), size_t(random.size()));
    return RecoveryKey(random);
}

std::optional<RecoveryKey> RecoveryKey::parse(const QString &typed)
{
    QList<int> values;
    for (const QChar c : typed) {
        if (c.isSpace() || c == u'-')
            continue;
        const int value = symbolValue(c);
        // A 31st symbol fails here at once, not after the loop.
        if (value < 0 || values.size() == Symbols)
            return std::nullopt;
        values.append(value);
    }
    if (values.size() != Symbols || !Sodium::ready())
        return std::nullopt;
    QByteArray random(RandomSize, '\0');
    quint32 check = 0;
    for (int index = 0; index < Symbols * 5; ++index) {
        // Bit index of the 150 comes from symbol index/5, and each symbol's bits are taken from
        // the top. For example, index 7 is bit 2 of symbol 1.
        const bool bit = (values.at(index / 5) >> (4 - index % 5)) & 1;
        if (index < RandomSize * 8)
            random[index / 8] = char(static_cast<unsigned char>(random.at(index / 8)) | (int(bit) << (7 - index % 8)));
        else
            check |= quint32(bit) << (31 - (index - RandomSize * 8));
    }
    if (check != checkOf(random))
        return std::nullopt;
    return RecoveryKey(random);
}

QString RecoveryKey::text() const
{
    const quint32 check = checkOf(m_random);
    QString text;
    for (int symbol = 0; symbol < Symbols; ++symbol) {
        if (symbol > 0 && symbol % GroupLength == 0)
            text += u'-';
        int value = 0;
        for (int bit = 0; bit < 5; ++bit)
            value = value << 1 | int(bitAt(m_random, check, symbol * 5 + bit));
        text += QLatin1Char(Alphabet[value]);
    }
    return text;
}

SecretKey RecoveryKey::wrappingKey(const QByteArray &salt) const
{
    // The random part is a key already; a keyed hash binds it to the book's salt.
    SecretKey key = SecretKey::allocate();
    if (!key.isValid() || salt.size() < int(crypto_generichash_KEYBYTES_MIN))
        return SecretKey();
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char *>(salt.constData()), size_t(salt.size()),
                            SecretKey::Size);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(WrapContext), sizeof WrapContext - 1);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(m_random.constData()),
                              size_t(m_random.size()));
    crypto_generichash_final(&state, key.data(), SecretKey::Size);
    // The hash state held the random part, so it is wiped before the function returns.
    sodium_memzero(&state, sizeof state);
    return key;
}
