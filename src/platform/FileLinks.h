#pragma once

#include <QString>

// Keeping a file under a second name, and making renames last, for the places that must never
// lose a book file: the original of a converted book, a damaged book put aside.
namespace FileLinks {

// Gives the file a second name without copying it, so both names show the very same bytes;
// where the file system has no hard links, a complete copy takes the second name (and reaches
// the disk). Returns 0, or the system's error number: EEXIST when the name is taken.
int addName(const QString &from, const QString &to);

// Makes the creation, renaming and removal of names in the file's folder reach the disk.
void syncDirectoryOf(const QString &path);

} // namespace FileLinks
