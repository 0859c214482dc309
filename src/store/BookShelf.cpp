/*
 * Manages the files of the book directory apart from the current book's connection. It lists them
 * with their headers, checks typed names and file names, creates a book from the template, changes
 * a book's name and password, deletes a book and converts an Access book. Header reads and writes
 * go through its own BookPeek, and each change is reported as a BookChange whose problem is None
 * on success. From the current BookDatabase it takes only the book directory and the current path,
 * and the path is used to refuse deleting the book in use.
 */
#include "BookShelf.h"

#include "app/FileNames.h"
#include "app/LedgerApp.h"
#include "app/ProblemReport.h"
#include "platform/GbkCodec.h"
#include "store/AccessBookConverter.h"
#include "store/BookDatabase.h"
#include "store/BookTemplate.h"
#include "store/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

BookChange refused(BookChange::Problem problem, const QString &message, const QString &path = QString())
{
    return {problem, message, path};
}

BookChange done(const QString &path)
{
    return {BookChange::Problem::None, QString(), path};
}

// Whether two paths name the same file, also when they are written differently (a "..", a
// doubled separator, a link). Paths of missing files are compared in their cleaned form.
QString comparableForm(const QString &path)
{
    // canonicalFilePath() is empty for a missing file, so such paths are compared after cleaning:
    // "dir/./a.mdb" and "dir//a.mdb" both become "dir/a.mdb".
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir::fromNativeSeparators(path)) : canonical;
}

// A typed database name must stay a file of the book directory.
bool isPlainFileName(const QString &name)
{
    // Any "..", even inside a name such as "a..b.mdb", is refused.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

bool isTaken(const QString &path)
{
    const QFileInfo file(path);
    // A dangling link counts as taken: exists() follows the link and is false, while isSymLink()
    // is true.
    return file.exists() || file.isSymLink();
}

// The value the header stores for a typed password: its hash, or nothing for none.
QString storedFormOf(const QString &password)
{
    return password.isEmpty() ? QString() : PasswordHash::hash(password);
}

} // namespace

BookShelf::BookShelf(BookDatabase &current) : m_current(current)
{ }

QString BookShelf::bookDir() const
{
    return m_current.app().bookDir();
}

QList<ListedBook> BookShelf::list()
{
    QList<ListedBook> books;
    // The listing is one text of paths separated by CRLF. Only files whose header yields a name
    // are listed, so unreadable and nameless files drop out, and the peek reports their failures.
    const QStringList paths =
        listFilesByExtension(bookDir(), QStringLiteral("*.mdb")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        BookHeader read = m_peek.peekBookHeader(path);
        if (!read.name.isEmpty())
            books.append({path, std::move(read)});
    }
    return books;
}

BookHeader BookShelf::header(const QString &path, BookPeek::Failures failures)
{
    return m_peek.peekBookHeader(path, failures);
}

bool BookShelf::isCurrent(const QString &path) const
{
    return comparableForm(path) == comparableForm(m_current.path());
}

bool BookShelf::canBeRemembered(const QString &path)
{
    return GbkCodec::canEncode(fileNameOfPath(path));
}

bool BookShelf::passwordOpens(const QString &path, const BookHeader &header, const QString &typed)
{
    // When the password is right and the book stores it in clear text, the file gets the hash
    // before true is returned.
    if (!m_peek.passwordMatches(path, header, typed))
        return false;
    m_peek.upgradeClearPassword(path, header, typed);
    return true;
}

QString BookShelf::proposedFileName() const
{
    // Tries 我的账目1.mdb through 我的账目100.mdb; when all hundred exist, the plain name is offered even
    // though it may exist too.
    for (int i = 1; i <= 100; ++i) {
        const QString fileName = QStringLiteral("我的账目%1.mdb").arg(i);
        if (!QFileInfo::exists(bookDir() + fileName))
            return fileName;
    }
    return QStringLiteral("我的账目.mdb");
}

BookChange BookShelf::checkName(QString *name) const
{
    // Blanks around a name would not survive the settings file, which trims what it reads.
    *name = name->trimmed();
    if (name->isEmpty())
        return refused(BookChange::Problem::EmptyField, QStringLiteral("内容不可为空"));
    // size() counts UTF-16 units, so a character outside the basic plane counts twice against the
    // limit.
    if (name->size() > MaxNameLength)
        return refused(BookChange::Problem::NameTooLong, QStringLiteral("账本名称太长,最多%1个字").arg(MaxNameLength));
    return {};
}

