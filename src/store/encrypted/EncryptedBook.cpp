/*
 * Opens, creates and rewrites an encrypted book file. The file is a header, then a snapshot sealed
 * block by block, then a log of sealed changeset records. open() locks the file, reads the header,
 * unlocks the key and takes the image and changesets from EncryptedBookReader. It then keeps the
 * log's start and end, the record count, the last tag and whether a torn tail is left. append()
 * uses that state to put each new record at the log's end, bound to its index and the previous
 * tag. Whole rewrites go through replaceWith(): it writes a locked copy beside the book, syncs it,
 * renames it over the book and syncs the folder, marking each stage through BookWriteSteps.
 */
#include "EncryptedBook.h"

#include "platform/FileLinks.h"
#include "store/encrypted/BlockSeal.h"
#include "store/encrypted/BookWriteSteps.h"
#include "store/encrypted/EncryptedBookFormat.h"
#include "store/encrypted/EncryptedBookReader.h"
#include "store/encrypted/RecoveryKey.h"

#include <QFile>
#include <QtEndian>

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

using namespace EncryptedBookFormat;
using Kind = BookFileError::Kind;
using Step = BookWriteSteps::Step;

// Sealed blocks are gathered into writes of about this size.
constexpr qsizetype WriteChunk = 1 << 20;

BookFileError writeFailure(int error)
{
    return BookFileError::fromSystem(Kind::WriteFailed, error);
}

// write() may put fewer bytes than asked, so it loops until all are written. An interrupted call
// is retried; any other error becomes WriteFailed with its errno.
BookFileError writeAll(int fd, const char *bytes, qint64 size)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::write(fd, bytes + done, size_t(size - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return writeFailure(errno);
        done += put;
    }
    return {};
}

