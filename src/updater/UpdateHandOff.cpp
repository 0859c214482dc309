/*
 * Saves and loads the update hand-off as text keys in one section of a Settings file, one key per
 * field, with the process id stored as a decimal number.
 */
#include "UpdateHandOff.h"

#include "app/Settings.h"
#include "app/StoragePaths.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString WindowTitleKey = QStringLiteral("窗口标题");
const QString ProgramDirKey = QStringLiteral("文件保存");
const QString DownloadUrlKey = QStringLiteral("远程文件");
const QString Sha256Key = QStringLiteral("文件SHA256");
const QString ProgramFileKey = QStringLiteral("程序文件");
const QString PidKey = QStringLiteral("进程号");

} // namespace

QString UpdateHandOff::filePath()
{
    return StoragePaths::specialFolder(StoragePaths::Folder::System) + StoragePaths::FallbackSettingsName;
}

bool UpdateHandOff::write(const QString &path) const
{
    // Makes the containing folder first, so that the first hand-off can create the file there.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const Settings file(path, Section);
    // && stops at the first key that fails, so the keys after it are not written.
    return file.write(WindowTitleKey, windowTitle) && file.write(ProgramDirKey, programDir)
        && file.write(DownloadUrlKey, downloadUrl) && file.write(Sha256Key, sha256)
        && file.write(ProgramFileKey, programFile) && file.write(PidKey, QString::number(pid));
}

UpdateHandOff UpdateHandOff::read(const QString &path)
{
    const Settings file(path, Section);
    UpdateHandOff handOff;
    handOff.windowTitle = file.read(WindowTitleKey);
    handOff.programDir = file.read(ProgramDirKey);
    handOff.downloadUrl = file.read(DownloadUrlKey);
    handOff.sha256 = file.read(Sha256Key);
    handOff.programFile = file.read(ProgramFileKey);
    // A missing or non-numeric value reads as 0 through toLongLong.
    handOff.pid = file.read(PidKey).toLongLong();
    return handOff;
}
