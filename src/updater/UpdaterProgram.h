#pragma once

#include <QString>

// The updater as a program: how it is named where it is installed, and how its copy in the
// temporary-files folder is named. The program starts the copy, never the installed file, so
// that the updater does not depend on the installation it replaces.
namespace UpdaterProgram {

// The installed helper, found through ProgramFiles::helperProgram.
inline const QString HelperName = QStringLiteral("kelvor-ledger-updater");
// The copy that is started, in a folder of its own below the temporary-files folder.
inline const QString CopyName = QStringLiteral("update.exe");
inline const QString CopyFolderPrefix = QStringLiteral("kelvor-update-");

// Makes a new private folder below the temporary-files folder and returns the path the copy
// takes in it; empty when no folder could be made.
QString newCopyPath();

// True when the program at this path is such a copy (so that it may remove itself when done).
bool isTemporaryCopy(const QString &programPath);

} // namespace UpdaterProgram
