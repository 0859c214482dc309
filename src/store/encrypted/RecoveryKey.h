#pragma once

#include "store/encrypted/SecretKey.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The second way into an encrypted book, for the day its password is forgotten: 128 random bits
// and a 22-bit check, written as six groups of five letters and digits ("7KQ2M-..."), which the
// user keeps on paper. The letters are Crockford's: no I, L, O or U, and when the key is typed
// back, letter case, spaces and dashes do not count and I, L and O read as 1, 1 and 0. The check
// tells a mistyped key from a wrong one before any file is tried.
class RecoveryKey
{
public:
    static constexpr int RandomSize = 16;
    static constexpr int Groups = 6;
    static constexpr int GroupLength = 5;

    // A new key from the system's random source.
    static RecoveryKey generate();
    // Reads a key as the user typed it; nothing when it is not one (wrong length, a character
    // outside the alphabet, or the check does not match).
    static std::optional<RecoveryKey> parse(const QString &typed);

    // "ABCDE-FGHJK-..." as the user writes it down.
    QString text() const;
    // The key that wraps a book's data key, for the salt that book keeps beside its slot.
    SecretKey wrappingKey(const QByteArray &salt) const;

private:
    explicit RecoveryKey(QByteArray random) : m_random(std::move(random)) { }
    QByteArray m_random;
};
