#pragma once

#include "store/encrypted/BookFileError.h"
#include "store/encrypted/EncryptedHeader.h"
#include "store/encrypted/LockedBookFile.h"
#include "store/encrypted/SecretKey.h"
#include "store/encrypted/SnapshotImage.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// An encrypted book file, unlocked and held by this program: its header, its data key and the
// end of its log. Saving appends a record to the log and syncs it; a new snapshot, a new
// password or the return to a plain book writes a whole new copy beside the book, syncs it and
// renames it into place, so that a crash at any moment leaves the old file or the new one,
// never a mixture. Nothing here knows SQLite beyond the bytes of its images.
class EncryptedBook
{
public:
    enum class Secret { Password, RecoveryKey };

    // What an opened book holds: the snapshot and the changes saved since, oldest first.
    struct Content
    {
        SnapshotImage image;
        QList<QByteArray> changesets;
        bool droppedTornRecord = false; // a record cut short by a crash was left out
    };

    EncryptedBook() = default;
    EncryptedBook(EncryptedBook &&) noexcept = default;
    EncryptedBook &operator=(EncryptedBook &&) noexcept = default;

    // Opens and locks the book with what the user typed: a recovery key when it reads as one,
    // else (or when that fails) the password.
    static BookFileError open(const QString &path, const QString &typed, EncryptedBook *book, Content *content);
    // Writes the image as a new encrypted book at path (replacing what is there, as one step)
    // under the password, with a new data key and a new recovery key, whose text is returned.
    static BookFileError create(const QString &path, const QString &password, const QString &name,
                                const unsigned char *image, quint64 size, EncryptedBook *book,
                                QString *recoveryKeyText);

    // Appends a transaction's changes to the log and syncs them.
    BookFileError append(const QByteArray &changeset);
    // Replaces the book by a new snapshot of the image with an empty log.
    BookFileError rewrite(const unsigned char *image, quint64 size, const QString &name);
    // The same, with the data key sealed for a new password (the recovery key stays).
    BookFileError rewriteWithPassword(const unsigned char *image, quint64 size, const QString &name,
                                      const QString &password);
    // Replaces the book by the image as a plain book file; the book is closed afterwards.
    BookFileError replaceWithPlain(const unsigned char *image, quint64 size);

    bool isOpen() const { return m_file.isOpen(); }
    const QString &path() const { return m_path; }
    const EncryptedHeader &header() const { return m_header; }
    Secret openedWith() const { return m_openedWith; }
    quint64 logBytes() const { return quint64(m_logEnd - m_logStart); }
    quint64 logRecords() const { return m_records; }
    void close();

    // Whether the file at path begins as an encrypted book does (damaged or not).
    static bool isEncryptedFile(const QString &path);
    // The header of a book, read without its key and without taking it.
    static BookFileError readHeader(const QString &path, EncryptedHeader *header);
    // What can be checked without the key: the header, and that the snapshot and every record
    // are all there (a last record cut short by a crash aside).
    static BookFileError checkStructure(const QString &path);
    // Whether what the user typed opens the book at path; nothing is taken or changed.
    static BookFileError checkSecret(const QString &path, const QString &typed);

private:
    BookFileError replaceWith(const std::function<BookFileError(int)> &writeContent, bool staysEncrypted);
    BookFileError writeSnapshot(const EncryptedHeader &header, const unsigned char *image, quint64 size);

    QString m_path;
    LockedBookFile m_file;
    EncryptedHeader m_header;
    SecretKey m_key;
    QByteArray m_context;
    Secret m_openedWith = Secret::Password;
    qint64 m_logStart = 0;
    qint64 m_logEnd = 0;
    quint64 m_records = 0;
    QByteArray m_lastTag;
    bool m_tailDirty = false; // bytes past the last record that the next append must cut first
};
