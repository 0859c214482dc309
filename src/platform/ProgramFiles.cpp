#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFiles {

namespace {

// Set by the build from the install folders, for example "../libexec/kelvor-ledger".
const QString HelperDirFromProgram = QStringLiteral(KELVOR_HELPER_DIR_FROM_PROGRAM);
// Likewise "../share/kelvor-ledger", and where the build folder keeps its copy of the data.
const QString DataDirFromProgram = QStringLiteral(KELVOR_DATA_DIR_FROM_PROGRAM);
const QString DataDirInBuild = QStringLiteral("share/kelvor-ledger");

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString programDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // What the application object would answer on Linux, read the same way.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString helperProgram(const QString &name)
{
    return helperProgram(name, programDir());
}

QString helperProgram(const QString &name, const QString &programDir)
{
    const QDir dir(programDir);
    for (const QString &candidate : {dir.filePath(HelperDirFromProgram + u'/' + name), dir.filePath(name)}) {
        if (isProgram(candidate))
            return QDir::cleanPath(candidate);
    }
    return {};
}

QString dataFile(const QString &relativePath)
{
    return dataFile(relativePath, programDir());
}

QString dataFile(const QString &relativePath, const QString &programDir)
{
    const QDir dir(programDir);
    for (const QString &folder : {DataDirFromProgram, DataDirInBuild}) {
        const QString candidate = dir.filePath(folder + u'/' + relativePath);
        if (QFileInfo(candidate).isFile())
            return QDir::cleanPath(candidate);
    }
    return {};
}

} // namespace ProgramFiles
