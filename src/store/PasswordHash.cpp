/*
 * Makes and checks the stored form of passwords. hash draws a fresh salt and derives a key from
 * the lowercased password. matches splits a stored value back into salt and key and derives again
 * from the typed text; for a value without the prefix, it compares clear text, ignoring case.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace PasswordHash {

namespace {

const QString Prefix = QStringLiteral("$k1$");
constexpr int Iterations = 60000;
constexpr int SaltBytes = 8;
// 8 salt bytes give 11 base64url characters and 24 key bytes give 32, so 4 + 11 + 1 + 32 = 48
// characters in all.
constexpr int KeyBytes = 24;
constexpr auto Encoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray derive(const QString &password, const QByteArray &salt)
{
    // Lowercasing before deriving is what makes the hash ignore letter case: "Abc" and "abc" give
    // the same key for the same salt.
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toLower().toUtf8(), salt, Iterations,
                                              KeyBytes);
}

QString format(const QByteArray &salt, const QByteArray &key)
{
    return Prefix + QString::fromLatin1(salt.toBase64(Encoding)) + u'$' + QString::fromLatin1(key.toBase64(Encoding));
}

// Compares without stopping at the first difference.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QString hash(const QString &password)
{
    QByteArray salt(SaltBytes, Qt::Uninitialized);
    // The salt is filled as 32-bit words, SaltBytes / 4 = 2 of them, so SaltBytes must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), SaltBytes / 4);
    return format(salt, derive(password, salt));
}

bool isHash(const QString &stored)
{
    return stored.startsWith(Prefix);
}

bool matches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return false;
    if (!isHash(stored))
        return stored.compare(typed, Qt::CaseInsensitive) == 0;

    const QStringList parts = stored.mid(Prefix.size()).split(u'$');
    if (parts.size() != 2)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts.at(0).toLatin1(), Encoding);
    const auto key = QByteArray::fromBase64Encoding(parts.at(1).toLatin1(), Encoding);
    // A salt or key that is not valid base64url matches nothing.
    if (!salt || !key)
        return false;
    return sameBytes(derive(typed, *salt), *key);
}

} // namespace PasswordHash
