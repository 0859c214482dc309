/*
 * Reads an encrypted book through a file descriptor with pread and checks it piece by piece.
 * readHeader must run first, because it records the file's length and parses the header that every
 * later size is compared with. readContent then calls readSnapshot, which places the log after the
 * sealed snapshot and opens each block. It then calls readLog, which walks the records and chains
 * each one to the tag before it. checkFraming walks the same record lengths without a key, and the
 * results are left in m_logEnd, m_lastTag and the image.
 */
#include "EncryptedBookReader.h"

#include "store/encrypted/BlockSeal.h"
#include "store/encrypted/EncryptedBookFormat.h"

#include <QtEndian>

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

using namespace EncryptedBookFormat;
using Kind = BookFileError::Kind;

constexpr char BlockContext[] = "kelvor-ledger snapshot block";
constexpr char RecordContext[] = "kelvor-ledger log record";
constexpr char LengthContext[] = "kelvor-ledger record length";

QByteArray numberBytes(quint64 value)
{
    QByteArray bytes(8, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

BookFileError damaged(const QString &detail)
{
    return BookFileError::of(Kind::Damaged, detail);
}

} // namespace

// A block is bound to the file's identity digest and its own index, so a block moved to another
// position or into another file fails to open.
QByteArray EncryptedBookReader::blockBinding(const QByteArray &context, quint64 index)
{
    return QByteArray(BlockContext) + context + numberBytes(index);
}

// Record n is bound to n and to the tag of what came before it (the snapshot's last block for
// record 0), so a dropped or reordered record breaks the chain.
QByteArray EncryptedBookReader::recordBinding(const QByteArray &context, quint64 number, const QByteArray &previousTag)
{
    return QByteArray(RecordContext) + context + numberBytes(number) + previousTag;
}

// The first four bytes, little-endian, of a 16-byte BLAKE2b digest of a fixed domain string and
// the length's four bytes; a changed bit in either field fails the comparison instead of passing
// as a plausible length.
quint32 EncryptedBookReader::lengthCheck(quint32 length)
{
    unsigned char bytes[4];
    qToLittleEndian(length, bytes);
    unsigned char digest[16];
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, sizeof digest);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char *>(LengthContext), sizeof LengthContext - 1);
    crypto_generichash_update(&state, bytes, sizeof bytes);
    crypto_generichash_final(&state, digest, sizeof digest);
    return qFromLittleEndian<quint32>(digest);
}

