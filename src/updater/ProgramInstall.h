#pragma once

#include <QByteArray>
#include <QString>

// Putting a checked download in place.
namespace ProgramInstall {

// Replaces the program file by the bytes in one step: they are written beside it and renamed
// over it only when complete, so the old program stays whole after any failure. The new file
// is executable. On failure the system's wording goes to *error.
bool replace(const QString &programFile, const QByteArray &bytes, QString *error);

// Keeps the bytes as an executable file of that name in the user's download folder; returns
// its path, or an empty text with the reason in *error.
QString keepInDownloads(const QString &fileName, const QByteArray &bytes, QString *error);

} // namespace ProgramInstall
