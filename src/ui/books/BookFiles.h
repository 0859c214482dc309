#pragma once

#include <QString>

// Rules for the names and paths of book files.
namespace BookFiles {

inline const QString UnsavableNameMessage = QStringLiteral(
    "数据库名称含有无法保存到设置文件的字符,请只用中文、字母和数字");

// Whether two paths name the same file, also when they are written differently (a "..", a
// doubled separator, a link). Paths of missing files are compared in their cleaned form.
bool isSameFile(const QString &a, const QString &b);

// Whether a typed database name stays a file of the book directory: no separator and no "..".
bool isPlainFileName(const QString &name);

} // namespace BookFiles