BookChange BookShelf::checkFileName(QString *fileName) const
{
    if (!isPlainFileName(*fileName)) {
        return refused(BookChange::Problem::FileNameRefused,
                       QStringLiteral("数据库名称只能是一个文件名,不能含有 / 、\\ 或 .."));
    }
    // The settings file, which remembers the current book, is GBK text.
    if (!GbkCodec::canEncode(*fileName))
        return refused(BookChange::Problem::FileNameRefused, UnsavableNameMessage);
    // A name without a dot gets ".mdb"; a name with any dot keeps its own extension, for example
    // "home.db".
    if (!fileName->contains(u'.'))
        *fileName += QStringLiteral(".mdb");
    // The limit is checked after ".mdb" is added, on the name's bytes in the local file-name
    // encoding, so a Chinese character counts as several bytes.
    if (QFile::encodeName(*fileName).size() > MaxFileNameBytes)
        return refused(BookChange::Problem::FileNameRefused, QStringLiteral("数据库名称太长,请改短一些"));
    return {};
}

BookChange BookShelf::create(const QString &fileName, const QString &name, const QString &password)
{
    QString file = fileName.trimmed();
    QString bookName = name.trimmed();
    // Trimming first makes a name of blanks only count as empty.
    if (file.isEmpty() || bookName.isEmpty())
        return refused(BookChange::Problem::EmptyField, QStringLiteral("内容不可为空"));
    if (BookChange problem = checkName(&bookName); !problem.ok())
        return problem;
    if (BookChange problem = checkFileName(&file); !problem.ok())
        return problem;

    const QString path = bookDir() + file;
    // Checked before anything is written, so an existing file, or a link, is never overwritten.
    if (isTaken(path))
        return refused(BookChange::Problem::FileExists, path + QStringLiteral("已经存在,"), path);
    QString failure;
    if (!BookTemplate::writeTo(path, &failure))
        return refused(BookChange::Problem::NotCreated, QStringLiteral("生成失败\n\n") + failure, path);
    // When the header cannot be written, the new file is removed so that no nameless book is left
    // behind.
    BookChange named = writeHeader(path, bookName, storedFormOf(password));
    if (!named.ok())
        QFile::remove(path);
    return named;
}

BookChange BookShelf::edit(const QString &path, const QString &name, const std::optional<QString> &password)
{
    QString bookName = name;
    if (BookChange problem = checkName(&bookName); !problem.ok())
        return problem;
    // No password given keeps the stored one; an empty password is stored as empty, which removes
    // it.
    return writeHeader(path, bookName, password ? std::optional<QString>(storedFormOf(*password)) : std::nullopt);
}

BookChange BookShelf::rename(const QString &path, const QString &name)
{
    return edit(path, name, std::nullopt);
}

BookChange BookShelf::setPassword(const QString &path, const QString &password)
{
    if (password.isEmpty())
        return removePassword(path);
    return writeHeader(path, std::nullopt, storedFormOf(password));
}

BookChange BookShelf::removePassword(const QString &path)
{
    // An empty stored value means the book has no password.
    return writeHeader(path, std::nullopt, QString());
}

BookChange BookShelf::writeHeader(const QString &path, const std::optional<QString> &name,
                                  const std::optional<QString> &password)
{
    if (!m_peek.writeBookHeader(path, name, password))
        return refused(BookChange::Problem::Told, QString(), path);
    return done(path);
}

BookChange BookShelf::remove(const QString &path)
{
    // Comparing comparable forms refuses the current book however its path is written.
    if (isCurrent(path)) {
        return refused(BookChange::Problem::InUse, InUseMessage, path);
    }
    QFile file(path);
    if (!file.remove()) {
        return refused(BookChange::Problem::NotDeleted,
                       QStringLiteral("账本文件无法删除: ") + path + QStringLiteral("\n\n") + file.errorString(), path);
    }
    // A journal left by a write that was cut short belongs to the deleted book: beside a new
    // book of the same name the engine would apply it to that one.
    QFile::remove(path + QStringLiteral("-journal"));
    return done(path);
}

bool BookShelf::convertOldBook(const QString &path)
{
    // A failed conversion is told to the user here; the caller only gets false.
    const AccessConversion conversion = AccessBookConverter().convert(path);
    if (!conversion.ok)
        ProblemReport::tell(conversion.text());
    return conversion.ok;
}
