// The updater: started by the program (as a copy in the temporary-files folder, without
// arguments) just before the program closes itself. It reads what to do from the hand-off file,
// installs the new version and starts it; anything else it tells the user.

#include "updater/UpdateHandOff.h"
#include "updater/Updater.h"
#include "updater/UpdaterMessage.h"
#include "updater/UpdaterProgram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace {

bool desktopAvailable()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}

// The copy in the temporary-files folder is needed only once; a running program may remove
// its own file here.
void removeOwnCopy()
{
    const QString self = QCoreApplication::applicationFilePath();
    if (!UpdaterProgram::isTemporaryCopy(self))
        return;
    QFile::remove(self);
    QDir().rmdir(QFileInfo(self).absolutePath());
}

} // namespace

int main(int argc, char *argv[])
{
    // Messages need a desktop; without one the updater still works and writes them to stderr.
    std::unique_ptr<QCoreApplication> application = desktopAvailable() ? std::make_unique<QApplication>(argc, argv)
                                                                       : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(UpdaterProgram::HelperName);

    const UpdateResult result = Updater().run(UpdateHandOff::read(UpdateHandOff::filePath()));
    removeOwnCopy();
    if (!result.userMessage().isEmpty())
        UpdaterMessage::tell(result.userMessage());
    return result.status == UpdateResult::Status::Installed ? 0 : 1;
}
