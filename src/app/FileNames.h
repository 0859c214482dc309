#pragma once

#include <QString>

// Helpers over path texts. Both "/" and "\" count as separators.

// The full path of each file in the directory whose extension matches the pattern ("*.mdb":
// compared without regard to case; "*.*": any non-empty extension), each followed by "\r\n",
// in the order the file system lists them.
QString listFilesByExtension(const QString &directory, const QString &pattern);

// The text after the last separator; the whole text when there is none.
QString fileNameOfPath(const QString &path);

// The text before the last "."; the whole text when there is none.
QString baseNameOf(const QString &name);

// The text after the last ".", without the dot; empty when there is none.
QString extensionOf(const QString &name);
