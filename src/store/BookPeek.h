#pragma once

#include "store/BookConnection.h"

#include <QString>

#include <optional>

// A book file's header row: its display name and its stored access password.
struct BookHeader
{
    QString name;
    QString password; // as stored: a hash, clear text in older books, empty for none
    // A book written by the Windows version (an Access file), not converted yet. Its password
    // stays in the file: only whether it has one is read.
    bool isAccessBook = false;
    bool accessBookHasPassword = false;

    bool hasPassword() const { return !password.isEmpty() || accessBookHasPassword; }
};

// The book list's own connection to book files, separate from the current book's. It is opened
// for one read or write of a header row and closed right after, so no book file stays in use
// and the current book's connection is never disturbed. Engine failures are reported with the
// engine's text; a file that is no readable book reads as an empty header and is never changed.
// Books of the Windows version are read, never written, until they are converted.
class BookPeek
{
public:
    // Quiet: a header that cannot be read is left for the caller to tell.
    enum class Failures { Told, Quiet };

    BookHeader peekBookHeader(const QString &path, Failures failures = Failures::Told);

    // Whether a typed password opens the book whose header was peeked.
    bool passwordMatches(const QString &path, const BookHeader &header, const QString &typed);

    // Rewrites the header row in one statement: the name and the stored password, each when
    // given; what is not given is kept as it is.
    bool writeBookHeader(const QString &path, const std::optional<QString> &name,
                         const std::optional<QString> &password);

    // Replaces a password stored in clear by its hash, once it has been typed correctly.
    void upgradeClearPassword(const QString &path, const BookHeader &header, const QString &typed);

private:
    BookHeader readHeader(const QString &path);
    BookHeader peekAccessHeader(const QString &path);

    BookConnection m_connection;
};
