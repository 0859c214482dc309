#pragma once

#include <QByteArray>
#include <QString>

// The nine pictures that the report pages refer to by name ("pic1.gif" to "pic9.gif").
namespace ReportImages {

// The bytes of one of them, as built into the program.
QByteArray bytesOf(const QString &name);

// Writes them into the directory (created when missing), replacing files of the same names.
bool writeTo(const QString &directory);

} // namespace ReportImages
