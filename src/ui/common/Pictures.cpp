/*
 * Loads the program's built-in pictures from the ":/pictures/" resource directory by file name, as
 * pixmaps, icons or raw bytes.
 */
#include "Pictures.h"

#include <QFile>

namespace Pictures {

namespace {
QString resourcePath(const QString &name)
{
    return QStringLiteral(":/pictures/") + name;
}
} // namespace

QPixmap pixmap(const QString &name)
{
    return QPixmap(resourcePath(name));
}

QIcon icon(const QString &name)
{
    return QIcon(resourcePath(name));
}

QIcon appIcon()
{
    return icon(QStringLiteral("app-icon.png"));
}

QByteArray bytes(const QString &name)
{
    QFile file(resourcePath(name));
    // A name with no built-in picture gives empty bytes.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace Pictures
