/*
 * Hands an update to the updater in a fixed order: the hand-off file is written first, then an
 * executable copy of the updater, then that copy is started. Each step that fails stops the ones
 * after it and is named by its own outcome. A copy that was written but could not be made
 * executable or could not be started is deleted, together with its folder.
 */
#include "UpdaterLauncher.h"

#include "platform/ProgramFiles.h"
#include "platform/SafeFileWriter.h"
#include "app/Shell.h"
#include "updater/UpdateHandOff.h"
#include "updater/UpdaterProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void removeCopy(const QString &copy)
{
    QFile::remove(copy);
    // QDir::rmdir removes only an empty folder, so the folder goes only after the copy in it has
    // been removed.
    QDir().rmdir(QFileInfo(copy).absolutePath());
}

} // namespace

UpdaterLauncher::UpdaterLauncher() : UpdaterLauncher(ProgramFiles::helperProgram(UpdaterProgram::HelperName))
{ }

UpdaterLauncher::UpdaterLauncher(QString updaterProgram) : m_updaterProgram(std::move(updaterProgram))
{ }

UpdaterLauncher::Outcome UpdaterLauncher::start(const UpdateHandOff &handOff) const
{
    if (!handOff.write(UpdateHandOff::filePath()))
        return Outcome::HandOffNotWritten;
    const QString copy = writeCopy();
    if (copy.isEmpty())
        return Outcome::UpdaterMissing;
    if (!Shell::instance().startProgram(copy, {})) {
        removeCopy(copy);
        return Outcome::NotStarted;
    }
    return Outcome::Started;
}

QString UpdaterLauncher::writeCopy() const
{
    QFile program(m_updaterProgram);
    if (m_updaterProgram.isEmpty() || !program.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = program.readAll();
    if (bytes.isEmpty())
        return {};
    const QString copy = UpdaterProgram::newCopyPath();
    if (copy.isEmpty())
        return {};
    if (!SafeFileWriter::writeFile(copy, bytes, SafeFileWriter::Sync::None)
        || !QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        removeCopy(copy);
        return {};
    }
    return copy;
}
