#include "ProgramFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFiles {

namespace {

// Set by the build from the install folders, for example "../libexec/kelvor-ledger".
const QString HelperDirFromProgram = QStringLiteral(KELVOR_HELPER_DIR_FROM_PROGRAM);

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

QString helperProgram(const QString &name)
{
    return helperProgram(name, QCoreApplication::applicationDirPath());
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

} // namespace ProgramFiles
