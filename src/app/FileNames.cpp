/*
 * Works on path texts split at the last "/" or "\" and at the last dot, and lists a directory's
 * files whose extension matches a pattern by running each entry through matchesPattern, which
 * relies on extensionOf.
 */
#include "FileNames.h"

#include <QDir>
#include <QDirIterator>

namespace {

qsizetype lastSeparator(const QString &path)
{
    // Each lastIndexOf gives -1 when its separator is absent, so the result is -1 only when there
    // is no separator at all, and the callers' +1 then starts at 0.
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

bool matchesPattern(const QString &fileName, const QString &pattern)
{
    const QString wanted = pattern.mid(pattern.indexOf(QStringLiteral("*.")) + 2);
    const QString extension = extensionOf(fileName);
    // For "*.*", any file with a non-empty extension matches: "readme" and "a." have none and are
    // skipped.
    if (wanted == QStringLiteral("*"))
        return !extension.isEmpty();
    return extension.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

QString listFilesByExtension(const QString &directory, const QString &pattern)
{
    QString folder = directory;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'/';

    // QDirIterator walks the directory in the file system's own order.
    QString result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (matchesPattern(it.fileName(), pattern))
            result += folder + it.fileName() + QStringLiteral("\r\n");
    }
    return result;
}

QString fileNameOfPath(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

QString baseNameOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}
