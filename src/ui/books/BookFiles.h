#pragma once

#include <QString>

// Rules for the names and paths of book files.
namespace BookFiles {

// Whether two paths name the same file, also when they are written differently (a "..", a
// doubled separator, a link). Paths of missing files are compared in their cleaned form.
bool isSameFile(const QString &a, const QString &b);

// Whether a typed database name stays a file of the book directory: no separator and no "..".
bool isPlainFileName(const QString &name);

} // namespace BookFiles
