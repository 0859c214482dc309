/*
 * Lays out, checks and reads the header of an encrypted book at fixed offsets, and seals and opens
 * the data key in its two key slots. toBytes writes each field at its offset, appends the name and
 * ends with a BLAKE2b-256 digest of everything before it. parse reverses this only after
 * inspectPrefix and that digest pass. Each slot is sealed under a binding built from the file id
 * and the values its wrapping key came from, and unlocking rebuilds the same binding, so a change
 * to any of them stops the slot from opening.
 */
#include "EncryptedHeader.h"

#include "store/encrypted/BlockSeal.h"
#include "store/encrypted/EncryptedBookFormat.h"
#include "store/encrypted/Sodium.h"

#include <QtEndian>

#include <sodium.h>

namespace {

using namespace EncryptedBookFormat;

constexpr char PasswordSlotContext[] = "kelvor-ledger password slot";
constexpr char RecoverySlotContext[] = "kelvor-ledger recovery slot";
constexpr char IdentityContext[] = "kelvor-ledger book identity";

// Offsets of the header's fields.
constexpr int VersionAt = 12;
// Fields follow one another; the password slot at 101 ends where the recovery salt starts at 173,
// so a slot is 72 bytes, as the second static_assert also requires.
constexpr int SizeAt = 14;
constexpr int FileIdAt = 16;
constexpr int GenerationAt = 32;
constexpr int SnapshotIdAt = 40;
constexpr int SnapshotSizeAt = 56;
constexpr int BlockSizeAt = 64;
constexpr int KdfAlgorithmAt = 68;
constexpr int OpsLimitAt = 69;
constexpr int MemLimitAt = 77;
constexpr int PasswordSaltAt = 85;
constexpr int PasswordSlotAt = 101;
constexpr int RecoverySaltAt = 173;
constexpr int RecoverySlotAt = 189;
constexpr int NameSizeAt = 261;
static_assert(NameSizeAt + 2 == EncryptedHeader::FixedSize);
static_assert(RecoverySlotAt + EncryptedHeader::SlotSize == NameSizeAt);
constexpr int SaltSize = 16;

template <typename T>
void put(QByteArray &bytes, int at, T value)
{
    qToLittleEndian(value, bytes.data() + at);
}

template <typename T>
T get(const QByteArray &bytes, int at)
{
    return qFromLittleEndian<T>(bytes.constData() + at);
}

// Unkeyed 32-byte BLAKE2b, with context hashed first when one is given.
QByteArray digestOf(const QByteArray &bytes, const char *context = nullptr)
{
    QByteArray digest(DigestSize, Qt::Uninitialized);
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, DigestSize);
    if (context)
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(context), qstrlen(context));
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(bytes.constData()), size_t(bytes.size()));
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(digest.data()), DigestSize);
    return digest;
}

QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    randombytes_buf(bytes.data(), size_t(size));
    return bytes;
}

QByteArray numberBytes(quint64 value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// What the password slot is bound to: the file and every value its key was derived with, so
// that a cheaper cost or another salt cannot be slipped in beside the slot.
QByteArray passwordSlotBinding(const EncryptedHeader &header)
{
    return QByteArray(PasswordSlotContext) + numberBytes(Version) + header.fileId
        + QByteArray(1, char(header.kdf.algorithm)) + numberBytes(header.kdf.opsLimit)
        + numberBytes(header.kdf.memLimit) + header.kdf.salt;
}

QByteArray recoverySlotBinding(const EncryptedHeader &header)
{
    // The recovery key has no cost values stored here, so only the file id and its salt bind this
    // slot.
    return QByteArray(RecoverySlotContext) + numberBytes(Version) + header.fileId + header.recoverySalt;
}

QByteArray sealKey(const SecretKey &wrapping, const QByteArray &binding, const SecretKey &dataKey)
{
    QByteArray slot(EncryptedHeader::SlotSize, Qt::Uninitialized);
    BlockSeal::seal(wrapping, binding, dataKey.data(), SecretKey::Size, reinterpret_cast<unsigned char *>(slot.data()));
    return slot;
}

EncryptedHeader::Unlock openSlot(const SecretKey &wrapping, const QByteArray &binding, const QByteArray &slot,
                                 SecretKey *dataKey)
{
    // A derivation that returned no key is reported as NoMemory, not as Wrong.
    if (!wrapping.isValid())
        return EncryptedHeader::Unlock::NoMemory;
    SecretKey key = SecretKey::allocate();
    if (!key.isValid())
        return EncryptedHeader::Unlock::NoMemory;
    // A wrong secret or an altered binding both give Wrong, and *dataKey is replaced only on
    // success.
    if (!BlockSeal::open(wrapping, binding, reinterpret_cast<const unsigned char *>(slot.constData()),
                         size_t(slot.size()), key.data()))
        return EncryptedHeader::Unlock::Wrong;
    *dataKey = std::move(key);
    return EncryptedHeader::Unlock::Opened;
}

} // namespace

