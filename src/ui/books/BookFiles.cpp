/*
 * Compares book paths by the file they resolve to, and checks typed database names; neither
 * touches the shelf or opens a book.
 */
#include "BookFiles.h"

#include <QDir>
#include <QFileInfo>

namespace BookFiles {

namespace {
QString comparableForm(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // A missing file has no canonical path. Its path is then compared after backslashes become
    // slashes and ".", ".." steps and doubled separators are cleaned away.
    return canonical.isEmpty() ? QDir::cleanPath(QDir::fromNativeSeparators(path)) : canonical;
}
} // namespace

bool isSameFile(const QString &a, const QString &b)
{
    return comparableForm(a) == comparableForm(b);
}

bool isPlainFileName(const QString &name)
{
    // Any "..", even inside a name such as "a..b", is refused along with both separators.
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

} // namespace BookFiles
