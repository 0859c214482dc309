/*
 * Builds the program's folder paths from environment variables and the home and temp folders, each
 * passed through withTrailingSlash so that callers can append a file name directly.
 */
#include "SystemFolders.h"

#include <QDir>

namespace SystemFolders {

namespace {

QString fromEnvironment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

QString xdgFolder(const char *variable, const QString &underHome)
{
    const QString value = fromEnvironment(variable);
    // Only an absolute value counts: with XDG_CONFIG_HOME=cfg the result is ~/.config/.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return withTrailingSlash(value);
    return withTrailingSlash(QDir::homePath() + u'/' + underHome);
}

} // namespace

QString withTrailingSlash(const QString &path)
{
    if (path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString preferredRoot()
{
    const QString root = fromEnvironment("KELVOR_ROOT");
    if (!root.isEmpty())
        return withTrailingSlash(QDir::cleanPath(QDir(root).absolutePath()));
    return withTrailingSlash(QDir::homePath() + QStringLiteral("/Kelvor"));
}

QString fallbackRoot()
{
    return xdgFolder("XDG_DATA_HOME", QStringLiteral(".local/share")) + QStringLiteral("3d/");
}

QString configFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QString tempFolder()
{
    return withTrailingSlash(QDir::tempPath());
}

} // namespace SystemFolders
