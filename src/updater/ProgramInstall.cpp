/*
 * Writes a checked download to disk as an executable, either over the program file or into the
 * user's download folder. Both paths go through writeExecutable, which writes with SafeFileWriter
 * synced to disk, commits, then adds execute bits. On any failure it fills *error and returns
 * false.
 */
#include "ProgramInstall.h"

#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace ProgramInstall {

namespace {

// Whoever may read the file may run it.
bool makeExecutable(const QString &path)
{
    // Owner execute is always added; group and other get execute only if they can already read, so
    // rw-r----- becomes rwxr-x---.
    QFile::Permissions permissions = QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup)
        permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther)
        permissions |= QFile::ExeOther;
    return QFile::setPermissions(path, permissions);
}

bool writeExecutable(const QString &path, const QByteArray &bytes, QString *error)
{
    SafeFileWriter writer(path, SafeFileWriter::Sync::ToDisk);
    if (!(writer.open() && writer.write(bytes) && writer.commit())) {
        *error = writer.errorText() + QStringLiteral(": ") + path;
        return false;
    }
    if (!makeExecutable(path)) {
        *error = QStringLiteral("cannot make executable: ") + path;
        return false;
    }
    return true;
}

QString downloadFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // When no download folder is known, the location is empty and the home folder is used instead.
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

bool replace(const QString &programFile, const QByteArray &bytes, QString *error)
{
    return writeExecutable(programFile, bytes, error);
}

QString keepInDownloads(const QString &fileName, const QByteArray &bytes, QString *error)
{
    const QString folder = downloadFolder();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create ") + folder;
        return {};
    }
    const QString path = QDir(folder).filePath(fileName);
    return writeExecutable(path, bytes, error) ? path : QString();
}

} // namespace ProgramInstall