bool EncryptedBookReader::readAt(qint64 offset, void *into, qint64 size, BookFileError *error) const
{
    auto *bytes = static_cast<char *>(into);
    // pread may return fewer bytes than asked, so the loop resumes at done until all size bytes
    // are in, and retries a call cut short by a signal.
    for (qint64 done = 0; done < size;) {
        const ssize_t got = ::pread(m_fd, bytes + done, size_t(size - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = BookFileError::fromSystem(Kind::ReadFailed, errno);
            return false;
        }
        if (got == 0) {
            // The file shrank under us; what it holds now is not whole.
            *error = damaged(QStringLiteral("文件不完整"));
            return false;
        }
        done += got;
    }
    return true;
}

BookFileError EncryptedBookReader::readHeader()
{
    struct stat info
    { };
    if (::fstat(m_fd, &info) != 0)
        return BookFileError::fromSystem(Kind::ReadFailed, errno);
    m_fileSize = info.st_size;
    BookFileError error;
    // A file shorter than the prefix is read whole; inspectPrefix then tells a short encrypted
    // file (Damaged) from one that is not encrypted.
    QByteArray prefix(qMin<qint64>(m_fileSize, EncryptedHeader::PrefixSize), Qt::Uninitialized);
    if (!readAt(0, prefix.data(), prefix.size(), &error))
        return error;
    int headerSize = 0;
    switch (EncryptedHeader::inspectPrefix(prefix, &headerSize)) {
    case EncryptedHeader::Kind::NotEncrypted:
        return BookFileError::of(Kind::NotEncrypted);
    case EncryptedHeader::Kind::NewerVersion:
        return BookFileError::of(Kind::NewerVersion);
    case EncryptedHeader::Kind::Damaged:
        return damaged(QStringLiteral("文件头不完整"));
    case EncryptedHeader::Kind::Encrypted:
        break;
    }
    if (headerSize > m_fileSize)
        return damaged(QStringLiteral("文件头不完整"));
    QByteArray bytes(headerSize, Qt::Uninitialized);
    if (!readAt(0, bytes.data(), headerSize, &error))
        return error;
    if (EncryptedHeader::parse(bytes, &m_header) != EncryptedHeader::Kind::Encrypted)
        return damaged(QStringLiteral("文件头校验未通过"));
    // Provisional; locateLog moves both past the snapshot once its size is known.
    m_logStart = m_logEnd = headerSize;
    return {};
}

BookFileError EncryptedBookReader::readContent(const SecretKey &dataKey)
{
    const QByteArray context = m_header.context();
    // readSnapshot must come first, because it sets m_logStart and the tag that record 0 is
    // chained to.
    if (BookFileError error = readSnapshot(dataKey, context); !error.ok())
        return error;
    return readLog(dataKey, context);
}

BookFileError EncryptedBookReader::locateLog()
{
    const quint64 size = m_header.snapshotSize;
    const quint64 blockSize = m_header.blockSize;
    const qint64 start = m_header.size();
    // Every block is longer sealed than in clear, so a snapshot larger than the file is cut.
    if (size > quint64(m_fileSize))
        return damaged(QStringLiteral("文件被截短"));
    // Ceiling division; parse keeps the block size at MinBlockSize or more, and size is no larger
    // than the file, so nothing here divides by zero or overflows. E.g. 100000 bytes in 65536-byte
    // blocks gives 2 blocks and 100000 + 2 × 40 = 100080 sealed bytes.
    const quint64 blocks = (size + blockSize - 1) / blockSize;
    const quint64 sealedSize = size + blocks * SealOverhead;
    if (quint64(start) + sealedSize > quint64(m_fileSize))
        return damaged(QStringLiteral("文件被截短"));
    m_logStart = m_logEnd = start + qint64(sealedSize);
    return {};
}

BookFileError EncryptedBookReader::recordLength(qint64 offset, quint64 number, quint32 *length)
{
    *length = 0;
    // Fewer than eight bytes left means the end of the log or a head cut short; both return length
    // 0 with no error.
    const qint64 left = m_fileSize - offset;
    // Nothing left, or less than a record's head: the end, with at most a torn record.
    if (left < RecordHeaderSize)
        return {};
    unsigned char head[RecordHeaderSize];
    BookFileError error;
    if (!readAt(offset, head, RecordHeaderSize, &error))
        return error;
    const quint32 stored = qFromLittleEndian<quint32>(head);
    // A length whose check fails, that cannot hold the 40-byte seal plus a type byte, or that
    // exceeds MaxRecordSize makes the file Damaged, even for the last record; only a whole head
    // followed by too few bytes counts as torn.
    if (qFromLittleEndian<quint32>(head + 4) != lengthCheck(stored) || stored <= quint32(SealOverhead)
        || stored > MaxRecordSize)
        return damaged(QStringLiteral("日志第 %1 条的长度已损坏").arg(number + 1));
    // E.g. 50 bytes left after the head with a stored length of 60: length stays 0 and the log
    // ends before this record.
    if (left - RecordHeaderSize >= qint64(stored))
        *length = stored; // else cut short by a crash while it was appended
    return {};
}

BookFileError EncryptedBookReader::checkFraming()
{
    if (BookFileError error = locateLog(); !error.ok())
        return error;
    // Steps m_logEnd over each framed record without opening it, stopping at the first length of
    // 0, so tornBytes then counts what follows.
    for (quint64 number = 0;; ++number) {
        quint32 length = 0;
        if (BookFileError error = recordLength(m_logEnd, number, &length); !error.ok())
            return error;
        if (length == 0)
            return {};
        m_logEnd += RecordHeaderSize + qint64(length);
    }
}

BookFileError EncryptedBookReader::readSnapshot(const SecretKey &dataKey, const QByteArray &context)
{
    if (BookFileError error = locateLog(); !error.ok())
        return error;
    const quint64 size = m_header.snapshotSize;
    const quint64 blockSize = m_header.blockSize;
    const qint64 start = m_header.size();
    const quint64 blocks = (size + blockSize - 1) / blockSize;

    m_image = SnapshotImage::allocate(size);
    if (!m_image.isValid())
        return BookFileError::of(Kind::NoMemory);
    QByteArray sealed(qsizetype(blockSize + SealOverhead), Qt::Uninitialized);
    qint64 offset = start;
    for (quint64 index = 0; index < blocks; ++index) {
        // Every block but the last holds blockSize bytes, and the last holds the remainder; for
        // 100000 bytes the second block has 34464 plain and 34504 sealed bytes.
        const quint64 plainSize = qMin(blockSize, size - index * blockSize);
        const qint64 sealedBlock = qint64(plainSize) + SealOverhead;
        BookFileError error;
        if (!readAt(offset, sealed.data(), sealedBlock, &error))
            return error;
        if (!BlockSeal::open(dataKey, blockBinding(context, index), reinterpret_cast<unsigned char *>(sealed.data()),
                             size_t(sealedBlock), m_image.data() + index * blockSize))
            return damaged(QStringLiteral("快照第 %1 块未通过验证").arg(index + 1));
        offset += sealedBlock;
        // parse rejects a zero snapshot size, so a final block always exists, and its tag starts
        // the record chain.
        if (index + 1 == blocks)
            m_lastTag = sealed.mid(sealedBlock - TagSize, TagSize);
    }
    return {};
}

BookFileError EncryptedBookReader::readLog(const SecretKey &dataKey, const QByteArray &context)
{
    qint64 offset = m_logStart;
    QByteArray sealed;
    for (quint64 number = 0;; ++number) {
        quint32 length = 0;
        if (BookFileError error = recordLength(offset, number, &length); !error.ok())
            return error;
        if (length == 0)
            break;
        BookFileError error;
        sealed.resize(length);
        if (!readAt(offset + RecordHeaderSize, sealed.data(), length, &error))
            return error;
        // A stored length above 40 leaves at least one plain byte, so plain.at(0) exists.
        QByteArray plain(qsizetype(length) - SealOverhead, Qt::Uninitialized);
        if (!BlockSeal::open(dataKey, recordBinding(context, number, m_lastTag),
                             reinterpret_cast<const unsigned char *>(sealed.constData()), length,
                             reinterpret_cast<unsigned char *>(plain.data()))
            || plain.at(0) != ChangesetRecord)
            return damaged(QStringLiteral("日志第 %1 条未通过验证").arg(number + 1));
        m_changesets.append(plain.mid(1));
        m_lastTag = sealed.right(TagSize);
        offset += RecordHeaderSize + qint64(length);
        // This moves only after a record opens, so a torn record stays past logEnd and is counted
        // by tornBytes.
        m_logEnd = offset;
    }
    return {};
}
