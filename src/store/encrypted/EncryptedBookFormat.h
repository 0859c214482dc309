#pragma once

#include <QByteArray>
#include <QtGlobal>

// The layout of an encrypted book file (the README describes it for people). All numbers are
// little-endian.
//
//   header     magic, format version, header size, file id, the snapshot's generation and id,
//              snapshot size, block size, the password's key derivation and key slot, the
//              recovery key's slot, the book's name, and a BLAKE2b-256 checksum of all of it
//   snapshot   the database image in blocks of `block size` bytes (the last one shorter), each
//              sealed on its own: nonce (24) | XChaCha20-Poly1305 ciphertext | tag (16)
//   log        records appended after the snapshot, one per saved transaction: length (4) |
//              check of the length (4) | nonce (24) | ciphertext | tag (16)
//
// A random data key seals the snapshot and the log; the key slots hold it sealed by the key of
// the password and by the key of the recovery key. Every block and record carries in its
// authentication the file's identity (a digest of the header's fixed fields and name) and its
// position, and every record also the tag of the one before it, so that no block or record can
// be changed, swapped, dropped, moved within the file or taken from another file unseen.
namespace EncryptedBookFormat {

inline constexpr char Magic[] = "\x89KLVBOOK\r\n\x1a\n";
constexpr int MagicSize = 12;
constexpr quint16 Version = 1;
constexpr int NonceSize = 24;
constexpr int TagSize = 16;
constexpr int SealOverhead = NonceSize + TagSize;
constexpr int FileIdSize = 16;
constexpr int DigestSize = 32;
constexpr quint32 DefaultBlockSize = 65536;
constexpr quint32 MinBlockSize = 512;
constexpr quint32 MaxBlockSize = 16u << 20;
// A record header: its length and a check of it, so that a damaged length is told from a
// record cut short by a crash.
constexpr int RecordHeaderSize = 8;
constexpr quint32 MaxRecordSize = 1u << 30;
// What a record holds, in its first byte once opened.
constexpr char ChangesetRecord = 1;

// True when the bytes begin as an encrypted book does.
inline bool hasMagic(const QByteArray &start)
{
    return start.startsWith(QByteArray::fromRawData(Magic, MagicSize));
}

} // namespace EncryptedBookFormat
