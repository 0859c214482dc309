#pragma once

#include <QByteArray>
#include <QString>

// The SHA-256 check of a download against the value the version file announced.
namespace DownloadDigest {

// The SHA-256 of the bytes in small hexadecimal digits.
QString of(const QByteArray &bytes);

// True when the value has the form of a SHA-256 in hexadecimal (64 digits, either case, blanks
// around it allowed).
bool isDigest(const QString &value);

// True only when the expected value is a SHA-256 in hexadecimal (64 digits, either case,
// blanks around it allowed) and the bytes have exactly that digest. No value, or a value of
// another form, never matches.
bool matches(const QByteArray &bytes, const QString &expected);

} // namespace DownloadDigest
