#pragma once

#include "store/encrypted/PasswordKdf.h"
#include "store/encrypted/RecoveryKey.h"
#include "store/encrypted/SecretKey.h"

#include <QByteArray>
#include <QString>

// The header of an encrypted book file: what is readable without a key (the name the book list
// shows, the sizes, the cost of the key derivation) and the two slots that hold the book's data
// key, one sealed by the password's key and one by the recovery key's.
struct EncryptedHeader
{
    // Bytes of the header before the name, and after it (the checksum).
    static constexpr int FixedSize = 263;
    static constexpr int ChecksumSize = 32;
    static constexpr int SlotSize = 24 + SecretKey::Size + 16;
    static constexpr int MaxNameBytes = 1020; // 255 characters of the name column
    // The first bytes of a file, enough to tell its kind and the header's size.
    static constexpr int PrefixSize = 16;

    static constexpr int SnapshotIdSize = 16;

    // The book's identity for as long as it is encrypted, which its key slots are bound to.
    QByteArray fileId;
    // Which snapshot this is: counted, and a random identity of its own, so that no block can
    // pass for one of another snapshot, also of a copy of this book that went its own way.
    quint64 generation = 0;
    QByteArray snapshotId;
    quint64 snapshotSize = 0;
    quint32 blockSize = 0;
    PasswordKdf kdf;
    QByteArray passwordSlot;
    QByteArray recoverySalt;
    QByteArray recoverySlot;
    QString name;

    enum class Kind { Encrypted, NotEncrypted, NewerVersion, Damaged };
    // From the first PrefixSize bytes: what the file is and, for an encrypted book, the size of
    // its whole header.
    static Kind inspectPrefix(const QByteArray &prefix, int *headerSize);
    // Reads a whole header (the size inspectPrefix told); Damaged when any byte is off.
    static Kind parse(const QByteArray &bytes, EncryptedHeader *out);
    QByteArray toBytes() const;
    int size() const;

    // The digest of the file's identity (ids, generation, sizes and name) that every block and
    // record of the file is bound to.
    QByteArray context() const;

    // A header for a new encrypted book: a new file id, the data key sealed for the password
    // (with a fresh salt and today's cost) and for the recovery key. False when the system lacks
    // the memory the key derivation needs.
    static bool create(const SecretKey &dataKey, const QString &password, const RecoveryKey &recovery,
                       EncryptedHeader *out);
    // Seals the data key for a new password, with a fresh salt and today's cost; false (header
    // unchanged) when the system lacks the memory for it.
    bool setPassword(const SecretKey &dataKey, const QString &password);
    // The name as the header stores it: UTF-8, cut at a character to MaxNameBytes.
    QByteArray nameBytes() const;

    enum class Unlock { Opened, Wrong, NoMemory };
    // The data key, when the password (compared without regard to letter case) opens the book.
    Unlock unlockWithPassword(const QString &password, SecretKey *dataKey) const;
    Unlock unlockWithRecoveryKey(const RecoveryKey &recovery, SecretKey *dataKey) const;
};
