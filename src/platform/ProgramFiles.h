#pragma once

#include <QString>

// The program's own files outside its executable, found relative to the executable so that an
// installed copy works under any prefix and never reaches back into the folder it was built in.
namespace ProgramFiles {

// The folder of the running program's executable; known also before the application object
// exists (when the command line is answered).
QString programDir();

// The full path of the helper program `name` (such as the updater), or an empty string when it
// is missing. Installed helpers live in the helper folder below the prefix
// (<prefix>/libexec/kelvor-ledger/); in the build folder they are built beside the program.
QString helperProgram(const QString &name);

// The same for a program whose executable is in `programDir`.
QString helperProgram(const QString &name, const QString &programDir);

// The full path of a file among the program's data, such as "help/index.html" for the first
// page of the manual, or an empty string when it is missing. Installed, the data lie in the data
// folder below the prefix (<prefix>/share/kelvor-ledger/); in the build folder the build copies
// them into share/kelvor-ledger/ beside the program.
QString dataFile(const QString &relativePath);

// The same for a program whose executable is in `programDir`.
QString dataFile(const QString &relativePath, const QString &programDir);

} // namespace ProgramFiles
