#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own pictures, built into it.
namespace Pictures {

// By file name, for example "nav-add.png".
QPixmap pixmap(const QString &name);
QIcon icon(const QString &name);
QIcon appIcon();
// The raw bytes of a built-in picture (the report images are written out as they are).
QByteArray bytes(const QString &name);

} // namespace Pictures