EncryptedHeader::Kind EncryptedHeader::inspectPrefix(const QByteArray &prefix, int *headerSize)
{
    if (!hasMagic(prefix))
        return Kind::NotEncrypted;
    if (prefix.size() < PrefixSize)
        return Kind::Damaged;
    // A file of a later version may lay out everything after these bytes differently.
    if (get<quint16>(prefix, VersionAt) > Version)
        return Kind::NewerVersion;
    // A version below the current one, 0 included, is not a layout this code reads.
    if (get<quint16>(prefix, VersionAt) != Version)
        return Kind::Damaged;
    const int size = get<quint16>(prefix, SizeAt);
    // The stated size must lie between an empty name and the longest allowed one; headerSize is
    // written only when it does.
    if (size < FixedSize + ChecksumSize || size > FixedSize + MaxNameBytes + ChecksumSize)
        return Kind::Damaged;
    *headerSize = size;
    return Kind::Encrypted;
}

EncryptedHeader::Kind EncryptedHeader::parse(const QByteArray &bytes, EncryptedHeader *out)
{
    int size = 0;
    const Kind kind = inspectPrefix(bytes.left(PrefixSize), &size);
    if (kind != Kind::Encrypted)
        return kind;
    if (bytes.size() != size || !Sodium::ready())
        return Kind::Damaged;
    // The checksum tells a damaged header from a wrong password: without it a changed byte in a
    // slot or the salt would look like a mistyped password.
    const qsizetype body = size - ChecksumSize;
    if (digestOf(bytes.left(body)) != bytes.mid(body))
        return Kind::Damaged;
    const int nameSize = get<quint16>(bytes, NameSizeAt);
    // The name must fill exactly the bytes between the fixed fields and the checksum.
    if (FixedSize + nameSize != body)
        return Kind::Damaged;

    EncryptedHeader header;
    header.fileId = bytes.mid(FileIdAt, FileIdSize);
    header.generation = get<quint64>(bytes, GenerationAt);
    header.snapshotId = bytes.mid(SnapshotIdAt, SnapshotIdSize);
    header.snapshotSize = get<quint64>(bytes, SnapshotSizeAt);
    header.blockSize = get<quint32>(bytes, BlockSizeAt);
    header.kdf.algorithm = quint8(bytes.at(KdfAlgorithmAt));
    header.kdf.opsLimit = get<quint64>(bytes, OpsLimitAt);
    header.kdf.memLimit = get<quint64>(bytes, MemLimitAt);
    header.kdf.salt = bytes.mid(PasswordSaltAt, SaltSize);
    header.passwordSlot = bytes.mid(PasswordSlotAt, SlotSize);
    header.recoverySalt = bytes.mid(RecoverySaltAt, SaltSize);
    header.recoverySlot = bytes.mid(RecoverySlotAt, SlotSize);
    const QByteArray name = bytes.mid(FixedSize, nameSize);
    header.name = QString::fromUtf8(name);
    // Invalid UTF-8 decodes with replacement characters and fails this round trip. The block-size
    // bounds keep the reader's division and allocation in range, and *out is written only after
    // every check passes.
    if (header.blockSize < MinBlockSize || header.blockSize > MaxBlockSize || header.snapshotSize == 0
        || !header.kdf.isUsable() || header.name.toUtf8() != name)
        return Kind::Damaged;
    *out = std::move(header);
    return Kind::Encrypted;
}

int EncryptedHeader::size() const
{
    return FixedSize + int(nameBytes().size()) + ChecksumSize;
}

