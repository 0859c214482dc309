#pragma once

#include "store/BookPeek.h"

#include <QList>
#include <QString>

#include <optional>

class BookDatabase;

// A book file of the book directory, as the book list shows it.
struct ListedBook
{
    QString path;
    BookHeader header;
};

// The outcome of a change to a book file. On failure the message says why, for the user, naming
// the file where there is one; the kind of problem lets a window choose its title and where
// the cursor goes.
struct BookChange
{
    enum class Problem {
        None,
        EmptyField, // a name or file name that is empty
        NameTooLong,
        FileNameRefused, // no plain file name, one the settings file cannot hold, or too long
        FileExists,
        NotCreated, // the empty book could not be written
        InUse, // the current book cannot be deleted
        NotDeleted,
        Told, // the engine has told the user why already: the message is empty
    };

    Problem problem = Problem::None;
    QString message;
    QString path; // the book's file

    bool ok() const { return problem == Problem::None; }
};

// The book files of the book directory and their life: listing them with their headers,
// creating a book from the empty template, renaming it, setting, changing or removing its
// access password, and deleting it. (Switching to a book and restoring the current one from a
// backup are BookDatabase's, which owns this.) Book files are reached through a short-lived
// connection of their own, never through the current book's; the windows only ask the user
// and show what comes back. Passwords are stored as hashes; nothing here shows a dialog.
class BookShelf
{
public:
    // What the header row and the file system take.
    static constexpr int MaxNameLength = 255;
    static constexpr int MaxFileNameBytes = 255;
    static inline const QString UnsavableNameMessage =
        QStringLiteral("数据库名称含有无法保存到设置文件的字符,请只用中文、字母和数字");
    static inline const QString InUseMessage =
        QStringLiteral("使用中的帐本无法使用!请切换到其他帐本后再删除此帐本");

    explicit BookShelf(BookDatabase &current);

    // The books of the book directory that have a name, in the order the directory lists them.
    // A file that is no readable book is told (in the engine's words) and left out.
    QList<ListedBook> list();
    BookHeader header(const QString &path, BookPeek::Failures failures = BookPeek::Failures::Told);
    // Whether the path names the current book's file, also when written another way.
    bool isCurrent(const QString &path) const;
    // Whether the settings file can remember the book as the current one (it is GBK text).
    static bool canBeRemembered(const QString &path);

    // Whether a typed password opens the book. A password that an older book kept in clear is
    // replaced by its hash once it has been typed right.
    bool passwordOpens(const QString &path, const BookHeader &header, const QString &typed);

    // The first of 我的账目1.mdb ... 我的账目100.mdb that is not taken; 我的账目.mdb when all are.
    QString proposedFileName() const;

    // Makes a new book in the book directory: the empty template under fileName (".mdb" added
    // when it has no extension), named name, with the access password (none when empty).
    // Surrounding blanks of both names are dropped. A book that could not be named is taken
    // back, so that the list never shows it with the template's name.
    BookChange create(const QString &fileName, const QString &name, const QString &password);
    // The book list's edit: a new name and, when given, a new password (empty: none), both
    // stored in one write. An Access book must be converted first (convertOldBook).
    BookChange edit(const QString &path, const QString &name, const std::optional<QString> &password);
    BookChange rename(const QString &path, const QString &name);
    // Gives the book this password, in place of the one it has, if any.
    BookChange setPassword(const QString &path, const QString &password);
    BookChange removePassword(const QString &path);
    // Deletes a book file that is not the current book, with its journal.
    BookChange remove(const QString &path);

    // Turns a book of the Windows version into the program's own format before its header is
    // written; true when it is one now. A failure is told and leaves the file as it was.
    bool convertOldBook(const QString &path);

private:
    QString bookDir() const;
    BookChange checkName(QString *name) const;
    BookChange checkFileName(QString *fileName) const;
    BookChange writeHeader(const QString &path, const std::optional<QString> &name,
                           const std::optional<QString> &password);

    BookDatabase &m_current;
    BookPeek m_peek;
};