// Like writeAll() but at an explicit offset, so the file position is neither used nor moved.
BookFileError pwriteAll(int fd, const char *bytes, qint64 size, qint64 offset)
{
    for (qint64 done = 0; done < size;) {
        const ssize_t put = ::pwrite(fd, bytes + done, size_t(size - done), off_t(offset + done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return writeFailure(errno);
        done += put;
    }
    return {};
}

// Tries what the user typed as a recovery key when it reads as one, then as the password.
BookFileError unlock(const EncryptedHeader &header, const QString &typed, SecretKey *key,
                     EncryptedBook::Secret *openedWith)
{
    // A text that parses as a recovery key but does not open the book still falls through to the
    // password, so a password that looks like a key keeps working.
    if (const std::optional<RecoveryKey> recovery = RecoveryKey::parse(typed)) {
        const EncryptedHeader::Unlock result = header.unlockWithRecoveryKey(*recovery, key);
        if (result == EncryptedHeader::Unlock::Opened) {
            *openedWith = EncryptedBook::Secret::RecoveryKey;
            return {};
        }
    }
    // Only a wrong password becomes WrongSecret. Running out of memory while deriving the key is
    // reported as NoMemory.
    switch (header.unlockWithPassword(typed, key)) {
    case EncryptedHeader::Unlock::Opened:
        *openedWith = EncryptedBook::Secret::Password;
        return {};
    case EncryptedHeader::Unlock::NoMemory:
        return BookFileError::of(Kind::NoMemory);
    case EncryptedHeader::Unlock::Wrong:
        break;
    }
    return BookFileError::of(Kind::WrongSecret);
}

int openForReading(const QString &path, BookFileError *error)
{
    // O_CLOEXEC keeps the descriptor from leaking into child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        *error = BookFileError::fromSystem(Kind::ReadFailed, errno);
    return fd;
}

// Writes the header and the image sealed block by block; lastTag receives the tag of the last
// block, which the log's first record follows.
BookFileError writeSealedSnapshot(int fd, const EncryptedHeader &header, const SecretKey &key,
                                  const unsigned char *image, QByteArray *lastTag)
{
    const QByteArray context = header.context();
    QByteArray chunk = header.toBytes();
    const quint64 blockSize = header.blockSize;
    // One sealed block per blockSize bytes of the image, with the last block shorter. For example,
    // a size of 10000 with blocks of 4096 gives blocks of 4096, 4096 and 1808, at indexes 0 to 2.
    for (quint64 index = 0, at = 0; at < header.snapshotSize; ++index, at += blockSize) {
        const quint64 plainSize = qMin(blockSize, header.snapshotSize - at);
        // The chunk is flushed before a block would push it past WriteChunk. The header bytes go
        // out with the first chunk.
        if (chunk.size() + qsizetype(plainSize) + SealOverhead > WriteChunk) {
            if (BookFileError error = writeAll(fd, chunk.constData(), chunk.size()); !error.ok())
                return error;
            chunk.clear();
        }
        const qsizetype start = chunk.size();
        chunk.resize(start + qsizetype(plainSize) + SealOverhead);
        // Each block is bound to the file's context and its own index, so a block moved to another
        // position no longer opens.
        BlockSeal::seal(key, EncryptedBookReader::blockBinding(context, index), image + at, size_t(plainSize),
                        reinterpret_cast<unsigned char *>(chunk.data() + start));
        *lastTag = chunk.right(TagSize);
    }
    return writeAll(fd, chunk.constData(), chunk.size());
}

} // namespace

BookFileError EncryptedBook::open(const QString &path, const QString &typed, EncryptedBook *book, Content *content)
{
    EncryptedBook opened;
    opened.m_path = path;
    // Taken first, so that a second program is told the book is in use before anything else.
    if (BookFileError error = LockedBookFile::open(path, &opened.m_file); !error.ok())
        return error;
    EncryptedBookReader reader(opened.m_file.fd());
    if (BookFileError error = reader.readHeader(); !error.ok())
        return error;
    opened.m_header = reader.header();
    if (BookFileError error = unlock(opened.m_header, typed, &opened.m_key, &opened.m_openedWith); !error.ok())
        return error;
    if (BookFileError error = reader.readContent(opened.m_key); !error.ok())
        return error;

    opened.m_context = opened.m_header.context();
    // The log starts where the reader's log bytes begin, counting back from the end of the last
    // whole record.
    opened.m_logStart = reader.logEnd() - reader.logBytes();
    opened.m_logEnd = reader.logEnd();
    opened.m_records = reader.recordCount();
    opened.m_lastTag = reader.lastTag();
    // Bytes after the last whole record are a torn record. Marking the tail dirty makes the next
    // append() cut them off before writing.
    opened.m_tailDirty = reader.tornBytes() > 0;
    content->image = std::move(reader.image());
    content->changesets = std::move(reader.changesets());
    content->droppedTornRecord = reader.tornBytes() > 0;
    // A copy left beside the book by a crash while it was being written is of no use now.
    ::unlink(QFile::encodeName(path + QStringLiteral(".new")).constData());
    *book = std::move(opened);
    return {};
}

BookFileError EncryptedBook::create(const QString &path, const QString &password, const QString &name,
                                    const unsigned char *image, quint64 size, EncryptedBook *book,
                                    QString *recoveryKeyText)
{
    EncryptedBook created;
    created.m_path = path;
    created.m_key = SecretKey::random();
    const RecoveryKey recovery = RecoveryKey::generate();
    EncryptedHeader header;
    // A fresh random key is wrapped under both the password and a new recovery key. Failing to
    // build either is reported as NoMemory.
    if (!created.m_key.isValid() || !EncryptedHeader::create(created.m_key, password, recovery, &header))
        return BookFileError::of(Kind::NoMemory);
    header.name = name;
    if (BookFileError error = created.writeSnapshot(header, image, size); !error.ok())
        return error;
    *recoveryKeyText = recovery.text();
    *book = std::move(created);
    return {};
}

BookFileError EncryptedBook::rewrite(const unsigned char *image, quint64 size, const QString &name)
{
    // The header keeps the existing key wrapping, so only the name and the snapshot fields change.
    EncryptedHeader header = m_header;
    header.name = name;
    return writeSnapshot(header, image, size);
}

BookFileError EncryptedBook::rewriteWithPassword(const unsigned char *image, quint64 size, const QString &name,
                                                 const QString &password)
{
    EncryptedHeader header = m_header;
    header.name = name;
    // Wraps the same key under the new password. The recovery key keeps working.
    if (!header.setPassword(m_key, password))
        return BookFileError::of(Kind::NoMemory);
    return writeSnapshot(header, image, size);
}

BookFileError EncryptedBook::writeSnapshot(const EncryptedHeader &base, const unsigned char *image, quint64 size)
{
    if (size == 0)
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("没有内容可写"));
    EncryptedHeader header = base;
    // A header without a file id starts at generation 0; otherwise the generation goes one past
    // the current header's.
    header.generation = m_header.fileId.isEmpty() ? 0 : m_header.generation + 1;
    header.snapshotId = QByteArray(EncryptedHeader::SnapshotIdSize, Qt::Uninitialized);
    randombytes_buf(header.snapshotId.data(), size_t(header.snapshotId.size()));
    header.snapshotSize = size;
    QByteArray lastTag;
    const BookFileError error = replaceWith(
        [&](int fd) { return writeSealedSnapshot(fd, header, m_key, image, &lastTag); }, true);
    if (!error.ok())
        return error;
    m_header = header;
    m_context = header.context();
    // The log begins right after the snapshot: the header size, the image size, and one
    // SealOverhead per block. For example, 10000 bytes in blocks of 4096 add 3 × SealOverhead. The
    // new log is empty, so its start and end are the same.
    m_logStart = m_logEnd = header.size() + qint64(size)
        + qint64((size + header.blockSize - 1) / header.blockSize) * SealOverhead;
    m_records = 0;
    m_lastTag = lastTag;
    m_tailDirty = false;
    return {};
}

