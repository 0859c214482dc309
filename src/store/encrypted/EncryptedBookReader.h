#pragma once

#include "store/encrypted/BookFileError.h"
#include "store/encrypted/EncryptedHeader.h"
#include "store/encrypted/SecretKey.h"
#include "store/encrypted/SnapshotImage.h"

#include <QByteArray>
#include <QList>

// Reads an encrypted book file: first its header (no key needed), then, with the data key, its
// snapshot and every record of its log, each checked against its place in this file. Anything
// that does not check out makes the whole file Damaged: nothing of it is used. The one exception
// is a last record cut short, as a crash while it was being appended leaves it: it was never
// reported saved, and is dropped.
//
// Nothing here trusts a size it reads before it has compared it with the file's length, so a
// hostile file cannot make it allocate or read more than the file holds.
class EncryptedBookReader
{
public:
    // Reads through fd (not owned) with pread, from the start of the file.
    explicit EncryptedBookReader(int fd) : m_fd(fd) { }

    BookFileError readHeader();
    const EncryptedHeader &header() const { return m_header; }

    BookFileError readContent(const SecretKey &dataKey);
    // What can be checked without the key: the snapshot is all there and every record of the log
    // is framed as written (at most the last one cut short).
    BookFileError checkFraming();
    SnapshotImage &image() { return m_image; }
    // The payloads of the log's records, oldest first.
    QList<QByteArray> &changesets() { return m_changesets; }

    // Where the next record goes, its number and the tag it follows.
    qint64 logEnd() const { return m_logEnd; }
    quint64 recordCount() const { return quint64(m_changesets.size()); }
    const QByteArray &lastTag() const { return m_lastTag; }
    qint64 logBytes() const { return m_logEnd - m_logStart; }
    // Bytes after the last whole record (a record cut short by a crash).
    qint64 tornBytes() const { return m_fileSize - m_logEnd; }

    // The associated data of a snapshot block and of a log record (shared with the writers).
    static QByteArray blockBinding(const QByteArray &context, quint64 index);
    static QByteArray recordBinding(const QByteArray &context, quint64 number, const QByteArray &previousTag);
    // The check stored beside a record's length.
    static quint32 lengthCheck(quint32 length);

private:
    BookFileError readSnapshot(const SecretKey &dataKey, const QByteArray &context);
    BookFileError readLog(const SecretKey &dataKey, const QByteArray &context);
    // The snapshot's sealed size; Damaged when the file is too short for it.
    BookFileError locateLog();
    // The length of the record at offset, checked; 0 for the end of the log (or a torn record).
    BookFileError recordLength(qint64 offset, quint64 number, quint32 *length);
    bool readAt(qint64 offset, void *into, qint64 size, BookFileError *error) const;

    int m_fd;
    qint64 m_fileSize = 0;
    EncryptedHeader m_header;
    SnapshotImage m_image;
    QList<QByteArray> m_changesets;
    qint64 m_logStart = 0;
    qint64 m_logEnd = 0;
    QByteArray m_lastTag;
};