QByteArray EncryptedHeader::nameBytes() const
{
    QString kept = name;
    QByteArray bytes = kept.toUtf8();
    // Drops one QChar at a time until the UTF-8 fits, along with a high surrogate left at the end,
    // so a pair is never split; a trailing emoji loses both halves, four UTF-8 bytes, in one step.
    while (bytes.size() > MaxNameBytes) {
        kept.chop(1);
        if (!kept.isEmpty() && kept.back().isHighSurrogate())
            kept.chop(1);
        bytes = kept.toUtf8();
    }
    return bytes;
}

QByteArray EncryptedHeader::toBytes() const
{
    const QByteArray name = nameBytes();
    QByteArray bytes(FixedSize, '\0');
    bytes.replace(0, MagicSize, QByteArray::fromRawData(Magic, MagicSize));
    put<quint16>(bytes, VersionAt, Version);
    put<quint16>(bytes, SizeAt, quint16(FixedSize + name.size() + ChecksumSize));
    bytes.replace(FileIdAt, FileIdSize, fileId);
    put<quint64>(bytes, GenerationAt, generation);
    bytes.replace(SnapshotIdAt, SnapshotIdSize, snapshotId);
    put<quint64>(bytes, SnapshotSizeAt, snapshotSize);
    put<quint32>(bytes, BlockSizeAt, blockSize);
    bytes[KdfAlgorithmAt] = char(kdf.algorithm);
    put<quint64>(bytes, OpsLimitAt, kdf.opsLimit);
    put<quint64>(bytes, MemLimitAt, kdf.memLimit);
    bytes.replace(PasswordSaltAt, SaltSize, kdf.salt);
    bytes.replace(PasswordSlotAt, SlotSize, passwordSlot);
    bytes.replace(RecoverySaltAt, SaltSize, recoverySalt);
    bytes.replace(RecoverySlotAt, SlotSize, recoverySlot);
    put<quint16>(bytes, NameSizeAt, quint16(name.size()));
    bytes += name;
    // The checksum covers everything before it, name included, and parse compares it before
    // reading any field.
    return bytes + digestOf(bytes);
}

QByteArray EncryptedHeader::context() const
{
    // The first 68 bytes run from the magic through the block size and leave out the KDF values,
    // salts and slots, so block and record seals do not depend on either secret. The generation
    // and snapshot id are inside it and the name is added.
    const QByteArray identity = toBytes().left(KdfAlgorithmAt) + nameBytes();
    return digestOf(identity, IdentityContext);
}

bool EncryptedHeader::create(const SecretKey &dataKey, const QString &password, const RecoveryKey &recovery,
                             EncryptedHeader *out)
{
    if (!Sodium::ready() || !dataKey.isValid())
        return false;
    EncryptedHeader header;
    // Generation, snapshot id and snapshot size stay as default-constructed; parse rejects a zero
    // snapshot size, so they must be set before the header is written.
    header.fileId = randomBytes(FileIdSize);
    header.blockSize = DefaultBlockSize;
    header.recoverySalt = randomBytes(SaltSize);
    const SecretKey recoveryWrapping = recovery.wrappingKey(header.recoverySalt);
    if (!recoveryWrapping.isValid() || !header.setPassword(dataKey, password))
        return false;
    header.recoverySlot = sealKey(recoveryWrapping, recoverySlotBinding(header), dataKey);
    *out = std::move(header);
    return true;
}

bool EncryptedHeader::setPassword(const SecretKey &dataKey, const QString &password)
{
    PasswordKdf fresh = PasswordKdf::fresh();
    const SecretKey wrapping = fresh.derive(password);
    if (!wrapping.isValid())
        return false;
    // kdf is replaced only once derivation succeeds and before the binding is built, so the slot
    // is bound to the new cost and salt, and a failure leaves the header unchanged.
    kdf = std::move(fresh);
    passwordSlot = sealKey(wrapping, passwordSlotBinding(*this), dataKey);
    return true;
}

EncryptedHeader::Unlock EncryptedHeader::unlockWithPassword(const QString &password, SecretKey *dataKey) const
{
    return openSlot(kdf.derive(password), passwordSlotBinding(*this), passwordSlot, dataKey);
}

EncryptedHeader::Unlock EncryptedHeader::unlockWithRecoveryKey(const RecoveryKey &recovery, SecretKey *dataKey) const
{
    return openSlot(recovery.wrappingKey(recoverySalt), recoverySlotBinding(*this), recoverySlot, dataKey);
}