BookFileError EncryptedBook::replaceWithPlain(const unsigned char *image, quint64 size)
{
    const BookFileError error = replaceWith(
        [&](int fd) { return writeAll(fd, reinterpret_cast<const char *>(image), qint64(size)); }, false);
    if (error.ok())
        close();
    return error;
}

BookFileError EncryptedBook::replaceWith(const std::function<BookFileError(int)> &writeContent, bool staysEncrypted)
{
    const QString temp = m_path + QStringLiteral(".new");
    const QByteArray tempName = QFile::encodeName(temp);
    LockedBookFile copy;
    if (BookFileError error = LockedBookFile::create(temp, m_path, &copy); !error.ok())
        return error;
    BookFileError error = writeContent(copy.fd());
    if (error.ok()) {
        BookWriteSteps::reached(Step::CopyWritten);
        // The copy is synced before the rename, so the name never points at contents that are not
        // yet on the disk.
        if (::fsync(copy.fd()) != 0)
            error = writeFailure(errno);
    }
    if (error.ok()) {
        BookWriteSteps::reached(Step::CopySynced);
        if (std::rename(tempName.constData(), QFile::encodeName(m_path).constData()) != 0)
            error = writeFailure(errno);
    }
    // On any failure the copy is removed and the book keeps its old contents.
    if (!error.ok()) {
        ::unlink(tempName.constData());
        return error;
    }
    BookWriteSteps::reached(Step::CopyRenamed);
    // Syncing the folder makes the rename itself survive a crash.
    FileLinks::syncDirectoryOf(m_path);
    BookWriteSteps::reached(Step::FolderSynced);
    // The new copy was locked before it took the book's name; the old file is let go.
    if (staysEncrypted)
        m_file = std::move(copy);
    return {};
}

