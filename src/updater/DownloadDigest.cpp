/*
 * Computes the lowercase hexadecimal SHA-256 of a byte array and compares it with an expected
 * digest, which must be exactly 64 hex digits after trimming, in either case.
 */
#include "DownloadDigest.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace DownloadDigest {

QString of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool matches(const QByteArray &bytes, const QString &expected)
{
    static const QRegularExpression sha256(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const QString value = expected.trimmed();
    if (!sha256.match(value).hasMatch())
        return false;
    return of(bytes) == value.toLower();
}

} // namespace DownloadDigest
