#pragma once

#include <QString>

struct UpdateHandOff;

// Hands an update over to the updater: writes the hand-off file, puts a copy of the updater into
// a private folder below the temporary-files folder and starts that copy, without arguments and
// without waiting for it.
class UpdaterLauncher
{
public:
    enum class Outcome { Started, HandOffNotWritten, UpdaterMissing, NotStarted };

    // The updater installed with the program.
    UpdaterLauncher();
    // Another updater program (tests give a stand-in).
    explicit UpdaterLauncher(QString updaterProgram);

    Outcome start(const UpdateHandOff &handOff) const;

private:
    // The path of the started copy, or an empty text when it could not be written.
    QString writeCopy() const;

    QString m_updaterProgram;
};