BookFileError EncryptedBook::append(const QByteArray &changeset)
{
    if (!isOpen())
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("账本已关闭"));
    if (m_tailDirty) {
        // Cuts off a torn record, or one whose failed write could not be removed earlier, so the
        // new record lands right after the last good one.
        if (::ftruncate(m_file.fd(), off_t(m_logEnd)) != 0)
            return writeFailure(errno);
        m_tailDirty = false;
    }
    // The length covers the type byte, the changeset and the seal overhead. A 100-byte changeset
    // gives 101 + SealOverhead.
    const qint64 length = qint64(changeset.size()) + 1 + SealOverhead;
    if (length > qint64(MaxRecordSize))
        return BookFileError::of(Kind::WriteFailed, QStringLiteral("一次保存的内容过多"));
    const QByteArray plain = QByteArray(1, ChangesetRecord) + changeset;
    QByteArray record(RecordHeaderSize + length, Qt::Uninitialized);
    // Each record starts with its length, in four little-endian bytes, then a check value derived
    // from that length.
    qToLittleEndian(quint32(length), record.data());
    qToLittleEndian(EncryptedBookReader::lengthCheck(quint32(length)), record.data() + 4);
    // Binding to the record's index and the previous tag chains each record to the one before it.
    BlockSeal::seal(m_key, EncryptedBookReader::recordBinding(m_context, m_records, m_lastTag),
                    reinterpret_cast<const unsigned char *>(plain.constData()), size_t(plain.size()),
                    reinterpret_cast<unsigned char *>(record.data() + RecordHeaderSize));

    // Written at m_logEnd rather than at the file's end, so any leftover bytes there are
    // overwritten.
    BookFileError error = pwriteAll(m_file.fd(), record.constData(), record.size(), m_logEnd);
    if (error.ok()) {
        BookWriteSteps::reached(Step::RecordWritten);
        // fdatasync is enough here: the record's data and the file size need to reach the disk.
        if (::fdatasync(m_file.fd()) != 0)
            error = writeFailure(errno);
    }
    if (!error.ok()) {
        // The caller says the save failed, so the record must not come back at the next open:
        // it is cut off now, or before the next append.
        m_tailDirty = ::ftruncate(m_file.fd(), off_t(m_logEnd)) != 0 || ::fdatasync(m_file.fd()) != 0;
        return error;
    }
    BookWriteSteps::reached(Step::RecordSynced);
    // The in-memory log state advances only after the record is synced.
    m_logEnd += record.size();
    ++m_records;
    m_lastTag = record.right(TagSize);
    return {};
}

void EncryptedBook::close()
{
    m_file.close();
    // Drops the key along with the file handle, so isOpen() and append() no longer work with it.
    m_key = SecretKey();
}

bool EncryptedBook::isEncryptedFile(const QString &path)
{
    QFile file(path);
    // Looks only at the magic bytes; the rest of the file is not checked.
    return file.open(QIODevice::ReadOnly) && hasMagic(file.read(MagicSize));
}

BookFileError EncryptedBook::readHeader(const QString &path, EncryptedHeader *header)
{
    BookFileError error;
    const int fd = openForReading(path, &error);
    if (fd < 0)
        return error;
    EncryptedBookReader reader(fd);
    error = reader.readHeader();
    ::close(fd);
    if (error.ok())
        *header = reader.header();
    return error;
}

BookFileError EncryptedBook::checkStructure(const QString &path)
{
    BookFileError error;
    const int fd = openForReading(path, &error);
    if (fd < 0)
        return error;
    EncryptedBookReader reader(fd);
    error = reader.readHeader();
    if (error.ok())
        error = reader.checkFraming();
    ::close(fd);
    return error;
}

BookFileError EncryptedBook::checkSecret(const QString &path, const QString &typed)
{
    EncryptedHeader header;
    if (BookFileError error = readHeader(path, &header); !error.ok())
        return error;
    SecretKey key;
    Secret with = Secret::Password;
    // The unlocked key is thrown away; this only tells whether the typed text opens the book.
    return unlock(header, typed, &key, &with);
}
