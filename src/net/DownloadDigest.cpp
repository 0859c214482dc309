/*
 * Hashes bytes with SHA-256 into small hexadecimal digits and compares them with an announced
 * value after trimming and lowering it, so case and blanks around it never cause a mismatch.
 */
#include "DownloadDigest.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace DownloadDigest {

QString of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool isDigest(const QString &value)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return sha256.match(value.trimmed()).hasMatch();
}

bool matches(const QByteArray &bytes, const QString &expected)
{
    // isDigest comes first so that an empty or malformed value fails before any hashing.
    return isDigest(expected) && of(bytes) == expected.trimmed().toLower();
}

} // namespace DownloadDigest
