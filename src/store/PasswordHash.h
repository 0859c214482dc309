#pragma once

#include <QString>

// Book and notepad passwords are kept as salted PBKDF2-HMAC-SHA256 hashes of the password in
// small letters, so they compare without regard to letter case. Books written by older versions
// hold the password in clear; such a value still matches (ignoring letter case) and should be
// replaced by its hash after the next successful entry.
namespace PasswordHash {

// "$k1$" + salt + "$" + key, 48 characters, so it fits the 50-character password columns.
QString hash(const QString &password);

bool isHash(const QString &stored);

// True when the typed password opens the stored one. An empty stored value means "no password"
// and matches nothing here; callers test for it first.
bool matches(const QString &stored, const QString &typed);

} // namespace PasswordHash
