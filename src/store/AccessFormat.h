#pragma once

#include <QByteArray>
#include <QString>

// Tells the books written by the Windows version (Access 2000, Jet 4 database files) from the
// SQLite books this program writes, by the first bytes of the file.
namespace AccessFormat {

// How many bytes of the file start the header test needs.
constexpr qsizetype HeaderSize = 21;

// True for the header of a Jet 4 database file; false for anything else, a SQLite book included.
bool hasJet4Header(const QByteArray &start);

// True when the file exists and starts with a Jet 4 header.
bool isAccessFile(const QString &path);

} // namespace AccessFormat
